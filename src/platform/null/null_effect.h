// The null backend's effect: reads the same effect files as the OpenGL device and checks each
// call against them (technique and pass numbers, parameter names and kinds, Begin and End), so a
// drawer tested here fails where it would fail on the real device. Every call is logged as
// "Effect <call> <arguments>", failed ones with " failed" added.
#pragma once

#include <string>

#include "platform/effect_sequence.h"
#include "platform/graphics.h"
#include "platform/graphics_effect_file.h"
#include "platform/null/null_log.h"

class NullEffect : public GraphicsEffect {
public:
    NullEffect(NullLog& log, EffectDescription description)
        : log_(log), description_(std::move(description)), sequence_(description_) {}
    NullEffect(const NullEffect&) = delete;
    NullEffect& operator=(const NullEffect&) = delete;

    bool SetTechnique(const char* name) override;
    bool Begin(int* passes) override;
    bool BeginPass(int pass) override;
    bool EndPass() override;
    bool End() override;
    bool SetMatrix(const char* name, const Matrix4& matrix) override;
    bool SetFloat(const char* name, float value) override;
    bool SetVector(const char* name, const float* value) override;
    bool SetFloatArray(const char* name, const float* values, int count) override;
    bool SetTexture(const char* name, TextureId texture) override;
    void OnLostDevice() override;
    bool OnResetDevice() override;

    // What a test may ask: the technique set last (empty for none) and the pass running (-1 for none).
    std::string technique() const { return sequence_.technique() != nullptr ? sequence_.technique()->name : ""; }
    int pass() const { return sequence_.pass(); }
    const EffectDescription& description() const { return description_; }

private:
    bool Log(bool ok, const std::string& entry);
    bool HasParameter(const char* name, EffectParamType type) const;

    NullLog& log_;
    EffectDescription description_;
    EffectSequence sequence_;
};
