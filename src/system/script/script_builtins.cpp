/*
 * Carries out the built-in commands against the context's variable chain and its script reader.
 * The arithmetic commands read both operands, compute in int, clamp the result to a byte and write
 * it back through a fresh lookup of the first name. @GOTO and @GOSUB rewind the reader and search
 * for the label from the top. IsMatch records in mode_ whether the line was @GOSUB or @RETURN, for
 * the Execute that follows it. @WAIT lives in one function-static object that every system's
 * wrapper forwards to, so all systems share its counter.
 */
#include "system/script/script_builtins.h"

#include <cstring>

#include "common/report.h"
#include "platform/debug_output.h"
#include "system/script/script_words.h"
#include "system/script/scriptcore.h"

namespace {

// The values of the variables named by tokens 1 and 2, read in that order; false when either
// name is not resolved.
bool ReadOperands(ScriptContext& context, int& a, int& b) {
    ScriptFlag* flagA = ResolveScriptOperand(context, context.token1);
    if (flagA == nullptr) return false;
    // The value is read at once, before the second lookup can replace what a forwarding flag
    // holds.
    a = flagA->Get();
    ScriptFlag* flagB = ResolveScriptOperand(context, context.token2);
    if (flagB == nullptr) return false;
    b = flagB->Get();
    return true;
}

// Stores into the variable named by token 1. The name is resolved again: a module variable
// reached through the forwarding flag is held there only until the next lookup, which may have
// been that of the second operand.
bool WriteFirstOperand(ScriptContext& context, int value) {
    ScriptFlag* flagA = ResolveScriptOperand(context, context.token1);
    if (flagA == nullptr) return false;
    // Every caller passes 0 to 255, so the cast keeps the value unchanged.
    flagA->Set(static_cast<std::uint8_t>(value));
    return true;
}

}  // namespace

ScriptFlag* ResolveScriptOperand(ScriptContext& context, const char* name) {
    // With no variable chain, every name fails to resolve and the command returns 0.
    return context.flags != nullptr ? context.flags->Find(name) : nullptr;
}

int AddCommand::Execute(ScriptContext& context) {
    int a = 0, b = 0;
    if (!ReadOperands(context, a, b)) return 0;
    // Example: a = 200, b = 100 gives 300, which is stored as 255.
    const int sum = a + b;
    return WriteFirstOperand(context, sum > 255 ? 255 : sum) ? 1 : 0;
}

int SubCommand::Execute(ScriptContext& context) {
    int a = 0, b = 0;
    if (!ReadOperands(context, a, b)) return 0;
    // Example: a = 3, b = 5 gives -2, which is stored as 0.
    const int difference = a - b;
    return WriteFirstOperand(context, difference < 0 ? 0 : difference) ? 1 : 0;
}

int SetCommand::Execute(ScriptContext& context) {
    // Only token 2 is read; token 1 is resolved only to receive the value.
    ScriptFlag* flagB = ResolveScriptOperand(context, context.token2);
    if (flagB == nullptr) return 0;
    const int b = flagB->Get();
    return WriteFirstOperand(context, b) ? 1 : 0;
}

int GotoCommand::Execute(ScriptContext& context) {
    if (context.core == nullptr) return 0;
    // The label search starts from the top of the text. An unknown label returns 0, as a failed
    // line does.
    context.core->Rewind();
    return context.core->FindLabel(context.token1) ? 1 : 0;
}

void GosubCommand::ListWords(ScriptWordList& words) const {
    words.Head("@GOSUB");
    words.Head("@RETURN");
}

bool GosubCommand::IsMatch(ScriptContext& context) {
    if (std::strcmp(context.head, "@GOSUB") == 0) {
        mode_ = kGosub;
    } else if (std::strcmp(context.head, "@RETURN") == 0) {
        mode_ = kReturn;
    } else {
        mode_ = kNone;
    }
    return mode_ != kNone;
}

int GosubCommand::Execute(ScriptContext& context) {
    if (context.core == nullptr) return 0;
    // Only a @RETURN match leaves kReturn; clearing it here makes GetMode read kNone after the
    // return.
    if (mode_ == kReturn) {
        mode_ = kNone;
        return context.core->PopLine() ? 1 : 0;
    }
    // The current position is saved before Rewind moves the reader, and @RETURN's PopLine comes
    // back to it.
    context.core->PushLine();
    context.core->Rewind();
    return context.core->FindLabel(context.token1) ? 1 : 0;
}

int EndCommand::Execute(ScriptContext& context) {
    context.endFlag = 1;
    return 1;
}

WaitCommand& WaitCommand::Instance() {
    // This object is built on the first call, and every wrapper reaches this same object.
    static WaitCommand command;
    return command;
}

void WaitCommand::ListWords(ScriptWordList& words) const { words.Head("@WAIT"); }

void WaitCommandWrapper::ListWords(ScriptWordList& words) const { WaitCommand::Instance().ListWords(words); }

ScriptCommand* WaitCommand::IsMatch(ScriptContext& context) {
    return std::strcmp(context.head, "@WAIT") == 0 ? this : nullptr;
}

int WaitCommand::Execute(ScriptContext& context) {
    // ScriptDecimal clamps the count to 32 bits, and a non-number gives 0. Example: "@WAIT 3"
    // makes Updates return 1, 1, 0.
    counter_ = ScriptDecimal(context.token1);
    return 1;
}

int WaitCommand::Update() {
    // The guard stops the decrement from overflowing when a very negative count was parsed.
    if (counter_ > INT32_MIN) --counter_;
    return counter_ > 0 ? 1 : 0;
}

bool WaitCommandWrapper::IsMatch(ScriptContext& context) {
    // Execute and Update forward through the pointer kept here; a mismatch leaves it null.
    pInnerCmd_ = WaitCommand::Instance().IsMatch(context);
    return pInnerCmd_ != nullptr;
}

int WaitCommandWrapper::Execute(ScriptContext& context) {
    VM_VERIFY(pInnerCmd_);
    return pInnerCmd_->Execute(context);
}

int WaitCommandWrapper::Update() {
    VM_VERIFY(pInnerCmd_);
    return pInnerCmd_->Update();
}

bool NumberFlag::IsMatch(const char* name) {
    // Only names that begin with a digit are taken, so "-5" and "+5" are left to later flags.
    if (name == nullptr || name[0] < '0' || name[0] > '9') return false;
    const std::int32_t value = ScriptDecimal(name);
    // Trailing text is ignored, so "12abc" reads as 12; "300" is reported.
    if (value < 0 || value > 255) {
        DebugOutput("@@@ 定数が正しくありません。０～２５５の範囲ですか？\n ");
        VM_STOP("");
    }
    value_ = static_cast<std::uint8_t>(value);
    return true;
}
