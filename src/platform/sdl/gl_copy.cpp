/*
 * Builds, once per context, a program and an empty vertex array that together draw one oversized
 * triangle. Each fragment fetches the source texel at its own window position, with rows mirrored
 * if asked, and writes it with alpha 1. Draw refuses to run until OnContextCreated has made both
 * objects, and OnContextDestroying deletes them and tells the state cache.
 */
#include "platform/sdl/gl_copy.h"

namespace {

// Corners (-1, -1), (3, -1) and (-1, 3): one triangle covering the viewport.
const char* const COPY_VERTEX = R"(
void main() {
    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);
}
)";

// texelFetch at gl_FragCoord maps pixel (x, y) to texel (x, y), so the viewport must start at 0
// and match the source's size. With vm_Turn set on a 480-row source, window row 0 reads texel row
// 479.
const char* const COPY_FRAGMENT = R"(
uniform sampler2D vm_Source;
uniform int vm_Turn;
uniform int vm_Rows;
out vec4 o_colour;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    if (vm_Turn != 0) texel.y = vm_Rows - 1 - texel.y;
    o_colour = vec4(texelFetch(vm_Source, texel, 0).rgb, 1.0);
}
)";

}  // namespace

void GlCopy::OnContextCreated() {
    if (!BuildGlProgram(gl_, "", COPY_VERTEX, 1, COPY_FRAGMENT, 1, "the surface copy", program_)) return;
    state_.Program(program_.name);
    // The sampler is fixed to the edit unit once here, and Draw binds each source to that unit
    // through state_.EditTexture.
    gl_.Uniform1i(gl_.GetUniformLocation(program_.name, "vm_Source"), GL_EDIT_TEXTURE_UNIT);
    turnLocation_ = gl_.GetUniformLocation(program_.name, "vm_Turn");
    rowsLocation_ = gl_.GetUniformLocation(program_.name, "vm_Rows");
    gl_.GenVertexArrays(1, &vertexArray_);
    TraceGlErrors(gl_, "surface copy set-up");
}

void GlCopy::OnContextDestroying() {
    state_.ForgetProgram(program_.name);
    DeleteGlProgram(gl_, program_);
    if (vertexArray_ != 0) {
        state_.VertexArray(0);
        gl_.DeleteVertexArrays(1, &vertexArray_);
        vertexArray_ = 0;
    }
}

bool GlCopy::Draw(GLuint texture, int rows, bool turn) {
    if (program_.name == 0 || vertexArray_ == 0) return false;
    state_.Program(program_.name);
    gl_.Uniform1i(turnLocation_, turn ? 1 : 0);
    gl_.Uniform1i(rowsLocation_, rows);
    state_.EditTexture(texture);
    state_.Depth(false, false);
    state_.Raster(0, GL_CCW, false);
    state_.Blend(EffectBlend::Opaque);
    state_.VertexArray(vertexArray_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    return TraceGlErrors(gl_, "surface copy");
}
