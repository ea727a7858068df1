// The effect on OpenGL: an effect file's programs linked once per pair of vertex and fragment
// program, its parameters kept here and uploaded to the pass's program when the pass begins (and
// at once while a pass is running), its texture parameters bound to one unit each (white for
// none).
#pragma once

#include <map>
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

    // Reads the file and builds every pass's program; false (reason on the debug output) when any
    // part fails.
    bool Load(const char* path);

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
    void OnLostDevice() override {}
    bool OnResetDevice() override { return true; }

private:
    int FindParameter(const char* name, EffectParamType type) const;
    bool SetValues(const char* name, EffectParamType type, const float* values);
    void Upload(std::size_t parameter);

    GlEffectContext& context_;
    EffectDescription description_;
    std::map<std::string, GlProgram> programs_;  // by "vertex|fragment"
    std::vector<TextureId> textures_;            // per parameter (none for the others)
    EffectSequence sequence_;
    const GlProgram* pass_ = nullptr;  // the program of the running pass
};
