#include "platform/sdl/gl_effect.h"

#include <cstring>

#include "platform/debug_output.h"

namespace {

const EffectProgram* FindProgram(const std::vector<EffectProgram>& programs, const std::string& name) {
    for (const EffectProgram& p : programs)
        if (p.name == name) return &p;
    return nullptr;
}

const char* GlslType(EffectParamType type) {
    switch (type) {
        case EffectParamType::Float:
            return "float";
        case EffectParamType::Vec2:
            return "vec2";
        case EffectParamType::Vec4:
            return "vec4";
        case EffectParamType::Mat4:
            return "mat4";
        case EffectParamType::Texture:
            return "sampler2D";
    }
    return "float";
}

}  // namespace

GlEffect::~GlEffect() {
    if (context_.activeProgram == pass_) context_.activeProgram = nullptr;
    for (auto& [key, program] : programs_) {
        context_.state.ForgetProgram(program.name);
        DeleteGlProgram(context_.gl, program);
    }
}

bool GlEffect::Load(const char* path) {
    if (!LoadEffectFile(path, description_)) return false;
    std::string declarations;
    for (const EffectParameter& p : description_.parameters)
        declarations += std::string("uniform ") + GlslType(p.type) + " " + p.name + ";\n";
    textures_.assign(description_.parameters.size(), TextureId::None);

    for (const EffectTechnique& technique : description_.techniques) {
        for (const EffectPass& pass : technique.passes) {
            const std::string key = pass.vertex + "|" + pass.fragment;
            if (programs_.count(key) != 0) continue;
            const EffectProgram* vertex = FindProgram(description_.vertexPrograms, pass.vertex);
            const EffectProgram* fragment = FindProgram(description_.fragmentPrograms, pass.fragment);
            GlProgram program;
            const std::string what = std::string("\"") + path + "\" (" + pass.vertex + ", " + pass.fragment + ")";
            if (!BuildGlProgram(context_.gl, declarations, vertex->source, vertex->line, fragment->source,
                                fragment->line, what, program))
                return false;
            // Texture parameters sample their own unit for good.
            context_.state.Program(program.name);
            for (const EffectParameter& p : description_.parameters) {
                const GLint location = context_.gl.GetUniformLocation(program.name, p.name.c_str());
                program.parameters.push_back(location);
                if (p.type == EffectParamType::Texture && location >= 0)
                    context_.gl.Uniform1i(location, EffectTextureUnit(description_, p.name.c_str()));
            }
            programs_[key] = program;
        }
    }
    context_.state.Program(0);
    return TraceGlErrors(context_.gl, "effect set-up");
}

bool GlEffect::SetTechnique(const char* name) { return sequence_.SetTechnique(name); }

bool GlEffect::Begin(int* passes) { return sequence_.Begin(passes); }

bool GlEffect::BeginPass(int number) {
    const EffectPass* pass = sequence_.BeginPass(number);
    if (pass == nullptr) return false;
    const GlProgram& program = programs_.at(pass->vertex + "|" + pass->fragment);
    context_.state.Program(program.name);
    context_.state.Blend(pass->blend);
    pass_ = &program;
    context_.activeProgram = pass_;
    context_.activeBlend = pass->blend;
    for (std::size_t i = 0; i < description_.parameters.size(); ++i) Upload(i);
    return true;
}

bool GlEffect::EndPass() {
    if (!sequence_.EndPass()) return false;
    if (context_.activeProgram == pass_) context_.activeProgram = nullptr;
    pass_ = nullptr;
    return true;
}

bool GlEffect::End() {
    if (pass_ != nullptr) EndPass();
    return sequence_.End();
}

int GlEffect::FindParameter(const char* name, EffectParamType type) const {
    const EffectParameter* p = FindEffectParameter(description_, name);
    return p != nullptr && p->type == type ? static_cast<int>(p - description_.parameters.data()) : -1;
}

bool GlEffect::SetValues(const char* name, EffectParamType type, const float* values) {
    const int i = FindParameter(name, type);
    if (i < 0 || values == nullptr) return false;
    EffectParameter& p = description_.parameters[static_cast<std::size_t>(i)];
    std::memcpy(p.value, values, sizeof(float) * static_cast<std::size_t>(EffectParamSize(type)));
    if (pass_ != nullptr) Upload(static_cast<std::size_t>(i));
    return true;
}

bool GlEffect::SetMatrix(const char* name, const Matrix4& matrix) {
    return SetValues(name, EffectParamType::Mat4, &matrix.m[0][0]);
}

bool GlEffect::SetFloat(const char* name, float value) { return SetValues(name, EffectParamType::Float, &value); }

bool GlEffect::SetVector(const char* name, const float* value) { return SetValues(name, EffectParamType::Vec4, value); }

bool GlEffect::SetFloatArray(const char* name, const float* values, int count) {
    for (EffectParamType type :
         {EffectParamType::Float, EffectParamType::Vec2, EffectParamType::Vec4, EffectParamType::Mat4})
        if (count == EffectParamSize(type) && FindParameter(name, type) >= 0) return SetValues(name, type, values);
    return false;
}

bool GlEffect::SetTexture(const char* name, TextureId texture) {
    const int i = FindParameter(name, EffectParamType::Texture);
    if (i < 0) return false;
    textures_[static_cast<std::size_t>(i)] = texture;
    if (pass_ != nullptr) Upload(static_cast<std::size_t>(i));
    return true;
}

void GlEffect::Upload(std::size_t i) {
    const EffectParameter& p = description_.parameters[i];
    const GLint location = pass_->parameters[i];
    if (p.type == EffectParamType::Texture) {
        // Bound whether or not this program samples it: the unit is the parameter's.
        context_.state.Texture(EffectTextureUnit(description_, p.name.c_str()), context_.surfaces.Name(textures_[i]));
        return;
    }
    if (location < 0) return;
    const GlFunctions& gl = context_.gl;
    switch (p.type) {
        case EffectParamType::Float:
            gl.Uniform1f(location, p.value[0]);
            break;
        case EffectParamType::Vec2:
            gl.Uniform2fv(location, 1, p.value);
            break;
        case EffectParamType::Vec4:
            gl.Uniform4fv(location, 1, p.value);
            break;
        case EffectParamType::Mat4:
            // Row-vector matrices: transposed on the way, so programs write p * m.
            gl.UniformMatrix4fv(location, 1, GL_TRUE, p.value);
            break;
        case EffectParamType::Texture:
            break;
    }
}
