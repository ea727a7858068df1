/*
 * Mirrors OpenGL's state in k_ and calls the driver only when a requested value differs from the
 * known one. A mark that matches no request forces the next call through. Every change is preceded
 * by Settle, so work held back under the old state reaches OpenGL first. The Forget calls drop
 * knowledge that may no longer hold.
 */
#include "platform/sdl/gl_state.h"

static_assert(GL_TEXTURE_UNIT_MAX == 9, "the unknown marks of the texture units list every unit");

void GlState::Forget() { k_ = Known{}; }

void GlState::ForgetTexture(GLuint texture) {
    // Units holding the name become unknown, so a new texture later given the same name is bound
    // again rather than skipped.
    Settle();
    for (GLuint& bound : k_.textures)
        if (bound == texture) bound = UNKNOWN;
}

void GlState::ForgetProgram(GLuint program) {
    Settle();
    if (k_.program == program) k_.program = UNKNOWN;
}

void GlState::Framebuffer(GLuint framebuffer) {
    if (framebuffer == k_.framebuffer) return;
    Settle();
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    k_.framebuffer = framebuffer;
}

void GlState::Viewport(const GlRect& rect, float minZ, float maxZ) {
    if (rect.x != k_.viewport.x || rect.y != k_.viewport.y || rect.width != k_.viewport.width ||
        rect.height != k_.viewport.height) {
        Settle();
        gl_.Viewport(rect.x, rect.y, rect.width, rect.height);
        k_.viewport = rect;
    }
    if (minZ != k_.minZ || maxZ != k_.maxZ) {
        Settle();
        gl_.DepthRange(static_cast<double>(minZ), static_cast<double>(maxZ));
        k_.minZ = minZ;
        k_.maxZ = maxZ;
    }
}

void GlState::Depth(bool test, bool write) {
    // The mark is an int, so an unknown value equals neither 0 nor 1 and forces the call.
    if (static_cast<int>(test) != k_.depthTest) {
        Settle();
        if (test) {
            gl_.Enable(GL_DEPTH_TEST);
            // The comparison is set whenever the test is turned on, so an enabled depth test is
            // always LEQUAL.
            gl_.DepthFunc(GL_LEQUAL);
        } else {
            gl_.Disable(GL_DEPTH_TEST);
        }
        k_.depthTest = test ? 1 : 0;
    }
    if (static_cast<int>(write) != k_.depthWrite) {
        Settle();
        gl_.DepthMask(write ? GL_TRUE : GL_FALSE);
        k_.depthWrite = write ? 1 : 0;
    }
}

void GlState::Raster(GLenum cullFace, GLenum frontFace, bool wireframe) {
    if (cullFace != k_.cullFace) {
        Settle();
        // A cullFace of 0 turns culling off; any other value names the face culled.
        if (cullFace == 0) {
            gl_.Disable(GL_CULL_FACE);
        } else {
            gl_.Enable(GL_CULL_FACE);
            gl_.CullFace(cullFace);
        }
        k_.cullFace = cullFace;
    }
    if (frontFace != k_.frontFace) {
        Settle();
        gl_.FrontFace(frontFace);
        k_.frontFace = frontFace;
    }
    if (static_cast<int>(wireframe) != k_.wireframe) {
        Settle();
        gl_.PolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
        k_.wireframe = wireframe ? 1 : 0;
    }
}

void GlState::Blend(EffectBlend blend) {
    if (static_cast<int>(blend) == k_.blend) return;
    Settle();
    // Stored before the Opaque return, so Opaque is remembered too.
    k_.blend = static_cast<int>(blend);
    if (blend == EffectBlend::Opaque) {
        gl_.Disable(GL_BLEND);
        return;
    }
    gl_.Enable(GL_BLEND);
    gl_.BlendEquation(GL_FUNC_ADD);
    switch (blend) {
        case EffectBlend::Alpha:
            gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case EffectBlend::Add:
            gl_.BlendFunc(GL_ONE, GL_ONE);
            break;
        case EffectBlend::AddAlpha:
            gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case EffectBlend::Multiply:
            gl_.BlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        case EffectBlend::Opaque:
            break;
    }
}

void GlState::Program(GLuint program) {
    if (program == k_.program) return;
    Settle();
    gl_.UseProgram(program);
    k_.program = program;
}

void GlState::VertexArray(GLuint vertexArray) {
    if (vertexArray == k_.vertexArray) return;
    Settle();
    gl_.BindVertexArray(vertexArray);
    k_.vertexArray = vertexArray;
}

void GlState::Texture(int unit, GLuint texture) {
    // A unit outside the table is ignored without any call.
    if (unit < 0 || unit >= GL_TEXTURE_UNIT_MAX || k_.textures[unit] == texture) return;
    Settle();
    // BindTexture acts on the active unit, so that is switched first, and only when it differs.
    if (unit != k_.activeUnit) {
        gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        k_.activeUnit = unit;
    }
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    k_.textures[unit] = texture;
}

void GlState::EditTexture(GLuint texture) {
    Texture(GL_EDIT_TEXTURE_UNIT, texture);
    // Texture returns early when the edit unit already holds the texture, possibly leaving another
    // unit active; edits act on the active unit, so it is made the edit unit either way.
    if (k_.activeUnit != GL_EDIT_TEXTURE_UNIT) {
        Settle();
        gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(GL_EDIT_TEXTURE_UNIT));
        k_.activeUnit = GL_EDIT_TEXTURE_UNIT;
    }
}

void GlState::Clear(const GlRect& rect, bool whole, std::uint32_t flags, std::uint32_t argb, float depth) {
    Settle();
    GLbitfield mask = 0;
    if ((flags & CLEAR_TARGET) != 0) {
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        float colour[4];
        ArgbToRgba(argb, colour);
        gl_.ClearColor(colour[0], colour[1], colour[2], colour[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & CLEAR_ZBUFFER) != 0) {
        gl_.ClearDepth(static_cast<double>(depth));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask == 0) return;
    // Depth is cleared only where writes are on.
    const bool clearDepth = (mask & GL_DEPTH_BUFFER_BIT) != 0;
    // Depth writes are forced on when off or unknown. They are turned back off only when known
    // off, and an unknown mark becomes 1 because the mask is left on.
    if (clearDepth && k_.depthWrite != 1) gl_.DepthMask(GL_TRUE);
    // A partial clear is confined by the scissor, which is turned off again after it.
    if (!whole) {
        gl_.Enable(GL_SCISSOR_TEST);
        gl_.Scissor(rect.x, rect.y, rect.width, rect.height);
    }
    gl_.Clear(mask);
    if (!whole) gl_.Disable(GL_SCISSOR_TEST);
    if (clearDepth && k_.depthWrite == 0) gl_.DepthMask(GL_FALSE);
    if (clearDepth && k_.depthWrite == -1) k_.depthWrite = 1;
}
