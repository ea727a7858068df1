// The interfaces of the script commands and variables that modules own. One static object per
// command word or variable family; a script system reaches them through its forwarding command
// (or, for @WAIT, through its wait wrapper). What an object keeps between IsMatch, Execute and
// Update lives in the object itself, shared by every script system.
#pragma once

#include <cstdint>

#include "system/script/script_chain.h"

class ScriptWordList;

// Every command and variable object is linked into its kind's list from construction to
// destruction, so that tools can ask each one for its words (`ListWords`).
template <class T>
class ScriptObjectRegistry {
public:
    static T* First() { return first_; }
    static void Link(T* object, T*& next) {
        next = first_;
        first_ = object;
    }
    static void Unlink(const T* object, T* next) {
        for (T** p = &first_; *p != nullptr; p = &(*p)->registryNext_) {
            if (*p == object) {
                *p = next;
                return;
            }
        }
    }

private:
    static inline T* first_ = nullptr;
};

class ScriptCommand {
public:
    ScriptCommand() { ScriptObjectRegistry<ScriptCommand>::Link(this, registryNext_); }
    ScriptCommand(const ScriptCommand&) : ScriptCommand() {}
    ScriptCommand& operator=(const ScriptCommand&) { return *this; }
    virtual ~ScriptCommand() { ScriptObjectRegistry<ScriptCommand>::Unlink(this, registryNext_); }
    // The object that handles this line (usually this one when the head is its command word; a
    // command with sub-commands may answer one of its member objects), or null.
    virtual ScriptCommand* IsMatch(ScriptContext& context) = 0;
    // Carries the line out; 0 is a syntax error, any other value success.
    virtual int Execute(ScriptContext& context) = 0;
    // Nonzero while the line wants its asynchronous run to wait; 0 by default.
    virtual int Update() { return 0; }
    // Tells its head and the sub-command words its lines take; an object that only serves another
    // one's lines (a member answering a sub-command) tells nothing.
    virtual void ListWords(ScriptWordList&) const {}
    // The next object of the registry, after `ScriptObjectRegistry<ScriptCommand>::First()`.
    const ScriptCommand* NextRegistered() const { return registryNext_; }

private:
    friend class ScriptObjectRegistry<ScriptCommand>;
    ScriptCommand* registryNext_ = nullptr;
};

class ScriptVariable {
public:
    ScriptVariable() { ScriptObjectRegistry<ScriptVariable>::Link(this, registryNext_); }
    ScriptVariable(const ScriptVariable&) : ScriptVariable() {}
    ScriptVariable& operator=(const ScriptVariable&) { return *this; }
    virtual ~ScriptVariable() { ScriptObjectRegistry<ScriptVariable>::Unlink(this, registryNext_); }
    // This object when it accepts the name (it keeps what it parsed from the name, such as an
    // index), else null.
    virtual ScriptVariable* IsMatch(const char* name) = 0;
    // The value for the name last accepted.
    virtual std::uint8_t Get() = 0;
    virtual void Set(std::uint8_t value) = 0;
    // Tells the names it accepts (a family by its prefix, indexed).
    virtual void ListWords(ScriptWordList&) const {}
    const ScriptVariable* NextRegistered() const { return registryNext_; }

private:
    friend class ScriptObjectRegistry<ScriptVariable>;
    ScriptVariable* registryNext_ = nullptr;
};

// The context a command lookup's record belongs to. The forwarding command sends the running
// script system's context with `MsgFindCommand`; its record part comes first, so a task that
// answers the lookup hands its commands' IsMatch the whole context.
inline ScriptContext& ScriptContextOf(ScriptCommandRecord& record) { return static_cast<ScriptContext&>(record); }
