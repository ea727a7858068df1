/*
 * Implements the OpenGL effect. Load reads an effect file, writes a uniform declaration for each
 * parameter, and maps each technique's pass numbers to a shared Program, one for each distinct
 * vertex/fragment pair. BeginPass runs through the EffectSequence, builds the pass's program on
 * first use, makes it current in the shared context and uploads the values it lacks. Setters store
 * a value and bump that parameter's version. Upload compares that version with the one recorded
 * for each program in uploaded_, so only changed values reach OpenGL. running_ is only meaningful
 * between BeginPass and EndPass.
 */
#include "platform/sdl/gl_effect.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/debug_output.h"

namespace {

// Searches by exact name and returns the address of the vector element, so Program keeps pointers
// into description_ that stay valid only while its program lists are unchanged.
const EffectProgram* FindProgram(const std::vector<EffectProgram>& programs, const std::string& name) {
    for (const EffectProgram& p : programs)
        if (p.name == name) return &p;
    return nullptr;
}

// Gives the GLSL type written into the uniform declarations; the trailing return covers values
// outside the enum, which the switch does not reach.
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

// activeProgram is cleared first if it points into programs_, because draws would otherwise read a
// program of a destroyed effect; each program is then forgotten by the state before it is deleted.
GlEffect::~GlEffect() {
    if (running_ >= 0 && context_.activeProgram == &programs_[static_cast<std::size_t>(running_)].gl)
        context_.activeProgram = nullptr;
    for (Program& program : programs_) {
        context_.state.ForgetProgram(program.gl.name);
        DeleteGlProgram(context_.gl, program.gl);
    }
}

// Each parameter adds a line "uniform <type> <name>;" to declarations_ and a Parameter seeded with
// the file's value, and parameters_ keeps the file's parameter order, so handle i means
// parameters_[i].
bool GlEffect::Load(const char* path) {
    if (!LoadEffectFile(path, description_)) return false;
    path_ = path;
    declarations_.clear();
    parameters_.clear();
    for (const EffectParameter& p : description_.parameters) {
        declarations_ += std::string("uniform ") + GlslType(p.type) + " " + p.name + ";\n";
        Parameter parameter;
        parameter.type = p.type;
        parameter.size = EffectParamSize(p.type);
        parameter.unit = EffectTextureUnit(description_, p.name.c_str());
        // The whole 16-float array is copied whatever the type; only the first size floats are
        // compared or uploaded later.
        std::memcpy(parameter.value, p.value, sizeof parameter.value);
        parameters_.push_back(parameter);
    }

    // One program per pair of vertex and fragment program, in the order passes first name them.
    for (const EffectTechnique& technique : description_.techniques) {
        // Indexed by pass number, not by position in the technique, so numbers the technique does
        // not use stay -1.
        std::array<int, EFFECT_PASS_MAX> passes;
        passes.fill(-1);
        for (const EffectPass& pass : technique.passes) {
            int index = 0;
            // Looks for an existing program with the same vertex and fragment names, so passes in
            // any technique that pair the same programs share one link and one record of uploaded
            // values. Example: passes (A, X), (A, Y), (A, X) get indices 0, 1, 0.
            while (index < static_cast<int>(programs_.size()) &&
                   !(programs_[static_cast<std::size_t>(index)].vertex->name == pass.vertex &&
                     programs_[static_cast<std::size_t>(index)].fragment->name == pass.fragment))
                ++index;
            // With no match, index equals programs_.size(), which is the slot the program pushed
            // below takes.
            passes[static_cast<std::size_t>(pass.number)] = index;
            if (index < static_cast<int>(programs_.size())) continue;
            Program program;
            program.vertex = FindProgram(description_.vertexPrograms, pass.vertex);
            program.fragment = FindProgram(description_.fragmentPrograms, pass.fragment);
            if (program.vertex == nullptr || program.fragment == nullptr) {
                DebugPrintf("\"%s\": a pass names a program the file does not have\n", path);
                return false;
            }
            program.gl.parameters.reserve(parameters_.size());  // filled when the program is built
            programs_.push_back(std::move(program));
        }
        passPrograms_.push_back(passes);
    }
    // One counter for each (program, parameter) pair, one row per program; since versions start at
    // 1 and counters at 0, the first Upload of each pair always sends the value.
    uploaded_.assign(programs_.size() * parameters_.size(), 0);
    return true;
}

// A linked program returns true at once and one that failed returns false without another attempt,
// so a broken pair is reported once and then just fails its passes.
bool GlEffect::Build(Program& program) {
    if (program.gl.name != 0) return true;
    if (program.failed) return false;
    // Built when a pass first begins, inside a frame: the name goes into a buffer, not the heap.
    char what[512];
    // snprintf truncates a long path or long names at the buffer size instead of overrunning it.
    std::snprintf(what, sizeof what, "\"%s\" (%s, %s)", path_.c_str(), program.vertex->name.c_str(),
                  program.fragment->name.c_str());
    // The shared uniform declarations go in with each stage's source and its line, so every
    // program sees the same uniforms.
    if (!BuildGlProgram(context_.gl, declarations_, program.vertex->source, program.vertex->line,
                        program.fragment->source, program.fragment->line, what, program.gl)) {
        program.failed = true;
        return false;
    }
    // Texture parameters sample their own unit for good.
    context_.state.Program(program.gl.name);
    // Locations are pushed in parameter order so gl.parameters[i] matches parameters_[i]; a
    // uniform the program does not use gives -1 and is skipped later. Uniform1i needs the program
    // current, hence the Program call above.
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const GLint location =
            context_.gl.GetUniformLocation(program.gl.name, description_.parameters[i].name.c_str());
        program.gl.parameters.push_back(location);
        if (parameters_[i].type == EffectParamType::Texture && location >= 0)
            context_.gl.Uniform1i(location, parameters_[i].unit);
    }
    // A reported error returns false here, yet the program is already linked, so the next Build
    // returns true.
    return TraceGlErrors(context_.gl, "effect set-up");
}

