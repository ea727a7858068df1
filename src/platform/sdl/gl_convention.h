// How the layer's Direct3D-shaped conventions (graphics.h) are met on OpenGL: the one place that
// knows the differences between the two APIs.
//
// - Matrices: the engine's row-vector matrices are uploaded transposed (glUniformMatrix4fv with
//   transpose set), so a program writes `vec4(p, 1.0) * m` exactly as Direct3D's mul(p, m).
// - Clip depth: Direct3D clips z to 0..w, OpenGL to -w..w; `vm_ClipFromD3D` maps z to 2z - w, so
//   the depth buffer holds the same 0..1 values (depth range 0..1, LESS-EQUAL test).
// - Picture rows: every texture stores the image's top row first (uploads and read-backs keep
//   the engine's top-down order), so texture v = 0 is the top. Drawing into a texture therefore
//   negates clip y (`vm_FlipY` = -1): the top of the picture lands in row 0. The back buffer keeps
//   OpenGL's own bottom-up rows (the window and its read-back expect them), so nothing is
//   negated there (`vm_FlipY` = 1). Viewports and clear rectangles, given from the top, are
//   turned into OpenGL's rectangles from the bottom for the back buffer only.
// - Winding: negating y mirrors the picture in the stored rows, so the triangles that OpenGL calls
//   counter-clockwise are the ones Direct3D shows clockwise when drawing into a texture, and the
//   reverse on the back buffer; `GlFrontFace` picks the front winding per target so that a cull
//   mode means the same on-screen winding everywhere.
// - Pixel centres: screen positions name pixel corners (pixel centres at x + 0.5), as OpenGL
//   rasterises; a screen quad at whole-number corners covers exactly its pixels and samples texel
//   centres. Direct3D 9 put pixel centres on whole numbers, which shifted such quads by half a
//   texel and blurred 1:1 pictures; that shift is deliberately not reproduced. Only points are
//   moved by half a pixel (`vm_PointOffset`), so a point at (x, y) lights the pixel whose corner
//   that is, as it did on Direct3D 9.
// - Vertex colours: the ARGB word is read as bytes B, G, R, A (GL_BGRA), giving (r, g, b, a).
#pragma once

#include "platform/graphics.h"
#include "platform/sdl/gl_functions.h"

// Attribute locations of both vertex formats, bound by name before every program is linked.
constexpr GLuint GL_ATTRIB_POSITION = 0;  // "a_position": vec3 (mesh) or vec4 x, y, z, rhw (screen)
constexpr GLuint GL_ATTRIB_NORMAL = 1;    // "a_normal": vec3 (mesh only)
constexpr GLuint GL_ATTRIB_COLOUR = 2;    // "a_colour": vec4 r, g, b, a from the ARGB word
constexpr GLuint GL_ATTRIB_TEXCOORD = 3;  // "a_texcoord": vec2 u, v

// The first lines of every program: the GLSL version, the layer's own uniforms and helpers:
//   uniform float vm_FlipY;        1 onto the back buffer, -1 into a texture
//   uniform vec4 vm_Viewport;      x, y, width, height in pixels, y from the top
//   uniform vec2 vm_PointOffset;   (0.5, 0.5) while drawing points, else (0, 0)
//   uniform int vm_FogEnable;      the device's fog switch
//   uniform vec4 vm_FogColour;     the device's fog colour
//   vec4 vm_ClipFromD3D(vec4 clip)         a Direct3D clip position as OpenGL wants it
//   vec4 vm_ClipFromScreen(vec4 screen)    a screen vertex (pixels, y down) as a clip position
//   vec3 vm_Fog(vec3 colour, float f)      colour toward the fog colour by 1 - f when fog is on
//   float vm_FogFade(float f)              f clamped to 0..1 when fog is on, else 1
const char* GlProgramPrologue();

// A rectangle in OpenGL's window coordinates (rows from the bottom).
struct GlRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The OpenGL rectangle of a rectangle given from the top of a surface `surfaceHeight` rows high;
// `flipped` surfaces (textures) store the top row first and need no change.
GlRect GlRectOnSurface(int x, int y, int width, int height, int surfaceHeight, bool flipped);

// The winding OpenGL must treat as front so that Direct3D's cull modes hide the same on-screen
// triangles: GL_CCW into a texture, GL_CW onto the back buffer.
GLenum GlFrontFace(bool flipped);
// The face to cull for a cull mode (GL_BACK or GL_FRONT); 0 for none.
GLenum GlCullFace(CullMode mode);
