// The interfaces of the script commands and variables that modules own. One static object per
// command word or variable family; a script system reaches them through its forwarding command
// (or, for @WAIT, through its wait wrapper). What an object keeps between IsMatch, Execute and
// Update lives in the object itself, shared by every script system.
#pragma once

#include <cstdint>

#include "system/script/script_chain.h"

class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;
    // The object that handles this line (usually this one when the head is its command word; a
    // command with sub-commands may answer one of its member objects), or null.
    virtual ScriptCommand* IsMatch(ScriptContext& context) = 0;
    // Carries the line out; 0 is a syntax error, any other value success.
    virtual int Execute(ScriptContext& context) = 0;
    // Nonzero while the line wants its asynchronous run to wait; 0 by default.
    virtual int Update() { return 0; }
};

class ScriptVariable {
public:
    virtual ~ScriptVariable() = default;
    // This object when it accepts the name (it keeps what it parsed from the name, such as an
    // index), else null.
    virtual ScriptVariable* IsMatch(const char* name) = 0;
    // The value for the name last accepted.
    virtual std::uint8_t Get() = 0;
    virtual void Set(std::uint8_t value) = 0;
};

// The context a command lookup's record belongs to. The forwarding command sends the running
// script system's context with `MsgFindCommand`; its record part comes first, so a task that
// answers the lookup hands its commands' IsMatch the whole context.
inline ScriptContext& ScriptContextOf(ScriptCommandRecord& record) { return static_cast<ScriptContext&>(record); }
