// The graphics device on OpenGL 3.3 core: draws into the SDL window's back buffer and into
// render-target textures, through effects of the program's own format (gl_effect.h), with text
// from FreeType (gl_text.h). The conventions that differ from Direct3D are met in
// gl_convention.h; every OpenGL state change goes through gl_state.h.
//
// Direct3D's render states and bindings are kept here as the engine set them and given to OpenGL
// just before each clear or draw. A clear of the back buffer waits for the back buffer's next
// use (a draw into it or with its depth, a read-back, the present), so that the driver does it in
// one batch with that drawing rather than in a batch of its own while other targets are drawn. A new back buffer (a switch of full screen) resets them as
// Direct3D's reset does: drawing goes to the back buffer with a viewport over all of it.
//
// Each present waits for the driver to finish the frame presented before it: the driver never has
// more than two frames of work queued, and the game, not the driver, holds what it waits on. It is
// the frame's only wait: the stream rings then know which of their space is free again, and the
// copy of a render target onto the back buffer is a draw (gl_copy.h), not a read-back.
//
// Screen quads drawn one after another with nothing changed in between are merged into one draw
// call (gl_geometry.h): every entry here that reaches OpenGL other than by a draw gives it the
// held quads first, and the values each draw gives its program are given again only when they
// change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/gl_context_listener.h"
#include "platform/sdl/gl_copy.h"
#include "platform/sdl/gl_effect.h"
#include "platform/sdl/gl_geometry.h"
#include "platform/sdl/gl_state.h"
#include "platform/sdl/gl_surfaces.h"
#include "platform/sdl/gl_text.h"
#include "platform/sdl/sdl_window.h"

class GlGraphicsDevice : public GraphicsDevice, private GlContextListener, private GlDrawSetup {
public:
    explicit GlGraphicsDevice(SdlWindow& window);
    ~GlGraphicsDevice() override;
    GlGraphicsDevice(const GlGraphicsDevice&) = delete;
    GlGraphicsDevice& operator=(const GlGraphicsDevice&) = delete;

    bool IsReady() const override;
    void Clear(std::uint32_t flags, std::uint32_t argb, float depth) override;
    void Present() override;
    BackBufferSize GetBackBufferSize() const override;
    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;

    TextureId CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain) override;
    TextureId CreateRenderTargetTexture(int width, int height) override;
    void ReleaseTexture(TextureId texture) override;
    TextureSize GetTextureSize(TextureId texture) const override;
    bool ReadTexture(TextureId texture, std::vector<std::uint32_t>& argb) override;

    SurfaceId GetBackBufferSurface() const override { return GL_BACK_BUFFER_SURFACE; }
    SurfaceId GetBackBufferDepthSurface() const override { return GL_BACK_BUFFER_DEPTH_SURFACE; }
    SurfaceId GetTextureSurface(TextureId texture) const override;
    SurfaceId CreateDepthSurface(int width, int height) override;
    void ReleaseSurface(SurfaceId surface) override;
    SurfaceId GetRenderTarget() const override;
    bool SetRenderTarget(SurfaceId surface) override;
    SurfaceId GetDepthSurface() const override;
    bool SetDepthSurface(SurfaceId surface) override;
    Viewport GetViewport() const override;
    void SetViewport(const Viewport& viewport) override;

    void SetDepthTest(bool enable) override { depthTest_ = enable; }
    void SetDepthWrite(bool enable) override { depthWrite_ = enable; }
    void SetCullMode(CullMode mode) override { cull_ = mode; }
    void SetFillMode(FillMode mode) override { fill_ = mode; }
    void SetFogEnable(bool enable) override { fogEnable_ = enable; }
    void SetFogColour(std::uint32_t argb) override { fogColour_ = argb; }

    GraphicsEffect* CreateEffectFromFile(const char* path) override;
    void ReleaseEffect(GraphicsEffect* effect) override;

    void SetVertexFormat(VertexFormat format) override { format_ = format; }
    bool DrawPrimitive(PrimitiveType type, int count, const void* vertices, int stride) override;
    bool DrawIndexedPrimitive(PrimitiveType type, int vertexCount, int count, const std::uint16_t* indices,
                              const void* vertices, int stride) override;

    bool CopySurfaceOpaque(SurfaceId source) override;

    GeometryId CreateGeometry(const GfxMeshVertex* vertices, int vertexCount, const std::uint16_t* indices,
                              int indexCount) override;
    void ReleaseGeometry(GeometryId geometry) override;
    bool DrawGeometry(PrimitiveType type, GeometryId geometry, int firstIndex, int count) override;

    FontId CreateFont(int height) override;
    void ReleaseFont(FontId font) override;
    int DrawText(FontId font, const wchar_t* text, TextRect* rect, std::uint32_t format, std::uint32_t argb) override;

    // For tests: framebuffers made for render-target pairs, and times a stream ring started again.
    int framebuffersMade() const { return surfaces_.framebuffersMade(); }
    int streamWraps() const { return geometry_.wraps(); }
    // Times a stream ring had to wait for queued draws, and whether the rings are mapped for good.
    int streamWaits() const { return geometry_.waits(); }
    bool streamPersistent() const { return geometry_.persistent(); }
    // Bytes taken in the vertex and the index ring so far.
    std::uint64_t streamVertexBytes() const { return geometry_.vertexBytes(); }
    std::uint64_t streamIndexBytes() const { return geometry_.indexBytes(); }
    int geometriesKept() const { return geometry_.kept(); }
    // Draw calls given to OpenGL so far.
    long drawCalls() const { return geometry_.drawCalls(); }
    // Pictures of text lines uploaded (a line drawn as before uploads none).
    std::uint64_t textUploads() const { return text_.uploads(); }

