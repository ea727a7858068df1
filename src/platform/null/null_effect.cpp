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

bool NullEffect::SetTechnique(const char* name) {
    const bool ok = !begun_ && FindEffectTechnique(description_, name) != nullptr;
    if (ok) technique_ = name;
    return Log(ok, "SetTechnique " + Name(name));
}

bool NullEffect::Begin(int* passes) {
    const EffectTechnique* technique = FindEffectTechnique(description_, technique_.c_str());
    const bool ok = technique != nullptr && !begun_;
    if (ok) {
        begun_ = true;
        if (passes != nullptr) *passes = EffectPassCount(*technique);
    }
    return Log(ok, "Begin");
}

bool NullEffect::BeginPass(int number) {
    const EffectTechnique* technique = FindEffectTechnique(description_, technique_.c_str());
    const bool ok = begun_ && pass_ < 0 && technique != nullptr && FindEffectPass(*technique, number) != nullptr;
    if (ok) pass_ = number;
    return Log(ok, "BeginPass " + std::to_string(number));
}

bool NullEffect::EndPass() {
    const bool ok = pass_ >= 0;
    pass_ = -1;
    return Log(ok, "EndPass");
}

bool NullEffect::End() {
    const bool ok = begun_;
    begun_ = false;
    pass_ = -1;
    return Log(ok, "End");
}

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
