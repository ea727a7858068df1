// The chains of a script system: the commands a line is offered to, the variables an operand
// name is resolved through, and the context every command receives.
#pragma once

#include <cstdint>

#include "system/script/script_command_record.h"
#include "typesafeprocess/p_system/handle.h"

class ScriptCore;
class ScriptWordList;
class ScriptFlag;

// What every command receives: the record of the line being executed, followed by the reader
// of the running text, the head of the variable chain, the run's value, the end flag and the
// marker of the last asynchronous request. The record comes first, so the context can travel
// wherever a record is asked for (the module lookups take the record).
struct ScriptContext : ScriptCommandRecord {
    ScriptCore* core = nullptr;   // commands that move in the text use it
    ScriptFlag* flags = nullptr;  // operand names resolve from here
    std::int32_t value = 0;       // given by the caller of the run
    std::int32_t endFlag = 0;     // set by @END
    Handle requestMarker;         // the marker task of the last asynchronous request

    ScriptContext() { ClearScriptCommandRecord(*this); }
    // Replaces the record part (a line just read), keeping the rest.
    void SetRecord(const ScriptCommandRecord& record) { static_cast<ScriptCommandRecord&>(*this) = record; }
};

// The file name of the text the context runs; "" when none.
const char* ScriptFileName(const ScriptContext& context);
// True when a path the line names (a file to load or write) stays inside the world folder
// (`IsWorldPath`); otherwise the refusal is reported with the script's file, line and the path.
bool IsScriptPathAllowed(const ScriptContext& context, const char* path);

// A command of a script system's chain. A line is offered to the chain from its head; the first
// command whose IsMatch accepts it executes it.
class ScriptChainCommand {
public:
    explicit ScriptChainCommand(const char* name) : name_(name) {}
    virtual ~ScriptChainCommand() = default;
    ScriptChainCommand(const ScriptChainCommand&) = delete;
    ScriptChainCommand& operator=(const ScriptChainCommand&) = delete;

    // By default: the line's head equals the command's name.
    virtual bool IsMatch(ScriptContext& context);
    // Carries the line out; 0 is a failure (reported as a syntax error), any other value success.
    virtual int Execute(ScriptContext& context) = 0;
    // Nonzero while the command wants an asynchronous run to wait; by default 0.
    virtual int Update() { return 0; }

    // Links the command after the last one of the chain that begins here.
    void Append(ScriptChainCommand* command);
    // True when the command's next link is set (the last command of a chain answers false).
    bool IsRegistered() const { return next_ != nullptr; }
    // True when the command is this one or follows it in the chain.
    bool Contains(const ScriptChainCommand* command) const;
    // Offers the line to this command and those after it: the first that matches executes it,
    // and the context's record takes its result and the command; at the end of the chain the
    // result is 0 and the command null. Returns the result.
    int Dispatch(ScriptContext& context);

    ScriptChainCommand* Next() const { return next_; }
    void SetNext(ScriptChainCommand* next) { next_ = next; }
    const char* Name() const { return name_; }
    // Tells the heads it takes (by default its name; a wrapper that forwards tells nothing).
    virtual void ListWords(ScriptWordList& words) const;

private:
    ScriptChainCommand* next_ = nullptr;
    const char* name_;
};

// A variable of a script system's chain: a byte value behind a name.
class ScriptFlag {
public:
    explicit ScriptFlag(const char* name) : name_(name) {}
    virtual ~ScriptFlag() = default;
    ScriptFlag(const ScriptFlag&) = delete;
    ScriptFlag& operator=(const ScriptFlag&) = delete;

    // By default: the name equals the flag's name.
    virtual bool IsMatch(const char* name);
    virtual std::uint8_t Get() = 0;
    virtual void Set(std::uint8_t value) = 0;

    void Append(ScriptFlag* flag);
    bool IsRegistered() const { return next_ != nullptr; }
    bool Contains(const ScriptFlag* flag) const;
    // The first flag of the chain, from this one on, that accepts the name; null when none does.
    ScriptFlag* Find(const char* name);

    ScriptFlag* Next() const { return next_; }
    void SetNext(ScriptFlag* next) { next_ = next; }
    const char* Name() const { return name_; }
    // Tells the names it takes (by default its name).
    virtual void ListWords(ScriptWordList& words) const;

private:
    ScriptFlag* next_ = nullptr;
    const char* name_;
};

// A decimal number as the C library reads it (leading blanks, a sign, digits; whatever follows
// is ignored; no digits give 0), held to the 32-bit range instead of overflowing.
std::int32_t ScriptDecimal(const char* text);
