// The null backend's effect: reads the same effect files as the OpenGL device and checks each
// call against them (technique and pass numbers, parameter names, handles and kinds, Begin and
// End), so a drawer tested here fails where it would fail on the real device. Every call is
// logged as "Effect <call> <arguments>", failed ones with " failed" added; a call by handle is
// logged with the handle's name, as the same call by name ("(none)" for a handle of none).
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

    EffectParamHandle GetParameter(const char* name) const override;
    EffectTechniqueHandle GetTechnique(const char* name) const override;
    bool SetTechnique(EffectTechniqueHandle technique) override;
    bool SetTechnique(const char* name) override;
    bool Begin(int* passes) override;
    bool BeginPass(int pass) override;
    bool EndPass() override;
    bool End() override;
    bool SetMatrix(EffectParamHandle parameter, const Matrix4& matrix) override;
    bool SetFloat(EffectParamHandle parameter, float value) override;
    bool SetVector(EffectParamHandle parameter, const float* value) override;
    bool SetFloatArray(EffectParamHandle parameter, const float* values, int count) override;
    bool SetTexture(EffectParamHandle parameter, TextureId texture) override;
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
    // Logs the entry `text()` makes (made only while the log records); answers `ok`.
    template <class Text>
    bool Log(bool ok, Text text) {
        if (log_.recording()) log_.Add("Effect " + text() + (ok ? "" : " failed"));
        return ok;
    }
    // The parameter of a handle; null for none or a handle out of range.
    const EffectParameter* Parameter(EffectParamHandle handle) const;
    const char* ParameterName(EffectParamHandle handle) const;

    NullLog& log_;
    EffectDescription description_;
    EffectSequence sequence_;
};