EffectParamHandle GlEffect::GetParameter(const char* name) const {
    // The handle is the file's index cast as is; Find later rejects negative or out-of-range
    // handles.
    return static_cast<EffectParamHandle>(EffectParameterIndex(description_, name));
}

EffectTechniqueHandle GlEffect::GetTechnique(const char* name) const {
    return static_cast<EffectTechniqueHandle>(EffectTechniqueIndex(description_, name));
}

bool GlEffect::SetTechnique(EffectTechniqueHandle technique) {
    return sequence_.SetTechnique(static_cast<int>(technique));
}

bool GlEffect::Begin(int* passes) { return sequence_.Begin(passes); }

bool GlEffect::BeginPass(int number) {
    const EffectPass* pass = sequence_.BeginPass(number);
    if (pass == nullptr) return false;
    // The technique's index comes from pointer subtraction, which holds because the sequence is
    // built on description_ and points into its technique list.
    const auto technique = static_cast<std::size_t>(sequence_.technique() - description_.techniques.data());
    const int index = passPrograms_[technique][static_cast<std::size_t>(number)];
    // When the program cannot build, the sequence's pass is ended again so the sequence does not
    // stay inside a pass that never ran.
    if (!Build(programs_[static_cast<std::size_t>(index)])) {
        sequence_.EndPass();
        return false;
    }
    // Must be set before the uploads: Upload indexes uploaded_ and the location table by running_.
    running_ = index;
    const GlProgram& program = programs_[static_cast<std::size_t>(running_)].gl;
    context_.state.Program(program.name);
    context_.state.Blend(pass->blend);
    context_.activeProgram = &program;
    context_.activeBlend = pass->blend;
    // Every parameter is offered; values this program already holds are skipped, while textures
    // are rebound each time.
    for (std::size_t i = 0; i < parameters_.size(); ++i) Upload(i);
    return true;
}

bool GlEffect::EndPass() {
    if (!sequence_.EndPass()) return false;
    // Cleared only when it still points at this effect's program, since another effect may have
    // begun a pass meanwhile.
    if (running_ >= 0 && context_.activeProgram == &programs_[static_cast<std::size_t>(running_)].gl)
        context_.activeProgram = nullptr;
    running_ = -1;
    return true;
}

