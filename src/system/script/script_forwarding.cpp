/*
 * Forwards command lines and variable names to whatever gServiceP0's lookups find, and keeps the
 * object found until the next lookup. IsMatch or FlagIsMatch must come first, because Execute,
 * Update, FlagGet and FlagSet stop when nothing is kept.
 */
#include "system/script/script_forwarding.h"

#include "common/report.h"
#include "orvservice.h"

bool ForwardingCommand::IsMatch(ScriptContext& context) {
    // A failed lookup also stores null, so a command found for an earlier line is never executed
    // for this one.
    pInnerCmd_ = gServiceP0.FindCommand(context);
    return pInnerCmd_ != nullptr;
}

int ForwardingCommand::Execute(ScriptContext& context) {
    VM_VERIFY(pInnerCmd_);
    return pInnerCmd_->Execute(context);
}

int ForwardingCommand::Update() {
    VM_VERIFY(pInnerCmd_);
    return pInnerCmd_->Update();
}

bool ForwardingCommand::FlagIsMatch(const char* name) {
    pInnerFlag_ = gServiceP0.FindFlag(name);
    return pInnerFlag_ != nullptr;
}

std::uint8_t ForwardingCommand::FlagGet() {
    VM_VERIFY(pInnerFlag_);
    return pInnerFlag_->Get();
}

void ForwardingCommand::FlagSet(std::uint8_t value) {
    VM_VERIFY(pInnerFlag_);
    pInnerFlag_->Set(value);
}
