/*
 * Supplies the GLSL prologue that every program starts with, and the small conversions from the
 * layer's top-down rectangles and cull modes to OpenGL's rectangles and face names.
 */
#include "platform/sdl/gl_convention.h"

const char* GlProgramPrologue() {
    // vm_ClipFromD3D maps z from 0..w to -w..w through 2z - w. vm_ClipFromScreen turns pixel y so
    // that row 0 is the top (pixel.y = 0 gives ndc y = 1) before vm_FlipY is applied.
    return R"(#version 330 core
uniform float vm_FlipY;
uniform vec4 vm_Viewport;
uniform vec2 vm_PointOffset;
uniform int vm_FogEnable;
uniform vec4 vm_FogColour;

vec4 vm_ClipFromD3D(vec4 clip) {
    return vec4(clip.x, clip.y * vm_FlipY, 2.0 * clip.z - clip.w, clip.w);
}

vec4 vm_ClipFromScreen(vec4 screen) {
    vec2 pixel = screen.xy + vm_PointOffset - vm_Viewport.xy;
    vec2 ndc = vec2(pixel.x / vm_Viewport.z * 2.0 - 1.0, 1.0 - pixel.y / vm_Viewport.w * 2.0);
    return vm_ClipFromD3D(vec4(ndc, screen.z, 1.0));
}

vec3 vm_Fog(vec3 colour, float f) {
    return vm_FogEnable != 0 ? mix(vm_FogColour.rgb, colour, clamp(f, 0.0, 1.0)) : colour;
}

float vm_FogFade(float f) {
    return vm_FogEnable != 0 ? clamp(f, 0.0, 1.0) : 1.0;
}
)";
}

GlRect GlRectOnSurface(int x, int y, int width, int height, int surfaceHeight, bool flipped) {
    if (flipped) return {x, y, width, height};
    // Example: a rectangle 10 rows high at y = 0 on a 600-row back buffer becomes y = 600 - (0 +
    // 10) = 590, which is its bottom edge in OpenGL's rows.
    return {x, surfaceHeight - (y + height), width, height};
}

GLenum GlFrontFace(bool flipped) { return flipped ? GL_CCW : GL_CW; }

GLenum GlCullFace(CullMode mode) {
    switch (mode) {
        case CullMode::CounterClockwise:
            return GL_BACK;
        case CullMode::Clockwise:
            return GL_FRONT;
        case CullMode::None:
            break;
    }
    // CullMode::None, and any value outside the three cases, reaches this 0.
    return 0;
}
