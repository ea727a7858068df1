/*
 * Carries out the engine's device calls by recording Direct3D-style settings in members and
 * handing them to OpenGL through GlState only when a clear, draw, copy or read needs them. The
 * window's context callbacks set the lifetime: OnContextCreated builds each helper's objects and
 * resets the recorded states, and OnContextDestroying tears the helpers down in reverse order.
 * Until creation, IsReady stays false, so most entries do nothing. A clear of the back buffer is
 * stored in backClear_ and carried out by ClearBackBufferNow at the back buffer's next use.
 */
#include "platform/sdl/gl_device.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/debug_output.h"
#include "platform/sdl/gl_convention.h"

// Members are built in declaration order, so state_ and geometry_ exist before the helpers that
// are handed references to them; text_ is given geometry_, which is declared before it.
GlGraphicsDevice::GlGraphicsDevice(SdlWindow& window)
    : window_(window),
      state_(window.gl()),
      surfaces_(window.gl(), state_),
      geometry_(window.gl(), state_),
      text_(window.gl(), state_, geometry_),
      copy_(window.gl(), state_),
      effectContext_{window.gl(), state_, surfaces_} {
    // From here on the window calls this object's context callbacks; the destructor unregisters it
    // so that no callback reaches a destroyed device.
    window_.SetContextListener(this);
}

GlGraphicsDevice::~GlGraphicsDevice() { window_.SetContextListener(nullptr); }

void GlGraphicsDevice::OnContextCreated() {
    // Any bindings the cache remembers belong to an earlier context, so they are dropped before
    // the helpers start binding objects.
    state_.Forget();
    surfaces_.OnContextCreated();
    geometry_.OnContextCreated();
    text_.OnContextCreated();
    copy_.OnContextCreated();
    ResetTargets();
    // The recorded states go back to the values of the member initialisers.
    depthTest_ = true;
    depthWrite_ = true;
    cull_ = CullMode::CounterClockwise;
    fill_ = FillMode::Solid;
    fogEnable_ = false;
    fogColour_ = 0;
    format_ = VertexFormat::Mesh;
    // Only from here does IsReady report true, and only while the window has a handle.
    ready_ = true;
}

void GlGraphicsDevice::OnBackBufferChanged() {
    // Settling first hands held draws to the old buffer before its binding is forgotten.
    state_.Settle();
    // The window bound its new buffer behind the device's back.
    state_.Forget();
    surfaces_.OnBackBufferChanged();
    backClear_ = BackBufferClear{};  // the new buffer was never drawn
    ResetTargets();
}

void GlGraphicsDevice::OnContextDestroying() {
    state_.Settle();
    // The fence of the last present belongs to this context and is deleted before the context
    // goes.
    if (lastFrame_ != nullptr) window_.gl().DeleteSync(lastFrame_);
    lastFrame_ = nullptr;
    backClear_ = BackBufferClear{};
    // Cleared before effects_ is emptied, so the context keeps no pointer into a destroyed effect.
    effectContext_.activeProgram = nullptr;
    effects_.clear();
    // Helpers are torn down in the reverse of their creation order.
    copy_.OnContextDestroying();
    text_.OnContextDestroying();
    geometry_.OnContextDestroying();
    surfaces_.OnContextDestroying();
    // Dropped once more, so that a later context starts with no remembered bindings.
    state_.Forget();
    ready_ = false;
}

void GlGraphicsDevice::ResetTargets() {
    colour_ = GL_BACK_BUFFER_SURFACE;
    depth_ = GL_BACK_BUFFER_DEPTH_SURFACE;
    // The viewport covers the whole back buffer, with depth 0..1.
    viewport_ = Viewport{0, 0, window_.backBuffer().width(), window_.backBuffer().height(), 0.0f, 1.0f};
}

// Both are needed: a context torn down while the window stays leaves ready_ false.
bool GlGraphicsDevice::IsReady() const { return ready_ && window_.handle() != nullptr; }

