// The order of an effect's calls, the same on every backend: a technique is chosen outside
// Begin .. End, its passes run one at a time between them, and each call that breaks the order
// (or names a technique or pass the file lacks) fails and changes nothing.
#pragma once

#include "platform/graphics_effect_file.h"

class EffectSequence {
public:
    // The description must outlive the sequence and keep its techniques in place.
    explicit EffectSequence(const EffectDescription& effect) : effect_(effect) {}

    bool SetTechnique(const char* name);
    // The technique of that place in the file's list (a technique handle's number).
    bool SetTechnique(int index);
    // `*passes` (when given) receives the technique's pass count.
    bool Begin(int* passes);
    // The pass begun; null when none may begin.
    const EffectPass* BeginPass(int number);
    bool EndPass();
    // Also ends a running pass.
    bool End();

    // The technique set last (null for none) and the pass running (-1 for none).
    const EffectTechnique* technique() const { return technique_; }
    int pass() const { return pass_; }

private:
    const EffectDescription& effect_;
    const EffectTechnique* technique_ = nullptr;
    bool begun_ = false;
    int pass_ = -1;
};
