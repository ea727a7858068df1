/*
 * Carries out the null effect's calls by checking each against the loaded effect description, or
 * leaving the order of technique, Begin, passes and End to the shared sequence. The verdict then
 * goes with a text builder to Log, which records it and returns the verdict unchanged. Every
 * handle is looked up through Parameter, which turns a negative or out-of-range handle into null,
 * so a setter by handle fails instead of indexing past the parameter list. A setter by name
 * resolves the name to a handle first and reuses the handle path, and logs the call itself only
 * for an unknown name, under the name as given.
 */
#include "platform/null/null_effect.h"

#include <cstdio>

namespace {

// %g keeps entries short, e.g. 1.0f logs as "1" and 0.5f as "0.5".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Log text is built with std::string concatenation, which must never be given a null pointer, so
// null becomes a visible placeholder.
std::string Name(const char* name) { return name != nullptr ? name : "(null)"; }

// A null parameter, from an unknown handle, matches no kind, so every setter by handle fails for
// it.
bool IsKind(const EffectParameter* parameter, EffectParamType type) {
    return parameter != nullptr && parameter->type == type;
}

}  // namespace

EffectParamHandle NullEffect::GetParameter(const char* name) const {
    return static_cast<EffectParamHandle>(EffectParameterIndex(description_, name));
}

EffectTechniqueHandle NullEffect::GetTechnique(const char* name) const {
    return static_cast<EffectTechniqueHandle>(EffectTechniqueIndex(description_, name));
}

const EffectParameter* NullEffect::Parameter(EffectParamHandle handle) const {
    const auto i = static_cast<std::int32_t>(handle);
    // Handles are indices into the description's parameter list; the signed check catches None or
    // any negative value, and the size check catches any index at or past the end.
    if (i < 0 || static_cast<std::size_t>(i) >= description_.parameters.size()) return nullptr;
    return &description_.parameters[static_cast<std::size_t>(i)];
}

const char* NullEffect::ParameterName(EffectParamHandle handle) const {
    const EffectParameter* parameter = Parameter(handle);
    // A failed call by handle is still logged with something in the name's place.
    return parameter != nullptr ? parameter->name.c_str() : "(none)";
}

bool NullEffect::SetTechnique(EffectTechniqueHandle technique) {
    const auto i = static_cast<std::int32_t>(technique);
    // known only chooses the log text; the sequence alone decides whether the technique is
    // accepted, and it gets the raw index even when that index is unknown.
    const bool known = i >= 0 && static_cast<std::size_t>(i) < description_.techniques.size();
    return Log(sequence_.SetTechnique(i), [&] {
        return "SetTechnique " + (known ? description_.techniques[static_cast<std::size_t>(i)].name : "(none)");
    });
}

bool NullEffect::SetTechnique(const char* name) {
    return Log(sequence_.SetTechnique(name), [&] { return "SetTechnique " + Name(name); });
}

bool NullEffect::Begin(int* passes) {
    return Log(sequence_.Begin(passes), [] { return std::string("Begin"); });
}

bool NullEffect::BeginPass(int number) {
    // The sequence answers a pointer for the pass; null means the pass number was refused.
    return Log(sequence_.BeginPass(number) != nullptr, [&] { return "BeginPass " + std::to_string(number); });
}

bool NullEffect::EndPass() {
    return Log(sequence_.EndPass(), [] { return std::string("EndPass"); });
}

bool NullEffect::End() {
    return Log(sequence_.End(), [] { return std::string("End"); });
}

bool NullEffect::SetMatrix(EffectParamHandle parameter, const Matrix4& matrix) {
    // Only a Mat4 parameter takes a matrix; the entry lists every element row by row, on failure
    // too.
    return Log(IsKind(Parameter(parameter), EffectParamType::Mat4), [&] {
        std::string entry = std::string("SetMatrix ") + ParameterName(parameter);
        for (const auto& row : matrix.m)
            for (float v : row) entry += " " + Number(v);
        return entry;
    });
}

bool NullEffect::SetFloat(EffectParamHandle parameter, float value) {
    return Log(IsKind(Parameter(parameter), EffectParamType::Float),
               [&] { return std::string("SetFloat ") + ParameterName(parameter) + " " + Number(value); });
}

