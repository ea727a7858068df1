// The null backend's graphics device: a back buffer in memory the size of the null window, and
// textures and surfaces that exist as records (with pixels that uploads and clears fill, so
// read-back works as on a real device). Nothing is rasterised: each draw is kept as a record of
// its vertices, indices, target and effect pass for tests to inspect. Every call is logged, e.g.
// "Clear 3 ff000000 1", "CreateTexture 64x32 mips -> 1", "SetRenderTarget 3",
// "SetViewport 0 0 16 16 0 1", "SetDepthWrite 0", "DrawPrimitive trianglefan 2",
// "DrawText 1 30 noclip ffffffff \"テキスト\"" (fonts: font id, height), "CreateGeometry 4 6 -> 1",
// "DrawGeometry trianglelist 2" (a kept geometry's draw is recorded as the same draw from memory).
//
// Fonts have no face: a character below U+0100 advances half the cell height (rounded down),
// any other a whole cell; a line is one cell high.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/null/null_effect.h"
#include "platform/null/null_log.h"
#include "platform/null/null_window.h"

constexpr SurfaceId NULL_BACK_BUFFER_SURFACE{1};
constexpr SurfaceId NULL_BACK_BUFFER_DEPTH_SURFACE{2};

// One draw as the device received it.
struct NullDraw {
    PrimitiveType type = PrimitiveType::TriangleList;
    VertexFormat format = VertexFormat::Mesh;
    int count = 0;
    std::vector<GfxMeshVertex> meshVertices;      // VertexFormat::Mesh
    std::vector<GfxScreenVertex> screenVertices;  // VertexFormat::Screen
    std::vector<std::uint16_t> indices;           // empty for DrawPrimitive
    SurfaceId target = SurfaceId::None;
    SurfaceId depth = SurfaceId::None;
    std::string technique;  // of the effect whose pass was running; empty when none was
    int pass = -1;
    bool depthTest = true;
    bool depthWrite = true;
    CullMode cull = CullMode::CounterClockwise;
    FillMode fill = FillMode::Solid;
};

class NullGraphics : public GraphicsDevice {
public:
    NullGraphics(NullLog& log, const NullWindow& window) : log_(log), window_(window) {}

    bool IsReady() const override { return window_.IsOpen(); }
    void Clear(std::uint32_t flags, std::uint32_t argb, float depth) override;
    void Present() override;
    BackBufferSize GetBackBufferSize() const override { return {window_.width(), window_.height()}; }
    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;

    TextureId CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain) override;
    TextureId CreateRenderTargetTexture(int width, int height) override;
    void ReleaseTexture(TextureId texture) override;
    TextureSize GetTextureSize(TextureId texture) const override;
    bool ReadTexture(TextureId texture, std::vector<std::uint32_t>& argb) override;

    SurfaceId GetBackBufferSurface() const override { return NULL_BACK_BUFFER_SURFACE; }
    SurfaceId GetBackBufferDepthSurface() const override { return NULL_BACK_BUFFER_DEPTH_SURFACE; }
    SurfaceId GetTextureSurface(TextureId texture) const override;
    SurfaceId CreateDepthSurface(int width, int height) override;
    void ReleaseSurface(SurfaceId surface) override;
    SurfaceId GetRenderTarget() const override { return colour_; }
    bool SetRenderTarget(SurfaceId surface) override;
    SurfaceId GetDepthSurface() const override { return depth_; }
    bool SetDepthSurface(SurfaceId surface) override;
    Viewport GetViewport() const override;
    void SetViewport(const Viewport& viewport) override;

    void SetDepthTest(bool enable) override;
    void SetDepthWrite(bool enable) override;
    void SetCullMode(CullMode mode) override;
    void SetFillMode(FillMode mode) override;
    void SetFogEnable(bool enable) override;
    void SetFogColour(std::uint32_t argb) override;

    GraphicsEffect* CreateEffectFromFile(const char* path) override;
    void ReleaseEffect(GraphicsEffect* effect) override;

    void SetVertexFormat(VertexFormat format) override;
    bool DrawPrimitive(PrimitiveType type, int count, const void* vertices, int stride) override;
    bool DrawIndexedPrimitive(PrimitiveType type, int vertexCount, int count, const std::uint16_t* indices,
                              const void* vertices, int stride) override;

    GeometryId CreateGeometry(const GfxMeshVertex* vertices, int vertexCount, const std::uint16_t* indices,
                              int indexCount) override;
    void ReleaseGeometry(GeometryId geometry) override;
    bool DrawGeometry(PrimitiveType type, GeometryId geometry, int firstIndex, int count) override;

    FontId CreateFont(int height) override;
    void ReleaseFont(FontId font) override;
    int DrawText(FontId font, const wchar_t* text, TextRect* rect, std::uint32_t format, std::uint32_t argb) override;

    // ---- What tests read ----
    const std::vector<NullDraw>& draws() const { return draws_; }
    void ClearDraws() { draws_.clear(); }
    bool fogEnable() const { return fogEnable_; }
    std::uint32_t fogColour() const { return fogColour_; }
    int TextureCount() const { return static_cast<int>(textures_.size()); }
    int SurfaceCount() const { return static_cast<int>(surfaces_.size()); }
    int FontCount() const { return static_cast<int>(fonts_.size()); }
    int GeometryCount() const { return static_cast<int>(geometries_.size()); }

private:
    struct Texture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        SurfaceId surface = SurfaceId::None;
    };
    struct Geometry {
        std::vector<GfxMeshVertex> vertices;
        std::vector<std::uint16_t> indices;
    };
    struct Surface {
        TextureId texture = TextureId::None;  // none: a depth surface
        int width = 0;
        int height = 0;
    };

    // Matches the back buffer to the window's current size (new pixels are black).
    void FitBuffer();
    TextureId AddTexture(int width, int height, const std::uint32_t* argb, bool renderTarget);
    bool Draw(PrimitiveType type, int count, const void* vertices, int vertexCount, int stride,
              const std::uint16_t* indices, const char* call);

    NullLog& log_;
    const NullWindow& window_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;

    std::map<std::uint32_t, Texture> textures_;
    std::map<std::uint32_t, Surface> surfaces_;
    std::map<std::uint32_t, int> fonts_;  // id -> cell height
    std::map<std::uint32_t, Geometry> geometries_;
    std::vector<std::unique_ptr<NullEffect>> effects_;
    std::vector<NullDraw> draws_;
    std::uint32_t nextTexture_ = 1;
    std::uint32_t nextSurface_ = 3;
    std::uint32_t nextFont_ = 1;
    // Geometry ids count up across every null device of the program, so that an id of an earlier
    // device never names one of a later.
    inline static std::uint32_t nextGeometry_ = 1;

    SurfaceId colour_ = NULL_BACK_BUFFER_SURFACE;
    SurfaceId depth_ = NULL_BACK_BUFFER_DEPTH_SURFACE;
    Viewport viewport_;
    bool viewportSet_ = false;  // false: all of the back buffer, whatever its size
    bool depthTest_ = true;
    bool depthWrite_ = true;
    CullMode cull_ = CullMode::CounterClockwise;
    FillMode fill_ = FillMode::Solid;
    bool fogEnable_ = false;
    std::uint32_t fogColour_ = 0;
    VertexFormat format_ = VertexFormat::Mesh;
};
