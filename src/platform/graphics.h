// The graphics device: what the engine draws with. Backends: OpenGL 3.3 core (sdl/) and a
// recording device (null/). Colours are 0xAARRGGBB words throughout the program.
//
// The device keeps Direct3D 9's model, so the engine's render code reads as its passes are
// described: surfaces to draw into (the back buffer, level 0 of render-target textures) and a
// depth surface bound separately, a viewport, a few render states, one effect whose technique and
// pass choose the shaders and the blend, and primitives drawn straight from the caller's memory.
//
// Conventions (the same on every backend; the OpenGL side keeps its half in sdl/gl_convention.h):
// - Matrices are Direct3D's row-vector matrices (a point is a row vector on the left, the
//   translation is the fourth row); clip depth runs 0 (near) to 1 (far); the world is
//   left-handed, y up.
// - Every picture (texture, render target, back buffer read-back) is addressed top row first:
//   texture v = 0 is the top row of the image, screen y grows downwards.
// - Screen positions (`GfxScreenVertex`, viewports) are pixels whose corners lie on whole
//   numbers: a quad from (x0, y0) to (x1, y1) covers the pixels x0 .. x1 - 1, and a picture drawn
//   at its own size maps each texel onto one pixel. A point primitive at (x, y) lights the pixel
//   whose top-left corner is (x, y).
// - Triangles are wound as Direct3D sees them on screen: `CullMode::CounterClockwise` (the
//   default) hides triangles that appear counter-clockwise, whatever the target.
//
// Device objects are named by small ids; 0 names none. Ids stay valid until released or until
// the window closes; creation failures give id 0 (reason on the debug output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/math3d.h"

// Red, green, blue and alpha (0 .. 1 each) of a 0xAARRGGBB word, in that order.
inline void ArgbToRgba(std::uint32_t argb, float rgba[4]) {
    rgba[0] = static_cast<float>((argb >> 16) & 0xff) / 255.0f;
    rgba[1] = static_cast<float>((argb >> 8) & 0xff) / 255.0f;
    rgba[2] = static_cast<float>(argb & 0xff) / 255.0f;
    rgba[3] = static_cast<float>((argb >> 24) & 0xff) / 255.0f;
}

// Which buffers `Clear` touches; combine with |.
constexpr std::uint32_t CLEAR_TARGET = 0x1;
constexpr std::uint32_t CLEAR_ZBUFFER = 0x2;

struct BackBufferSize {
    int width = 0;
    int height = 0;
};

enum class TextureId : std::uint32_t { None = 0 };
enum class SurfaceId : std::uint32_t { None = 0 };
enum class FontId : std::uint32_t { None = 0 };
enum class GeometryId : std::uint32_t { None = 0 };

struct TextureSize {
    int width = 0;
    int height = 0;
};

// A drawing area in pixels of the bound surface (y from the top) and its depth range.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
};

// Which triangles are hidden, by their winding as seen on screen.
enum class CullMode { None, Clockwise, CounterClockwise };
enum class FillMode { Solid, Wireframe };

// The two vertex layouts the engine draws with.
enum class VertexFormat {
    Mesh,    // GfxMeshVertex: position, normal, diffuse colour, one texture pair (FVF 0x152)
    Screen,  // GfxScreenVertex: screen position with reciprocal w, diffuse colour, one pair (FVF 0x144)
};
enum class PrimitiveType { PointList, LineList, TriangleList, TriangleFan };

// The vertices (or indices) `count` primitives of a type take; 0 for a count outside 1 to 2^24.
inline int PrimitiveVertexCount(PrimitiveType type, int count) {
    if (count < 1 || count > (1 << 24)) return 0;
    switch (type) {
        case PrimitiveType::PointList:
            return count;
        case PrimitiveType::LineList:
            return 2 * count;
        case PrimitiveType::TriangleList:
            return 3 * count;
        case PrimitiveType::TriangleFan:
            return count + 2;
    }
    return 0;
}

// 36 bytes, the layout of a mesh item's vertices.
struct GfxMeshVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    std::uint32_t colour = 0;  // ARGB
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(GfxMeshVertex) == 36, "a mesh vertex is 36 bytes");

// 28 bytes: x, y in pixels of the bound surface, z depth 0..1, rhw 1 / w.
struct GfxScreenVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    std::uint32_t colour = 0;  // ARGB
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(GfxScreenVertex) == 28, "a screen vertex is 28 bytes");

// Text layout flags of `DrawText` (Direct3D's DT_ values).
constexpr std::uint32_t TEXT_NOCLIP = 0x100;    // draw beyond the rectangle
constexpr std::uint32_t TEXT_CALCRECT = 0x400;  // only measure: right and bottom become the text's extent

