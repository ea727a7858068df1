// The system object: the one record of the engine's program-wide services. Start-up creates it in
// the memory of P0 as a work record (`SystemCorePcb`) and it stays there for the whole run; every
// module reaches it through `GetSystemCore`.
//
// Members, constructed in this order and destroyed in the reverse one:
//   properties    the named properties of "@PROPERTY"
//   scriptSystem  the interpreter of the global script, with the forwarding command
//   spellSystem   the program-wide spells (the game run has a spell system of its own)
//   optionData    the option record that "opt.dat" stores; flag 0 chooses full screen
// The input devices and control words, sound effects, music, the replay record and the
// force-feedback countdown join the record as their modules are built.
#pragma once

#include "system/option/optiondata.h"
#include "system/script/scriptsystem.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/property.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"

struct SystemCore {
    SystemCore() = default;
    SystemCore(const SystemCore&) = delete;
    SystemCore& operator=(const SystemCore&) = delete;

    PropertyRegistry properties;
    ScriptSystem scriptSystem;
    SpellcastingSystem spellSystem;
    // Holds the values of its constructor until start-up sets the defaults and reads "opt.dat".
    OptionData optionData;
};

// The holder of the system object in P0's memory.
using SystemCorePcb = PcbClass<SystemCore, P0>;

// The system object; set by the first start-up stage and never changed during a run. Asking before
// start-up has created it stops on "gpSystemCore".
SystemCore& GetSystemCore();
// Null before start-up.
extern SystemCore* gpSystemCore;