void GlGraphicsDevice::ClearBackBufferNow() {
    // pending is cleared before the bind, so a failed bind drops the clear rather than retrying it
    // at every use.
    if (!backClear_.pending) return;
    backClear_.pending = false;
    // Binds the depth surface recorded when the clear was asked for, not the current depth_, so
    // the clear lands on the surfaces it named.
    const GlTarget target = surfaces_.Bind(GL_BACK_BUFFER_SURFACE, backClear_.depth, window_.backBuffer());
    if (!target.ok) return;
    state_.Clear(backClear_.rect, backClear_.whole, backClear_.flags, backClear_.argb, backClear_.depthValue);
    TraceGlErrors(window_.gl(), "glClear");
}

GlTarget GlGraphicsDevice::BindTarget() {
    if (!IsReady()) return GlTarget{};
    // A waiting clear that includes depth must also run before another target draws with that same
    // depth surface. For example, clear the back buffer with depth D, then draw into a texture
    // that still uses D: the clear runs first.
    const bool sharesDepth = (backClear_.flags & CLEAR_ZBUFFER) != 0 && depth_ == backClear_.depth;
    if (backClear_.pending && (colour_ == GL_BACK_BUFFER_SURFACE || sharesDepth)) ClearBackBufferNow();
    const GlTarget target = surfaces_.Bind(colour_, depth_, window_.backBuffer());
    if (!target.ok) return target;
    // The viewport is converted for each target: on the back buffer y is measured from the bottom,
    // while on textures it is unchanged.
    const GlRect rect =
        GlRectOnSurface(viewport_.x, viewport_.y, viewport_.width, viewport_.height, target.height, target.flipped);
    state_.Viewport(rect, viewport_.minZ, viewport_.maxZ);
    return target;
}

void GlGraphicsDevice::Clear(std::uint32_t flags, std::uint32_t argb, float depth) {
    const GlTarget target = BindTarget();
    if (!target.ok) return;
    // With no depth surface bound, the depth bit is removed from the request.
    if (depth_ == SurfaceId::None) flags &= ~CLEAR_ZBUFFER;
    const GlRect rect =
        GlRectOnSurface(viewport_.x, viewport_.y, viewport_.width, viewport_.height, target.height, target.flipped);
    // whole is true only when the viewport covers every pixel of the target. On an 800x600 target,
    // viewport 0,0,800,600 is whole and 0,0,400,600 is not.
    const bool whole = viewport_.x <= 0 && viewport_.y <= 0 && viewport_.x + viewport_.width >= target.width &&
                       viewport_.y + viewport_.height >= target.height;
    // For the back buffer the request is only stored. BindTarget above has already carried out any
    // earlier waiting clear, so at most one clear waits at a time.
    if (colour_ == GL_BACK_BUFFER_SURFACE) {
        // Done with the back buffer's next use, in the same batch of the driver's work.
        backClear_ = BackBufferClear{true, depth_, rect, whole, flags, argb, depth};
        return;
    }
    state_.Clear(rect, whole, flags, argb, depth);
    TraceGlErrors(window_.gl(), "glClear");
}

void GlGraphicsDevice::Present() {
    // Held draws, and then the waiting clear, reach the back buffer before the window presents it.
    state_.Settle();
    ClearBackBufferNow();
    window_.Present();
    // The copy to the window bound other framebuffers and viewports.
    state_.Forget();
    WaitForFrameBefore();
}

void GlGraphicsDevice::WaitForFrameBefore() {
    // Without this the driver queues the work of frame after frame while its rasteriser falls
    // behind, and the game's next draws stop inside the frame to wait for that queued work. The
    // game holds the fence it waits on here, once a frame, at the present.
    const GlFunctions& gl = window_.gl();
    const GLsync frameBefore = lastFrame_;
    // The new fence marks the end of this frame's work, and the wait below is on the previous
    // frame's fence.
    lastFrame_ = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (frameBefore != nullptr) {
        // Waits in one-second slices until the fence signals. Only GL_TIMEOUT_EXPIRED loops, so a
        // failed wait also ends the loop. The flush bit makes sure the fence itself is submitted
        // to the driver.
        constexpr GLuint64 SECOND_NS = 1000000000;
        while (gl.ClientWaitSync(frameBefore, GL_SYNC_FLUSH_COMMANDS_BIT, SECOND_NS) == GL_TIMEOUT_EXPIRED) {
        }
        gl.DeleteSync(frameBefore);
    } else if (lastFrame_ == nullptr) {
        gl.Finish();  // no fence to wait on next time either: everything queued is drawn now
    }
    // Once the frame before is done, the geometry helper may reuse the stream space that frame
    // used.
    geometry_.OnFrameDrawn();
}

