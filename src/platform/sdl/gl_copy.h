// The copy of a render target's picture onto another colour target of its size, texel for texel
// and opaque: one triangle over the target whose fragments fetch their own texel (rows turned
// over between a target stored top row first and one stored bottom row first). The driver queues
// it as any draw: no read-back and no wait, and no objects made per copy.
#pragma once

#include "platform/sdl/gl_functions.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/gl_state.h"

class GlCopy {
public:
    GlCopy(const GlFunctions& gl, GlState& state) : gl_(gl), state_(state) {}

    void OnContextCreated();
    void OnContextDestroying();

    // Draws `texture` (of `rows` rows) over the bound target, whose viewport must cover it all,
    // its rows turned over when `turn`. False when the copy's program could not be made.
    bool Draw(GLuint texture, int rows, bool turn);

private:
    const GlFunctions& gl_;
    GlState& state_;
    GlProgram program_;
    GLuint vertexArray_ = 0;  // none of the triangle's corners is read from a buffer
    GLint turnLocation_ = -1;
    GLint rowsLocation_ = -1;
};
