// Every OpenGL state change of the device goes through here: bindings, viewport, depth, culling,
// fill, blending and clears. Each setter remembers what it set and skips a call that would change
// nothing; `Forget` makes the next call of each kind reach OpenGL again (after the context is
// made, and after the window's copy to the screen rebinds the back buffer behind the device).
//
// Draws may be held back to be merged with the draws that follow them (see GlGeometry): every
// setter that changes something, and every forgotten texture or program, first gives OpenGL the
// work held back, so that it is drawn with the state it was asked for. Code that reaches OpenGL
// by other ways (uniform values, uploads, blits, read-back, the present) calls `Settle` first.
#pragma once

#include <cstdint>

#include "platform/graphics_effect_file.h"
#include "platform/sdl/gl_convention.h"
#include "platform/sdl/gl_functions.h"

constexpr int GL_TEXTURE_UNIT_MAX = EFFECT_TEXTURE_MAX + 1;    // the effect's units and the editing unit
constexpr int GL_EDIT_TEXTURE_UNIT = GL_TEXTURE_UNIT_MAX - 1;  // creation, upload, read-back and text

// Work held back from OpenGL, to be given to it before anything else reaches OpenGL.
class GlHeldWork {
public:
    virtual void Submit() = 0;

protected:
    ~GlHeldWork() = default;
};

class GlState {
public:
    explicit GlState(const GlFunctions& gl) : gl_(gl) {}

    // Who holds work back (null: nobody).
    void HoldWith(GlHeldWork* holder) { holder_ = holder; }
    // Gives OpenGL the work held back.
    void Settle() {
        if (holder_ != nullptr) holder_->Submit();
    }

    void Forget();
    // A texture or program about to be deleted: OpenGL unbinds it, and its name may come back.
    void ForgetTexture(GLuint texture);
    void ForgetProgram(GLuint program);

    void Framebuffer(GLuint framebuffer);
    // The framebuffer bound for drawing and reading, as far as the device knows (0 when not known).
    GLuint BoundFramebuffer() const { return k_.framebuffer == UNKNOWN ? 0 : k_.framebuffer; }
    void Viewport(const GlRect& rect, float minZ, float maxZ);
    void Depth(bool test, bool write);
    // Culling (`cullFace` GL_BACK, GL_FRONT or 0 for none) with the front winding of the target.
    void Raster(GLenum cullFace, GLenum frontFace, bool wireframe);
    void Blend(EffectBlend blend);
    void Program(GLuint program);
    void VertexArray(GLuint vertexArray);
    void Texture(int unit, GLuint texture);
    // Binds the texture on the last unit and makes that unit the active one, for the calls that
    // act on the active unit's texture (uploads, parameters, read-back).
    void EditTexture(GLuint texture);

    // Clears the bound framebuffer inside `rect` (the whole of it when `whole`): colour to argb,
    // depth to `depth`, per CLEAR_TARGET and CLEAR_ZBUFFER. Depth writes are put back as they were.
    void Clear(const GlRect& rect, bool whole, std::uint32_t flags, std::uint32_t argb, float depth);

private:
    static constexpr GLuint UNKNOWN = 0xFFFFFFFFu;  // a binding or state not known to match OpenGL

    // What OpenGL holds as far as the device knows; -1 and UNKNOWN: not known.
    struct Known {
        GLuint framebuffer = UNKNOWN;
        GlRect viewport{-1, -1, -1, -1};
        float minZ = -1.0f;
        float maxZ = -1.0f;
        int depthTest = -1;
        int depthWrite = -1;
        GLenum cullFace = UNKNOWN;
        GLenum frontFace = UNKNOWN;
        int wireframe = -1;
        int blend = -1;  // an EffectBlend
        GLuint program = UNKNOWN;
        GLuint vertexArray = UNKNOWN;
        int activeUnit = -1;
        GLuint textures[GL_TEXTURE_UNIT_MAX] = {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN,
                                                UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN};
    };

    const GlFunctions& gl_;
    GlHeldWork* holder_ = nullptr;
    Known k_;
};