private:
    void OnContextCreated() override;
    void OnBackBufferChanged() override;
    void OnContextDestroying() override;
    bool PrepareDraw(const GlProgram& program, bool points) override;

    // Drawing to the back buffer with a viewport over all of it (after the window made it).
    void ResetTargets();
    // Carries out the back buffer's waiting clear, if any.
    void ClearBackBufferNow();
    // After a present: waits until the driver has finished the frame before it, so that at most
    // one presented frame is still being drawn while the next is built.
    void WaitForFrameBefore();
    GlTarget BindTarget();
    bool DrawWithEffect(PrimitiveType type, int count, const void* vertices, int vertexCount, int stride,
                        const std::uint16_t* indices);
    // The effect's program, the target and the render states for a draw; false when it cannot be.
    bool PrepareEffectDraw(PrimitiveType type);

    SdlWindow& window_;
    GlState state_;
    GlSurfaces surfaces_;
    GlGeometry geometry_;
    GlText text_;
    GlCopy copy_;
    GlEffectContext effectContext_;
    std::vector<std::unique_ptr<GlEffect>> effects_;
    bool ready_ = false;
    std::vector<std::uint8_t> rgba_;  // read-back staging, kept between calls

    // As the engine set them.
    SurfaceId colour_ = GL_BACK_BUFFER_SURFACE;
    SurfaceId depth_ = GL_BACK_BUFFER_DEPTH_SURFACE;
    Viewport viewport_;
    bool depthTest_ = true;
    bool depthWrite_ = true;
    CullMode cull_ = CullMode::CounterClockwise;
    FillMode fill_ = FillMode::Solid;
    bool fogEnable_ = false;
    std::uint32_t fogColour_ = 0;
    VertexFormat format_ = VertexFormat::Mesh;
    GlTarget target_;  // the target of the last prepared draw
    // The values a draw gives its program, as last given.
    struct DrawValues {
        float flipY = 0.0f;
        float viewport[4] = {};
        float pointOffset[2] = {};
        int fogEnable = 0;
        float fogColour[4] = {};
    };
    DrawValues drawValues_;
    GLsync lastFrame_ = nullptr;  // done when the driver has drawn the last presented frame

    // The back buffer's clear, waiting for its next use.
    struct BackBufferClear {
        bool pending = false;
        SurfaceId depth = SurfaceId::None;  // the depth surface bound with it
        GlRect rect;
        bool whole = true;
        std::uint32_t flags = 0;
        std::uint32_t argb = 0;
        float depthValue = 1.0f;
    };
    BackBufferClear backClear_;
};
