// The forwarding command: the one bridge between a script system and the commands and variables
// that modules own. It is at the same time the last command of the system's command chain and
// the last variable of its variable chain; what reaches it is resolved through the services of
// the task system (P0 first, then P1, P2 and PG, each in registration order), and the object found
// is kept and carries out Execute and Update, or Get and Set, until the next lookup.
#pragma once

#include <cstdint>

#include "system/script/script_chain.h"
#include "system/script/script_command.h"

class ForwardingCommand : public ScriptChainCommand, public ScriptFlag {
public:
    ForwardingCommand() : ScriptChainCommand("@XXXX"), ScriptFlag(nullptr) {}

    // Command part: asks the services for the line's command object and keeps the answer (also
    // when it is null); true when there is one.
    bool IsMatch(ScriptContext& context) override;
    // The kept command's Execute and Update; none kept stops.
    int Execute(ScriptContext& context) override;
    int Update() override;

    // Variable part: the same with the services' variable lookup.
    bool FlagIsMatch(const char* name);
    std::uint8_t FlagGet();
    void FlagSet(std::uint8_t value);
    bool IsMatch(const char* name) override { return FlagIsMatch(name); }
    std::uint8_t Get() override { return FlagGet(); }
    void Set(std::uint8_t value) override { FlagSet(value); }

    // The two parts as their chains see them (for registration).
    ScriptChainCommand* CommandPart() { return this; }
    ScriptFlag* FlagPart() { return this; }
    // It only passes lines and names on: the objects it finds tell their own words.
    void ListWords(ScriptWordList&) const override {}
    ScriptCommand* InnerCommand() const { return pInnerCmd_; }
    ScriptVariable* InnerFlag() const { return pInnerFlag_; }

private:
    ScriptCommand* pInnerCmd_ = nullptr;
    ScriptVariable* pInnerFlag_ = nullptr;
};