BackBufferSize GlGraphicsDevice::GetBackBufferSize() const {
    if (window_.handle() == nullptr) return {};
    return {window_.backBuffer().width(), window_.backBuffer().height()};
}

bool GlGraphicsDevice::ReadBackBuffer(std::vector<std::uint32_t>& pixels) {
    pixels.clear();
    const BackBufferSize size = GetBackBufferSize();
    if (window_.handle() == nullptr || size.width <= 0 || size.height <= 0) return false;
    state_.Settle();
    ClearBackBufferNow();
    const GlFunctions& gl = window_.gl();
    const std::size_t width = static_cast<std::size_t>(size.width);
    const std::size_t height = static_cast<std::size_t>(size.height);
    // rgba_ keeps its capacity between calls, so repeated read-backs of the same size do not
    // reallocate.
    rgba_.resize(width * height * 4);
    // Read the back buffer whatever target drawing has bound, and leave that binding alone.
    GLint reading = 0;
    gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, window_.backBuffer().framebuffer());
    // Alignment 1 packs the rows at exactly width * 4 bytes, as the loop below indexes them.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    if (!TraceGlErrors(gl, "glReadPixels")) return false;
    // The back buffer keeps OpenGL's bottom-up rows; the layer's run top-down.
    pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        // Row y of the result comes from read row height - 1 - y. With height 600, y = 0 reads row
        // 599, which is the top of the window.
        const std::uint8_t* row = rgba_.data() + (height - 1 - y) * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * 4;
            // RGBA bytes are packed as ARGB with alpha forced opaque: bytes 10, 20, 30, 40 give
            // 0xff0a141e.
            pixels[y * width + x] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    return true;
}

TextureId GlGraphicsDevice::CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain) {
    // Settle runs before the readiness check, so held draws reach OpenGL even when nothing is
    // created.
    state_.Settle();
    return IsReady() ? surfaces_.CreateTexture(width, height, argb, mipChain) : TextureId::None;
}

TextureId GlGraphicsDevice::CreateRenderTargetTexture(int width, int height) {
    state_.Settle();
    return IsReady() ? surfaces_.CreateRenderTarget(width, height) : TextureId::None;
}

void GlGraphicsDevice::ReleaseTexture(TextureId texture) {
    state_.Settle();
    if (IsReady()) surfaces_.ReleaseTexture(texture);
}

TextureSize GlGraphicsDevice::GetTextureSize(TextureId texture) const { return surfaces_.GetSize(texture); }

bool GlGraphicsDevice::ReadTexture(TextureId texture, std::vector<std::uint32_t>& argb) {
    if (!IsReady()) {
        argb.clear();
        return false;
    }
    state_.Settle();
    return surfaces_.Read(texture, argb);
}

SurfaceId GlGraphicsDevice::GetTextureSurface(TextureId texture) const { return surfaces_.GetSurface(texture); }

SurfaceId GlGraphicsDevice::CreateDepthSurface(int width, int height) {
    state_.Settle();
    return IsReady() ? surfaces_.CreateDepth(width, height) : SurfaceId::None;
}

void GlGraphicsDevice::ReleaseSurface(SurfaceId surface) {
    if (!IsReady()) return;
    state_.Settle();
    // Releasing the bound depth surface also unbinds it; the back buffer's depth surface is never
    // unbound this way.
    if (surface == depth_ && surfaces_.IsDepth(surface) && surface != GL_BACK_BUFFER_DEPTH_SURFACE)
        depth_ = SurfaceId::None;
    surfaces_.ReleaseDepth(surface);
}

SurfaceId GlGraphicsDevice::GetRenderTarget() const { return colour_; }

bool GlGraphicsDevice::SetRenderTarget(SurfaceId surface) {
    // The surface must be a colour surface. On success the viewport is reset to cover all of it.
    if (!IsReady() || !surfaces_.IsColour(surface)) return false;
    const TextureSize size = surfaces_.GetColourSize(surface, window_.backBuffer());
    colour_ = surface;
    viewport_ = Viewport{0, 0, size.width, size.height, 0.0f, 1.0f};
    return true;
}

SurfaceId GlGraphicsDevice::GetDepthSurface() const { return depth_; }

