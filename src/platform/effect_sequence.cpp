/*
 * Tracks the chosen technique, whether Begin is open and which pass is running, and refuses each
 * call made out of order without touching that state.
 */
#include "platform/effect_sequence.h"

bool EffectSequence::SetTechnique(const char* name) {
    const EffectTechnique* technique = FindEffectTechnique(effect_, name);
    // A technique cannot change between Begin and End, so the pass count Begin handed out stays
    // true for the whole sequence.
    if (technique == nullptr || begun_) return false;
    technique_ = technique;
    return true;
}

bool EffectSequence::SetTechnique(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= effect_.techniques.size() || begun_) return false;
    technique_ = &effect_.techniques[static_cast<std::size_t>(index)];
    return true;
}

bool EffectSequence::Begin(int* passes) {
    if (technique_ == nullptr || begun_) return false;
    begun_ = true;
    if (passes != nullptr) *passes = EffectPassCount(*technique_);
    return true;
}

const EffectPass* EffectSequence::BeginPass(int number) {
    // Only one pass runs at a time: a second BeginPass before EndPass fails, and a number the
    // technique lacks leaves pass_ at -1.
    if (!begun_ || pass_ >= 0) return nullptr;
    const EffectPass* pass = FindEffectPass(*technique_, number);
    if (pass != nullptr) pass_ = number;
    return pass;
}

bool EffectSequence::EndPass() {
    if (pass_ < 0) return false;
    pass_ = -1;
    return true;
}

bool EffectSequence::End() {
    if (!begun_) return false;
    begun_ = false;
    pass_ = -1;
    return true;
}
