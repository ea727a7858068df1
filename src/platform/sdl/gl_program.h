// OpenGL programs of the device: the layer's prologue (gl_convention.h), declarations and body
// compiled and linked with the attribute locations of both vertex formats, and the uniforms the
// device itself sets before each draw.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/gl_functions.h"

struct GlProgram {
    GLuint name = 0;
    // The layer's uniforms (-1 where the program does not use one).
    GLint flipY = -1;
    GLint viewport = -1;
    GLint pointOffset = -1;
    GLint fogEnable = -1;
    GLint fogColour = -1;
    // The effect's parameters, in the effect's order (-1 where unused).
    std::vector<GLint> parameters;
};

// What a draw needs from the device before its program runs: the target bound with its
// viewport, and the layer's uniforms of `program` set for it (points or not). False when there
// is nowhere to draw.
class GlDrawSetup {
public:
    virtual bool PrepareDraw(const GlProgram& program, bool points) = 0;

protected:
    ~GlDrawSetup() = default;
};

// Compiles both stages of `declarations` + body after the prologue (the body's line numbers start
// at `vertexLine` and `fragmentLine` in messages) and links them. False, with the compiler's or
// linker's words naming `what` on the debug output, when either fails.
bool BuildGlProgram(const GlFunctions& gl, const std::string& declarations, const std::string& vertexBody,
                    int vertexLine, const std::string& fragmentBody, int fragmentLine, const char* what,
                    GlProgram& program);
void DeleteGlProgram(const GlFunctions& gl, GlProgram& program);