bool GlGraphicsDevice::SetDepthSurface(SurfaceId surface) {
    // SurfaceId::None is accepted and unbinds depth; any other id must name a depth surface.
    if (!IsReady() || (surface != SurfaceId::None && !surfaces_.IsDepth(surface))) return false;
    depth_ = surface;
    return true;
}

Viewport GlGraphicsDevice::GetViewport() const { return viewport_; }

// Only stored; it reaches OpenGL in BindTarget at the next clear or draw.
void GlGraphicsDevice::SetViewport(const Viewport& viewport) { viewport_ = viewport; }

GraphicsEffect* GlGraphicsDevice::CreateEffectFromFile(const char* path) {
    if (!IsReady() || path == nullptr) return nullptr;
    state_.Settle();
    auto effect = std::make_unique<GlEffect>(effectContext_);
    // On a failed load the unique_ptr destroys the effect, and null is returned.
    if (!effect->Load(path)) return nullptr;
    effects_.push_back(std::move(effect));
    // The vector owns each effect, so the returned pointer stays valid until ReleaseEffect or
    // context teardown.
    return effects_.back().get();
}

void GlGraphicsDevice::ReleaseEffect(GraphicsEffect* effect) {
    state_.Settle();
    // A pointer the device does not own, null included, removes nothing.
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [effect](const std::unique_ptr<GlEffect>& e) { return e.get() == effect; }),
                   effects_.end());
}

bool GlGraphicsDevice::PrepareDraw(const GlProgram& program, bool points) {
    target_ = BindTarget();
    if (!target_.ok) return false;
    state_.Program(program.name);
    DrawValues values;
    // Textures get -1 so that their top row lands in row 0; the back buffer gets 1.
    values.flipY = target_.flipped ? -1.0f : 1.0f;
    // The viewport is passed from the top, as vm_ClipFromScreen expects, not as the converted
    // OpenGL rectangle.
    values.viewport[0] = static_cast<float>(viewport_.x);
    values.viewport[1] = static_cast<float>(viewport_.y);
    values.viewport[2] = static_cast<float>(viewport_.width);
    values.viewport[3] = static_cast<float>(viewport_.height);
    values.pointOffset[0] = values.pointOffset[1] = points ? 0.5f : 0.0f;
    values.fogEnable = fogEnable_ ? 1 : 0;
    ArgbToRgba(fogColour_, values.fogColour);
    // While draws are held back nothing has changed since the last draw, the program included:
    // the program holds the values it was last given.
    const bool same = std::memcmp(&values, &drawValues_, sizeof values) == 0;
    // The draw joins the held quads without touching OpenGL only while quads are held and nothing
    // has changed. Otherwise held draws are settled and the uniforms are written to this program.
    if (geometry_.holding() && same) return true;
    state_.Settle();
    drawValues_ = values;
    const GlFunctions& gl = window_.gl();
    // A location of -1 means the program does not use that uniform.
    if (program.flipY >= 0) gl.Uniform1f(program.flipY, values.flipY);
    if (program.viewport >= 0) gl.Uniform4fv(program.viewport, 1, values.viewport);
    if (program.pointOffset >= 0) gl.Uniform2fv(program.pointOffset, 1, values.pointOffset);
    if (program.fogEnable >= 0) gl.Uniform1i(program.fogEnable, values.fogEnable);
    if (program.fogColour >= 0) gl.Uniform4fv(program.fogColour, 1, values.fogColour);
    return true;
}

bool GlGraphicsDevice::PrepareEffectDraw(PrimitiveType type) {
    const GlProgram* program = effectContext_.activeProgram;
    if (!IsReady() || program == nullptr) {
        DebugOutput("OpenGL: a draw without an effect pass begun was skipped\n");
        return false;
    }
    if (!PrepareDraw(*program, type == PrimitiveType::PointList)) return false;
    state_.Depth(depthTest_, depthWrite_);
    // The front winding depends on the target, so a cull mode hides the same on-screen triangles
    // on textures and on the back buffer.
    state_.Raster(GlCullFace(cull_), GlFrontFace(target_.flipped), fill_ == FillMode::Wireframe);
    state_.Blend(effectContext_.activeBlend);
    return true;
}

