// The system object: the one record of the engine's program-wide services. Start-up creates it in
// the memory of P0 as a work record (`SystemCorePcb`) and it stays there for the whole run; every
// module reaches it through `GetSystemCore`.
//
// Members, constructed in this order and destroyed in the reverse one:
//   controlSystem  the input devices and the control words previous, pressed and held
//   properties     the named properties of "@PROPERTY"
//   scriptSystem   the interpreter of the global script, with the forwarding command
//   soundSystem    the sound-effect slots
//   musicPlayer    the MIDI music
//   spellSystem    the program-wide spells (the game run has a spell system of its own)
//   replayRecord   the record the replay device fills and plays back (a replay file's image)
//   countdown      the force-feedback countdown {counter, its task}
//   optionData     the option record that "opt.dat" stores; flag 0 chooses full screen
#pragma once

#include "system/control/control_ids.h"
#include "system/control/controlsystem.h"
#include "system/control/forcefeedback_timer.h"
#include "system/control/replay_record.h"
#include "system/option/optiondata.h"
#include "system/script/scriptsystem.h"
#include "system/sound/musicplayer.h"
#include "system/sound/soundsystem.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/property.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"

struct SystemCore {
    SystemCore() = default;
    SystemCore(const SystemCore&) = delete;
    SystemCore& operator=(const SystemCore&) = delete;

    // The control bits of this frame: "triggered" tests the pressed word (set in the first frame
    // of a press only), "held" the held word. Nonzero is true.
    std::uint32_t IsTriggeredUp() const { return controlSystem.pressed & ControlBit(CTLID_UP); }
    std::uint32_t IsTriggeredDown() const { return controlSystem.pressed & ControlBit(CTLID_DOWN); }
    std::uint32_t IsTriggeredLeft() const { return controlSystem.pressed & ControlBit(CTLID_LEFT); }
    std::uint32_t IsTriggeredRight() const { return controlSystem.pressed & ControlBit(CTLID_RIGHT); }
    std::uint32_t IsTriggeredAttack() const { return controlSystem.pressed & ControlBit(CTLID_A); }
    std::uint32_t IsTriggeredRun() const { return controlSystem.pressed & ControlBit(CTLID_B); }
    std::uint32_t IsTriggeredPutDown() const { return controlSystem.pressed & ControlBit(CTLID_C); }
    std::uint32_t IsTriggeredCameraBehind() const { return controlSystem.pressed & ControlBit(CTLID_LS); }
    std::uint32_t IsTriggeredView() const { return controlSystem.pressed & ControlBit(CTLID_RS); }
    std::uint32_t IsTriggeredEndGame() const { return controlSystem.pressed & ControlBit(CTLID_LS2); }
    std::uint32_t IsTriggeredDefend() const { return controlSystem.pressed & ControlBit(CTLID_RS2); }
    std::uint32_t IsTriggeredScreens() const { return controlSystem.pressed & ControlBit(CTLID_START); }
    std::uint32_t IsHeldUp() const { return controlSystem.held & ControlBit(CTLID_UP); }
    std::uint32_t IsHeldDown() const { return controlSystem.held & ControlBit(CTLID_DOWN); }
    std::uint32_t IsHeldLeft() const { return controlSystem.held & ControlBit(CTLID_LEFT); }
    std::uint32_t IsHeldRight() const { return controlSystem.held & ControlBit(CTLID_RIGHT); }
    std::uint32_t IsHeldAttack() const { return controlSystem.held & ControlBit(CTLID_A); }
    std::uint32_t IsHeldRun() const { return controlSystem.held & ControlBit(CTLID_B); }
    std::uint32_t IsHeldDefend() const { return controlSystem.held & ControlBit(CTLID_RS2); }

    ControlSystem controlSystem;
    PropertyRegistry properties;
    ScriptSystem scriptSystem;
    SoundSystem soundSystem;
    MusicPlayer musicPlayer;
    SpellcastingSystem spellSystem;
    ReplayRecord replayRecord;  // empty: seed 0, every entry 0, no stage name
    ForceFeedbackTimer countdown;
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