bool GlEffect::End() {
    // Ends an open pass first, so End also works when the caller skipped EndPass.
    if (running_ >= 0) EndPass();
    return sequence_.End();
}

GlEffect::Parameter* GlEffect::Find(EffectParamHandle handle, EffectParamType type) {
    // Read as a signed index, so a negative handle and one past the list are both rejected; a kind
    // that differs from the parameter's also gives null.
    const auto i = static_cast<std::int32_t>(handle);
    if (i < 0 || static_cast<std::size_t>(i) >= parameters_.size()) return nullptr;
    Parameter& p = parameters_[static_cast<std::size_t>(i)];
    return p.type == type ? &p : nullptr;
}

bool GlEffect::SetValues(EffectParamHandle handle, EffectParamType type, const float* values) {
    Parameter* p = Find(handle, type);
    if (p == nullptr || values == nullptr) return false;
    // Only size floats are compared and copied; with size 4, that is 16 bytes. The version rises
    // only when they differ, so setting the same value again causes no upload.
    const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(p->size);
    if (std::memcmp(p->value, values, bytes) != 0) {
        std::memcpy(p->value, values, bytes);
        ++p->version;
    }
    // During a pass the value goes to the running program at once; otherwise it waits for the next
    // BeginPass. The index is recovered by pointer difference.
    if (running_ >= 0) Upload(static_cast<std::size_t>(p - parameters_.data()));
    return true;
}

bool GlEffect::SetMatrix(EffectParamHandle parameter, const Matrix4& matrix) {
    return SetValues(parameter, EffectParamType::Mat4, &matrix.m[0][0]);
}

bool GlEffect::SetFloat(EffectParamHandle parameter, float value) {
    return SetValues(parameter, EffectParamType::Float, &value);
}

bool GlEffect::SetVector(EffectParamHandle parameter, const float* value) {
    return SetValues(parameter, EffectParamType::Vec4, value);
}

bool GlEffect::SetFloatArray(EffectParamHandle parameter, const float* values, int count) {
    const auto i = static_cast<std::int32_t>(parameter);
    if (i < 0 || static_cast<std::size_t>(i) >= parameters_.size()) return false;
    const Parameter& p = parameters_[static_cast<std::size_t>(i)];
    // Any non-texture parameter is accepted whose float count equals count exactly; passing the
    // parameter's own type lets Find's type check pass.
    if (p.type == EffectParamType::Texture || p.size != count) return false;
    return SetValues(parameter, p.type, values);
}

bool GlEffect::SetTexture(EffectParamHandle parameter, TextureId texture) {
    Parameter* p = Find(parameter, EffectParamType::Texture);
    if (p == nullptr) return false;
    // Textures carry no version: the id is stored and, during a pass, bound at once.
    p->texture = texture;
    if (running_ >= 0) Upload(static_cast<std::size_t>(p - parameters_.data()));
    return true;
}

void GlEffect::Upload(std::size_t i) {
    const Parameter& p = parameters_[i];
    if (p.type == EffectParamType::Texture) {
        // Bound whether or not this program samples it: the unit is the parameter's. The state
        // skips a binding that is already in place.
        context_.state.Texture(p.unit, context_.surfaces.Name(p.texture));
        return;
    }
    // Row running_, column i holds the version this program last received; equal versions mean
    // nothing to send. Requires a running pass.
    std::uint32_t& held = uploaded_[static_cast<std::size_t>(running_) * parameters_.size() + i];
    if (held == p.version) return;
    // Recorded before the location check, so a uniform the program lacks is not looked at again
    // until the value changes.
    held = p.version;
    const GLint location = programs_[static_cast<std::size_t>(running_)].gl.parameters[i];
    if (location < 0) return;
    context_.state.Settle();  // draws held back read the value before this one
    const GlFunctions& gl = context_.gl;
    // Counts only actual uniform calls, not skipped ones.
    ++uploads_;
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