bool GlGraphicsDevice::DrawWithEffect(PrimitiveType type, int count, const void* vertices, int vertexCount, int stride,
                                      const std::uint16_t* indices) {
    if (!PrepareEffectDraw(type)) return false;
    return geometry_.Draw(format_, type, count, vertices, vertexCount, stride, indices);
}

bool GlGraphicsDevice::CopySurfaceOpaque(SurfaceId source) {
    // A copy of the bound target onto itself is refused.
    if (!IsReady() || source == colour_ || !surfaces_.IsColour(source)) return false;
    state_.Settle();
    const TextureSize from = surfaces_.GetColourSize(source, window_.backBuffer());
    const GLuint reading = surfaces_.ReadFramebuffer(source, window_.backBuffer());
    if (reading == 0) return false;
    const GlTarget to = BindTarget();
    // The copy is texel for texel, so the sizes must match exactly and the viewport must span the
    // whole target.
    if (!to.ok || from.width != to.width || from.height != to.height) return false;
    if (viewport_.x != 0 || viewport_.y != 0 || viewport_.width != to.width || viewport_.height != to.height)
        return false;
    // Render targets keep their top row first and the back buffer its bottom row: a copy between
    // the two turns the rows over.
    const bool sourceFlipped = source != GL_BACK_BUFFER_SURFACE;
    const GLuint texture = surfaces_.ColourTexture(source);
    // A render target is drawn through the copy's triangle. Its rows are turned exactly when one
    // side is the back buffer and the other a texture.
    if (texture != 0) return copy_.Draw(texture, from.height, sourceFlipped != to.flipped);
    // The back buffer is no texture: it is blitted, and its alpha made opaque.
    const GLint y0 = sourceFlipped == to.flipped ? 0 : to.height;
    const GLint y1 = sourceFlipped == to.flipped ? to.height : 0;
    const GlFunctions& gl = window_.gl();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, reading);
    gl.BlitFramebuffer(0, 0, from.width, from.height, 0, y0, to.width, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The read binding returns to the framebuffer that the state cache has bound.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, state_.BoundFramebuffer());
    // A drawn picture's alpha is 1 wherever it lands.
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return TraceGlErrors(gl, "glBlitFramebuffer");
}

GeometryId GlGraphicsDevice::CreateGeometry(const GfxMeshVertex* vertices, int vertexCount,
                                            const std::uint16_t* indices, int indexCount) {
    if (!IsReady()) return GeometryId::None;
    state_.Settle();
    return geometry_.Keep(vertices, vertexCount, indices, indexCount);
}

void GlGraphicsDevice::ReleaseGeometry(GeometryId geometry) {
    if (IsReady()) geometry_.Release(geometry);
}

bool GlGraphicsDevice::DrawGeometry(PrimitiveType type, GeometryId geometry, int firstIndex, int count) {
    if (!PrepareEffectDraw(type)) return false;
    return geometry_.DrawKept(type, geometry, firstIndex, count);
}

bool GlGraphicsDevice::DrawPrimitive(PrimitiveType type, int count, const void* vertices, int stride) {
    // The vertex count is derived from the primitive type and the primitive count.
    return DrawWithEffect(type, count, vertices, PrimitiveVertexCount(type, count), stride, nullptr);
}

bool GlGraphicsDevice::DrawIndexedPrimitive(PrimitiveType type, int vertexCount, int count,
                                            const std::uint16_t* indices, const void* vertices, int stride) {
    // An indexed draw without indices is refused rather than drawn unindexed.
    if (indices == nullptr) return false;
    return DrawWithEffect(type, count, vertices, vertexCount, stride, indices);
}

FontId GlGraphicsDevice::CreateFont(int height) {
    if (!IsReady()) return FontId::None;
    state_.Settle();
    return text_.CreateFont(height);
}

void GlGraphicsDevice::ReleaseFont(FontId font) {
    state_.Settle();
    text_.ReleaseFont(font);
}

int GlGraphicsDevice::DrawText(FontId font, const wchar_t* text, TextRect* rect, std::uint32_t format,
                               std::uint32_t argb) {
    if (!IsReady()) return 0;
    state_.Settle();  // the text's picture is written into a texture that held draws may read
    // The device passes itself as the draw set-up, so text draws get their program values through
    // PrepareDraw.
    return text_.Draw(font, text, rect, format, argb, *this);
}