struct TextRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Handles of an effect's parameters and techniques: names resolved once, when the drawing code
// gets the effect, so that a draw names nothing. A handle of none (an unknown name) makes every
// call that takes it fail. Handles stay valid for the effect's life.
enum class EffectParamHandle : std::int32_t { None = -1 };
enum class EffectTechniqueHandle : std::int32_t { None = -1 };

// One effect file's shaders: techniques of numbered passes, each pass a program and a blend,
// with named parameters (matrices, floats, vectors, textures) that every pass reads. Values stay
// set until changed; a texture parameter set to none samples opaque white. Each call answers
// false when it fails (unknown name, handle or pass, wrong kind of parameter, misuse of Begin and
// End); the caller traces the failure and goes on. The calls by name look the handle up first.
class GraphicsEffect {
public:
    GraphicsEffect() : serial_(++lastSerial_) {}
    virtual ~GraphicsEffect() = default;

    // Tells effects apart for the life of the program (an address may be reused, this never is).
    std::uint64_t serial() const { return serial_; }

    virtual EffectParamHandle GetParameter(const char* name) const = 0;
    virtual EffectTechniqueHandle GetTechnique(const char* name) const = 0;

    virtual bool SetTechnique(EffectTechniqueHandle technique) = 0;
    virtual bool SetTechnique(const char* name) { return SetTechnique(GetTechnique(name)); }
    // Starts drawing with the current technique; `*passes` receives its pass count (the highest
    // pass number + 1; numbers in between may be missing).
    virtual bool Begin(int* passes) = 0;
    // Installs pass n's program and blend for the draws that follow.
    virtual bool BeginPass(int pass) = 0;
    virtual bool EndPass() = 0;
    virtual bool End() = 0;

    virtual bool SetMatrix(EffectParamHandle parameter, const Matrix4& matrix) = 0;
    virtual bool SetFloat(EffectParamHandle parameter, float value) = 0;
    // Four floats.
    virtual bool SetVector(EffectParamHandle parameter, const float* value) = 0;
    // `count` floats into a parameter of exactly that many (e.g. two for a float pair).
    virtual bool SetFloatArray(EffectParamHandle parameter, const float* values, int count) = 0;
    virtual bool SetTexture(EffectParamHandle parameter, TextureId texture) = 0;

    virtual bool SetMatrix(const char* name, const Matrix4& matrix) { return SetMatrix(GetParameter(name), matrix); }
    virtual bool SetFloat(const char* name, float value) { return SetFloat(GetParameter(name), value); }
    virtual bool SetVector(const char* name, const float* value) { return SetVector(GetParameter(name), value); }
    virtual bool SetFloatArray(const char* name, const float* values, int count) {
        return SetFloatArray(GetParameter(name), values, count);
    }
    virtual bool SetTexture(const char* name, TextureId texture) { return SetTexture(GetParameter(name), texture); }

    // The device was lost or reset; the effect keeps everything it holds across both.
    virtual void OnLostDevice() = 0;
    virtual bool OnResetDevice() = 0;

private:
    inline static std::uint64_t lastSerial_ = 0;
    std::uint64_t serial_;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // True while the window and its device exist (device objects can be made and drawn).
    virtual bool IsReady() const = 0;

