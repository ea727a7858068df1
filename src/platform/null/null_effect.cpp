#include "platform/null/null_effect.h"

#include <cstdio>

namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Name(const char* name) { return name != nullptr ? name : "(null)"; }

}  // namespace

bool NullEffect::Log(bool ok, const std::string& entry) {
    log_.Add("Effect " + entry + (ok ? "" : " failed"));
    return ok;
}

bool NullEffect::HasParameter(const char* name, EffectParamType type) const {
    const EffectParameter* parameter = FindEffectParameter(description_, name);
    return parameter != nullptr && parameter->type == type;
}

bool NullEffect::SetTechnique(const char* name) { return Log(sequence_.SetTechnique(name), "SetTechnique " + Name(name)); }

bool NullEffect::Begin(int* passes) { return Log(sequence_.Begin(passes), "Begin"); }

bool NullEffect::BeginPass(int number) {
    return Log(sequence_.BeginPass(number) != nullptr, "BeginPass " + std::to_string(number));
}

bool NullEffect::EndPass() { return Log(sequence_.EndPass(), "EndPass"); }

bool NullEffect::End() { return Log(sequence_.End(), "End"); }

bool NullEffect::SetMatrix(const char* name, const Matrix4& matrix) {
    std::string entry = "SetMatrix " + Name(name);
    for (const auto& row : matrix.m)
        for (float v : row) entry += " " + Number(v);
    return Log(HasParameter(name, EffectParamType::Mat4), entry);
}

bool NullEffect::SetFloat(const char* name, float value) {
    return Log(HasParameter(name, EffectParamType::Float), "SetFloat " + Name(name) + " " + Number(value));
}

bool NullEffect::SetVector(const char* name, const float* value) {
    std::string entry = "SetVector " + Name(name);
    for (int i = 0; i < 4 && value != nullptr; ++i) entry += " " + Number(value[i]);
    return Log(value != nullptr && HasParameter(name, EffectParamType::Vec4), entry);
}

bool NullEffect::SetFloatArray(const char* name, const float* values, int count) {
    std::string entry = "SetFloatArray " + Name(name);
    for (int i = 0; i < count && values != nullptr; ++i) entry += " " + Number(values[i]);
    const EffectParameter* parameter = FindEffectParameter(description_, name);
    const bool ok = values != nullptr && parameter != nullptr && parameter->type != EffectParamType::Texture &&
                    EffectParamSize(parameter->type) == count;
    return Log(ok, entry);
}

bool NullEffect::SetTexture(const char* name, TextureId texture) {
    return Log(HasParameter(name, EffectParamType::Texture),
               "SetTexture " + Name(name) + " " + std::to_string(static_cast<std::uint32_t>(texture)));
}

void NullEffect::OnLostDevice() { Log(true, "OnLostDevice"); }

bool NullEffect::OnResetDevice() { return Log(true, "OnResetDevice"); }