bool NullEffect::SetVector(EffectParamHandle parameter, const float* value) {
    // A null vector fails, and the loop guard below keeps the log from reading through it.
    return Log(value != nullptr && IsKind(Parameter(parameter), EffectParamType::Vec4), [&] {
        std::string entry = std::string("SetVector ") + ParameterName(parameter);
        for (int i = 0; i < 4 && value != nullptr; ++i) entry += " " + Number(value[i]);
        return entry;
    });
}

bool NullEffect::SetFloatArray(EffectParamHandle parameter, const float* values, int count) {
    const EffectParameter* p = Parameter(parameter);
    // Any kind but a texture takes a float array, but count must equal EffectParamSize of that
    // kind exactly, so a shorter or longer array fails.
    const bool ok =
        values != nullptr && p != nullptr && p->type != EffectParamType::Texture && EffectParamSize(p->type) == count;
    return Log(ok, [&] {
        std::string entry = std::string("SetFloatArray ") + ParameterName(parameter);
        // The entry lists count values even when the call failed; a zero or negative count lists
        // none.
        for (int i = 0; i < count && values != nullptr; ++i) entry += " " + Number(values[i]);
        return entry;
    });
}

bool NullEffect::SetTexture(EffectParamHandle parameter, TextureId texture) {
    return Log(IsKind(Parameter(parameter), EffectParamType::Texture), [&] {
        return std::string("SetTexture ") + ParameterName(parameter) + " " +
               std::to_string(static_cast<std::uint32_t>(texture));
    });
}

// By name: the same checks and entries, with the name as given (also an unknown one).

bool NullEffect::SetMatrix(const char* name, const Matrix4& matrix) {
    const EffectParamHandle handle = GetParameter(name);
    // A known name hands off entirely, so the entry is the handle call's, naming the parameter as
    // stored in the description.
    if (handle != EffectParamHandle::None) return SetMatrix(handle, matrix);
    // An unknown name always fails, logged with the arguments just as a known one would be.
    return Log(false, [&] {
        std::string entry = "SetMatrix " + Name(name);
        for (const auto& row : matrix.m)
            for (float v : row) entry += " " + Number(v);
        return entry;
    });
}

bool NullEffect::SetFloat(const char* name, float value) {
    const EffectParamHandle handle = GetParameter(name);
    if (handle != EffectParamHandle::None) return SetFloat(handle, value);
    return Log(false, [&] { return "SetFloat " + Name(name) + " " + Number(value); });
}

bool NullEffect::SetVector(const char* name, const float* value) {
    const EffectParamHandle handle = GetParameter(name);
    if (handle != EffectParamHandle::None) return SetVector(handle, value);
    return Log(false, [&] {
        std::string entry = "SetVector " + Name(name);
        for (int i = 0; i < 4 && value != nullptr; ++i) entry += " " + Number(value[i]);
        return entry;
    });
}

bool NullEffect::SetFloatArray(const char* name, const float* values, int count) {
    const EffectParamHandle handle = GetParameter(name);
    if (handle != EffectParamHandle::None) return SetFloatArray(handle, values, count);
    return Log(false, [&] {
        std::string entry = "SetFloatArray " + Name(name);
        for (int i = 0; i < count && values != nullptr; ++i) entry += " " + Number(values[i]);
        return entry;
    });
}

bool NullEffect::SetTexture(const char* name, TextureId texture) {
    const EffectParamHandle handle = GetParameter(name);
    if (handle != EffectParamHandle::None) return SetTexture(handle, texture);
    return Log(false, [&] { return "SetTexture " + Name(name) + " " + std::to_string(static_cast<std::uint32_t>(texture)); });
}

void NullEffect::OnLostDevice() {
    // Logged as a success: nothing in the null effect is held by a device, so nothing is dropped.
    Log(true, [] { return std::string("OnLostDevice"); });
}

bool NullEffect::OnResetDevice() {
    // Always succeeds, since OnLostDevice gave nothing up.
    return Log(true, [] { return std::string("OnResetDevice"); });
}