    // Clears the bound render target's colour to `argb` and/or the bound depth surface to
    // `depth` (0 near .. 1 far), inside the viewport.
    virtual void Clear(std::uint32_t flags, std::uint32_t argb, float depth) = 0;
    // Shows the frame drawn into the back buffer.
    virtual void Present() = 0;
    // The back buffer's size in pixels; 0 × 0 while there is no window.
    virtual BackBufferSize GetBackBufferSize() const = 0;
    // Copies the back buffer (as drawn so far this frame, before `Present`) into `pixels`:
    // width × height words, rows top-down, 0xFFRRGGBB (the back buffer keeps no alpha).
    // False, with `pixels` emptied, when there is no window.
    virtual bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) = 0;

    // ---- Textures (RGBA, 8 bits a channel) ----

    // A texture of the picture `argb` (width × height words, rows top-down), with the whole mip
    // chain down to 1 × 1 made from it by box filtering when `mipChain` is set.
    virtual TextureId CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain) = 0;
    // A texture of one level that can be drawn into through its surface; contents undefined.
    virtual TextureId CreateRenderTargetTexture(int width, int height) = 0;
    // Releases the texture and its surface; none is ignored.
    virtual void ReleaseTexture(TextureId texture) = 0;
    // Level 0's size; 0 × 0 for none or an unknown id.
    virtual TextureSize GetTextureSize(TextureId texture) const = 0;
    // Level 0 read back: width × height words 0xAARRGGBB, rows top-down. False when unknown.
    virtual bool ReadTexture(TextureId texture, std::vector<std::uint32_t>& argb) = 0;

    // ---- Surfaces: where drawing goes ----

    virtual SurfaceId GetBackBufferSurface() const = 0;
    virtual SurfaceId GetBackBufferDepthSurface() const = 0;
    // Level 0 of a render-target texture; none for any other texture.
    virtual SurfaceId GetTextureSurface(TextureId texture) const = 0;
    // A depth surface (24-bit depth, 8-bit stencil) that any colour surface up to its size may
    // draw with.
    virtual SurfaceId CreateDepthSurface(int width, int height) = 0;
    // Releases a depth surface made by `CreateDepthSurface`; others are ignored.
    virtual void ReleaseSurface(SurfaceId surface) = 0;

    // The colour surface drawing goes to. Setting one also sets the viewport to all of it
    // (as Direct3D does); false, with nothing changed, for none or an unknown surface.
    virtual SurfaceId GetRenderTarget() const = 0;
    virtual bool SetRenderTarget(SurfaceId surface) = 0;
    // The depth surface drawing tests and writes; none draws without depth.
    virtual SurfaceId GetDepthSurface() const = 0;
    virtual bool SetDepthSurface(SurfaceId surface) = 0;
    virtual Viewport GetViewport() const = 0;
    virtual void SetViewport(const Viewport& viewport) = 0;

    // ---- Render states (defaults after the window opens: depth test and writes on, cull
    // counter-clockwise, solid, fog off with colour 0) ----

    virtual void SetDepthTest(bool enable) = 0;
    virtual void SetDepthWrite(bool enable) = 0;
    virtual void SetCullMode(CullMode mode) = 0;
    virtual void SetFillMode(FillMode mode) = 0;
    // Fog is applied by the effect's programs from these two states and its own parameters.
    virtual void SetFogEnable(bool enable) = 0;
    virtual void SetFogColour(std::uint32_t argb) = 0;

    // ---- Effects ----

    // Reads an effect file (see graphics_effect_file.h) and builds its programs; null, with the
    // reason naming the file on the debug output, when it cannot. The device owns the effect,
    // which lasts until it is released or the window closes.
    virtual GraphicsEffect* CreateEffectFromFile(const char* path) = 0;
    virtual void ReleaseEffect(GraphicsEffect* effect) = 0;

    // ---- Drawing from the caller's memory, with the effect pass begun last ----

    virtual void SetVertexFormat(VertexFormat format) = 0;
    // `count` primitives of `vertices` in order (stride in bytes). False when nothing was drawn
    // (no pass begun, no target, a bad count).
    virtual bool DrawPrimitive(PrimitiveType type, int count, const void* vertices, int stride) = 0;
    // `count` primitives of 16-bit `indices` into `vertexCount` vertices.
    virtual bool DrawIndexedPrimitive(PrimitiveType type, int vertexCount, int count, const std::uint16_t* indices,
                                      const void* vertices, int stride) = 0;

    // Copies the colour surface `source` onto the bound render target texel for pixel and opaque
    // (alpha 1): what a draw of its picture over the whole target would show when that draw
    // neither filters, tints nor blends. False, with nothing done, where the device cannot (sizes
    // that differ, a viewport not over the whole target, the source bound as the target, an
    // unknown surface, a device that does not copy); the caller then draws the picture.
    virtual bool CopySurfaceOpaque(SurfaceId source) {
        (void)source;
        return false;
    }

    // ---- Geometry kept by the device: mesh vertices and their triangles' indices given once ----

    // Keeps `vertexCount` mesh vertices and `indexCount` 16-bit indices until released, checking
    // once, here, that every index names one of the vertices. None (reason on the debug output)
    // for a bad count or index, or when the device is not ready or has no room.
    virtual GeometryId CreateGeometry(const GfxMeshVertex* vertices, int vertexCount, const std::uint16_t* indices,
                                      int indexCount) = 0;
    // None and unknown ids are ignored.
    virtual void ReleaseGeometry(GeometryId geometry) = 0;
    // `count` primitives of the kept indices from `firstIndex` on, in the mesh vertex format, with
    // the effect pass begun last, as DrawIndexedPrimitive would draw them from memory. False when
    // nothing was drawn (unknown geometry, a range beyond its indices, no pass begun).
    virtual bool DrawGeometry(PrimitiveType type, GeometryId geometry, int firstIndex, int count) = 0;

    // ---- Fonts: one face (the system's Japanese Gothic) at a cell height in pixels ----

    // None when the face cannot be loaded or the height is not positive.
    virtual FontId CreateFont(int height) = 0;
    virtual void ReleaseFont(FontId font) = 0;
    // Draws `text` (a line break starts the next line) at the rectangle's top-left corner in the
    // colour, clipped to the rectangle unless TEXT_NOCLIP; with TEXT_CALCRECT nothing is drawn
    // and right and bottom become left + the widest line and top + the lines' height. Returns
    // the height of the text; 0 when nothing could be done (no font, no text).
    virtual int DrawText(FontId font, const wchar_t* text, TextRect* rect, std::uint32_t format,
                         std::uint32_t argb) = 0;
};
