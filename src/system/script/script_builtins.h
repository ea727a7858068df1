// The built-in commands of every script system and the constant that heads its variable chain:
// control flow (@GOTO, @IF/@ENDIF, @GOSUB/@RETURN, @WAIT, @END) and byte arithmetic (@ADD, @SUB,
// @SET). Operands are variable names resolved through the context's variable chain, or decimal
// constants; every value is a byte.
#pragma once

#include <cstdint>

#include "system/script/script_chain.h"
#include "system/script/script_command.h"

// @ADD a b: a = a + b, held at 255.
class AddCommand : public ScriptChainCommand {
public:
    AddCommand() : ScriptChainCommand("@ADD") {}
    int Execute(ScriptContext& context) override;
};

// @SUB a b: a = a - b, held at 0.
class SubCommand : public ScriptChainCommand {
public:
    SubCommand() : ScriptChainCommand("@SUB") {}
    int Execute(ScriptContext& context) override;
};

// @SET a b: a = the value of b.
class SetCommand : public ScriptChainCommand {
public:
    SetCommand() : ScriptChainCommand("@SET") {}
    int Execute(ScriptContext& context) override;
};

// @GOTO *label: execution goes on after the label line (searched from the top of the text).
class GotoCommand : public ScriptChainCommand {
public:
    GotoCommand() : ScriptChainCommand("@GOTO") {}
    int Execute(ScriptContext& context) override;
};

// @IF a op b ... @ENDIF: accepts every head beginning with "@IF" or "@ENDIF". A false condition
// skips to the matching @ENDIF; there is no else branch.
class IfCommand : public ScriptChainCommand {
public:
    // The deepest nesting of @IF lines inside a skipped block.
    static constexpr int kSkipDepthMax = 10;

    IfCommand() : ScriptChainCommand(nullptr) {}
    bool IsMatch(ScriptContext& context) override;
    void ListWords(ScriptWordList& words) const override;
    int Execute(ScriptContext& context) override;
};

// @GOSUB *label calls a label; @RETURN goes back to the line after the call.
class GosubCommand : public ScriptChainCommand {
public:
    enum Mode : std::int32_t { kNone = -1, kGosub = 0, kReturn = 1 };

    GosubCommand() : ScriptChainCommand("@XXX") {}
    bool IsMatch(ScriptContext& context) override;
    void ListWords(ScriptWordList& words) const override;
    int Execute(ScriptContext& context) override;
    std::int32_t GetMode() const { return mode_; }

private:
    std::int32_t mode_ = kNone;
};

// @END: ends the run.
class EndCommand : public ScriptChainCommand {
public:
    EndCommand() : ScriptChainCommand("@END") {}
    int Execute(ScriptContext& context) override;
};

// @WAIT n: one static command shared by every script system. Its counter is set by Execute and
// lowered by each Update, which answers whether it is still above 0.
class WaitCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override;
    int Execute(ScriptContext& context) override;
    int Update() override;
    std::int32_t GetCounter() const { return counter_; }
    void ListWords(ScriptWordList& words) const override;

    static WaitCommand& Instance();

private:
    std::int32_t counter_ = 0;
};

// The chain's door to the shared WaitCommand: matches what it matches and forwards to it.
class WaitCommandWrapper : public ScriptChainCommand {
public:
    WaitCommandWrapper() : ScriptChainCommand("@XXX") {}
    bool IsMatch(ScriptContext& context) override;
    // The shared WaitCommand's words.
    void ListWords(ScriptWordList& words) const override;
    int Execute(ScriptContext& context) override;
    int Update() override;

private:
    ScriptCommand* pInnerCmd_ = nullptr;
};

// The constant: accepts every name beginning with a decimal digit and holds its value, which
// must lie in 0 to 255 (a larger one is reported and stops). Set changes only the constant.
class NumberFlag : public ScriptFlag {
public:
    NumberFlag() : ScriptFlag(nullptr) {}
    bool IsMatch(const char* name) override;
    std::uint8_t Get() override { return value_; }
    void Set(std::uint8_t value) override { value_ = value; }

private:
    std::uint8_t value_ = 0;
};

// The variable named by a token, from the context's variable chain; null when none accepts it.
ScriptFlag* ResolveScriptOperand(ScriptContext& context, const char* name);
