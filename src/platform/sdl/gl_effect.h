// The effect on OpenGL: an effect file's programs linked once per pair of vertex and fragment
// program, with every name resolved when the file is loaded: parameter and technique handles are
// places in the file's lists, and each technique's pass numbers lead straight to a program. A
// program is compiled and linked when a pass first begins with it (start-up builds only what the
// first frames draw with); a program that does not build fails each pass that begins with it. The
// parameters' values are kept here; a pass's program gets, when the pass begins (and at once
// while a pass is running), only the values changed since it last got them. Texture parameters
// are bound to one unit each (white for none).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/effect_sequence.h"
#include "platform/graphics.h"
#include "platform/graphics_effect_file.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/gl_state.h"
#include "platform/sdl/gl_surfaces.h"

// What the device shares with its effects: the draw calls read the program of the pass begun last.
struct GlEffectContext {
    const GlFunctions& gl;
    GlState& state;
    GlSurfaces& surfaces;
    const GlProgram* activeProgram = nullptr;  // null outside a pass
    EffectBlend activeBlend = EffectBlend::Opaque;
};

class GlEffect : public GraphicsEffect {
public:
    explicit GlEffect(GlEffectContext& context) : context_(context), sequence_(description_) {}
    ~GlEffect() override;
    GlEffect(const GlEffect&) = delete;
    GlEffect& operator=(const GlEffect&) = delete;

    // Reads the file and resolves every pass's program; false (reason on the debug output) when
    // the file fails.
    bool Load(const char* path);

    using GraphicsEffect::SetFloat;
    using GraphicsEffect::SetFloatArray;
    using GraphicsEffect::SetMatrix;
    using GraphicsEffect::SetTechnique;
    using GraphicsEffect::SetTexture;
    using GraphicsEffect::SetVector;

    EffectParamHandle GetParameter(const char* name) const override;
    EffectTechniqueHandle GetTechnique(const char* name) const override;
    bool SetTechnique(EffectTechniqueHandle technique) override;
    bool Begin(int* passes) override;
    bool BeginPass(int pass) override;
    bool EndPass() override;
    bool End() override;
    bool SetMatrix(EffectParamHandle parameter, const Matrix4& matrix) override;
    bool SetFloat(EffectParamHandle parameter, float value) override;
    bool SetVector(EffectParamHandle parameter, const float* value) override;
    bool SetFloatArray(EffectParamHandle parameter, const float* values, int count) override;
    bool SetTexture(EffectParamHandle parameter, TextureId texture) override;
    void OnLostDevice() override {}
    bool OnResetDevice() override { return true; }

    // Uniform uploads made so far (for tests of the change tracking).
    std::uint64_t uploads() const { return uploads_; }

private:
    struct Parameter {
        EffectParamType type = EffectParamType::Float;
        int size = 0;  // floats
        int unit = -1;  // textures: the unit sampled
        std::uint32_t version = 1;  // counts changes of the value
        float value[16] = {};
        TextureId texture = TextureId::None;
    };

    // A pair of vertex and fragment program of the file, linked on first use.
    struct Program {
        const EffectProgram* vertex = nullptr;
        const EffectProgram* fragment = nullptr;
        GlProgram gl;
        bool failed = false;  // said once, on the debug output
    };

    // Links the program unless it is linked; false when it does not build.
    bool Build(Program& program);
    // The parameter of a handle of that kind; null otherwise.
    Parameter* Find(EffectParamHandle handle, EffectParamType type);
    bool SetValues(EffectParamHandle handle, EffectParamType type, const float* values);
    // Gives the running program the parameter's value unless it has it already.
    void Upload(std::size_t parameter);

    GlEffectContext& context_;
    EffectDescription description_;
    std::string path_;
    std::string declarations_;  // the parameters' uniforms, before each program's source
    std::vector<Parameter> parameters_;
    std::vector<Program> programs_;
    // Per technique: the program of each pass number (-1 where the technique has no such pass).
    std::vector<std::array<int, EFFECT_PASS_MAX>> passPrograms_;
    // Per program and parameter: the version of the value the program holds (0: none yet).
    std::vector<std::uint32_t> uploaded_;
    EffectSequence sequence_;
    int running_ = -1;  // the program of the running pass
    std::uint64_t uploads_ = 0;
};
