/*
 * Keeps the null device's resources as records in maps keyed by counting ids, stores what state
 * setters set so that draws can copy it, and logs the arguments of calls that create, release, set
 * or draw. Calls that create a resource hold a NullStoring while they run and fail while the
 * window is closed. Draw is the single path behind DrawPrimitive, DrawIndexedPrimitive and
 * DrawGeometry: it checks the arguments, requires some effect to be inside a pass, and keeps a
 * NullDraw only while the log records. The back buffer follows the window's size through
 * FitBuffer, which Clear and ReadBackBuffer call before they touch pixels.
 */
#include "platform/null/null_graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/text_extent.h"

namespace {

// Ids are logged as plain decimal numbers, so None shows as whatever number it holds.
std::string Id(std::uint32_t id) { return std::to_string(id); }

const char* TypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList:
            return "pointlist";
        case PrimitiveType::LineList:
            return "linelist";
        case PrimitiveType::TriangleList:
            return "trianglelist";
        case PrimitiveType::TriangleFan:
            return "trianglefan";
    }
    // Reached only for a value outside the four named kinds; the log then gets an empty type name.
    return "";
}

// Eight lowercase hex digits, zero-padded, e.g. 0xff00 logs as 0000ff00.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// UTF-8 of a wide text, for the log.
std::string Utf8(const wchar_t* text) {
    // Each wchar_t is encoded as one code point: one byte below 0x80, two below 0x800, three below
    // 0x10000, four above; e.g. U+30C6 gives e3 83 86. Null text gives an empty string.
    std::string out;
    for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c) {
        const std::uint32_t u = static_cast<std::uint32_t>(*c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xc0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3f));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xe0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (u & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | ((u >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (u & 0x3f));
        }
    }
    return out;
}

}  // namespace

void NullGraphics::Clear(std::uint32_t flags, std::uint32_t argb, float depth) {
    char text[64];
    std::snprintf(text, sizeof text, "Clear %u %08x %g", static_cast<unsigned>(flags), static_cast<unsigned>(argb),
                  static_cast<double>(depth));
    // Logged before any check, so a clear that changes no pixels still shows: a closed window, no
    // target flag, a released target or a viewport off the target.
    NULL_LOG(log_, text);
    // Only the colour part touches pixels; there are no depth pixels, so depth and other flags are
    // only logged.
    if (!window_.IsOpen() || (flags & CLEAR_TARGET) == 0) return;
    const Viewport vp = GetViewport();
    std::vector<std::uint32_t>* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::uint32_t value = argb;
    if (colour_ == NULL_BACK_BUFFER_SURFACE) {
        // The buffer is fitted first, so a window resized since the last frame is cleared at its
        // new size.
        FitBuffer();
        pixels = &pixels_;
        width = width_;
        height = height_;
        value = argb | 0xff000000u;  // the back buffer keeps no alpha
    } else {
        // SetRenderTarget accepts only the back buffer or a texture's surface, but ReleaseTexture
        // may have erased that surface since, which ends the clear here.
        const auto surface = surfaces_.find(static_cast<std::uint32_t>(colour_));
        if (surface == surfaces_.end()) return;
        // A surface's texture exists whenever the surface does, since ReleaseTexture erases both
        // together.
        Texture& texture = textures_[static_cast<std::uint32_t>(surface->second.texture)];
        pixels = &texture.pixels;
        width = texture.width;
        height = texture.height;
    }
    // The viewport is clipped to the target, e.g. x -10 and width 30 on a 16-wide target clears
    // columns 0 to 15.
    const int x0 = std::max(vp.x, 0);
    const int x1 = std::min(vp.x + vp.width, width);
    if (x1 <= x0) return;
    const int y0 = std::max(vp.y, 0);
    const int y1 = std::min(vp.y + vp.height, height);
    if (y1 <= y0) return;
    // The first row is filled, the others copied from it: clearing runs every frame of every test.
    std::uint32_t* first = pixels->data() + static_cast<std::ptrdiff_t>(y0) * width + x0;
    std::fill_n(first, x1 - x0, value);
    const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(pixels->data() + static_cast<std::ptrdiff_t>(y) * width + x0, first, rowBytes);
}

void NullGraphics::Present() { NULL_LOG(log_, "Present"); }

bool NullGraphics::ReadBackBuffer(std::vector<std::uint32_t>& pixels) {
    // Cleared first, so a closed window leaves the output empty as well as returning false.
    pixels.clear();
    if (!window_.IsOpen()) return false;
    FitBuffer();
    pixels = pixels_;
    return true;
}

void NullGraphics::FitBuffer() {
    // Reallocates only when the size changes, and then resets every pixel to opaque black, losing
    // what was drawn before.
    if (width_ == window_.width() && height_ == window_.height()) return;
    width_ = window_.width();
    height_ = window_.height();
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xff000000u);
}

TextureId NullGraphics::AddTexture(int width, int height, const std::uint32_t* argb, bool renderTarget) {
    const NullStoring storing;
    // Each side must lie in 1 to 16384; a failed texture gets no id and uses up none.
    if (!IsReady() || width <= 0 || height <= 0 || width > 16384 || height > 16384) return TextureId::None;
    Texture texture;
    texture.width = width;
    texture.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // argb must hold width times height pixels; without it the pixels start as zeros, transparent
    // black.
    if (argb != nullptr)
        texture.pixels.assign(argb, argb + size);
    else
        texture.pixels.assign(size, 0);
    // Texture ids start at 1 and are never reused, even after a release.
    const std::uint32_t id = nextTexture_++;
    if (renderTarget) {
        // Render-target and depth surfaces share this counter, which starts at 3, past the two
        // back-buffer surface ids.
        const std::uint32_t surface = nextSurface_++;
        surfaces_[surface] = Surface{static_cast<TextureId>(id), width, height};
        texture.surface = static_cast<SurfaceId>(surface);
    }
    textures_[id] = std::move(texture);
    return static_cast<TextureId>(id);
}

TextureId NullGraphics::CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain) {
    // Without pixels no texture is made, yet the call is logged with the None id; mipChain only
    // changes the log entry.
    const TextureId id = argb != nullptr ? AddTexture(width, height, argb, false) : TextureId::None;
    NULL_LOG(log_, "CreateTexture " + std::to_string(width) + "x" + std::to_string(height) + (mipChain ? " mips" : "") +
             " -> " + Id(static_cast<std::uint32_t>(id)));
    return id;
}

TextureId NullGraphics::CreateRenderTargetTexture(int width, int height) {
    const TextureId id = AddTexture(width, height, nullptr, true);
    NULL_LOG(log_, "CreateRenderTargetTexture " + std::to_string(width) + "x" + std::to_string(height) + " -> " +
             Id(static_cast<std::uint32_t>(id)));
    return id;
}

void NullGraphics::ReleaseTexture(TextureId texture) {
    NULL_LOG(log_, "ReleaseTexture " + Id(static_cast<std::uint32_t>(texture)));
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    if (it == textures_.end()) return;
    // The texture's surface goes with it, so a surface never outlives its texture.
    if (it->second.surface != SurfaceId::None) surfaces_.erase(static_cast<std::uint32_t>(it->second.surface));
    textures_.erase(it);
}

TextureSize NullGraphics::GetTextureSize(TextureId texture) const {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    // An unknown texture gives a default TextureSize.
    return it == textures_.end() ? TextureSize{} : TextureSize{it->second.width, it->second.height};
}

bool NullGraphics::ReadTexture(TextureId texture, std::vector<std::uint32_t>& argb) {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    if (it == textures_.end()) {
        argb.clear();
        return false;
    }
    argb = it->second.pixels;
    return true;
}

SurfaceId NullGraphics::GetTextureSurface(TextureId texture) const {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    return it == textures_.end() ? SurfaceId::None : it->second.surface;
}

SurfaceId NullGraphics::CreateDepthSurface(int width, int height) {
    const NullStoring storing;
    SurfaceId id = SurfaceId::None;
    if (IsReady() && width > 0 && height > 0) {
        id = static_cast<SurfaceId>(nextSurface_++);
        surfaces_[static_cast<std::uint32_t>(id)] = Surface{TextureId::None, width, height};
    }
    NULL_LOG(log_, "CreateDepthSurface " + std::to_string(width) + "x" + std::to_string(height) + " -> " +
             Id(static_cast<std::uint32_t>(id)));
    return id;
}

void NullGraphics::ReleaseSurface(SurfaceId surface) {
    NULL_LOG(log_, "ReleaseSurface " + Id(static_cast<std::uint32_t>(surface)));
    const auto it = surfaces_.find(static_cast<std::uint32_t>(surface));
    // Only a depth surface is erased here; a texture's surface stays until ReleaseTexture, though
    // the call is logged either way.
    if (it != surfaces_.end() && it->second.texture == TextureId::None) surfaces_.erase(it);
}

bool NullGraphics::SetRenderTarget(SurfaceId surface) {
    // The back buffer or a texture's surface is accepted; a depth surface, an unknown id or a
    // closed window fails and changes nothing.
    bool ok = IsReady() && surface == NULL_BACK_BUFFER_SURFACE;
    Viewport full{0, 0, window_.width(), window_.height(), 0.0f, 1.0f};
    const auto it = surfaces_.find(static_cast<std::uint32_t>(surface));
    if (IsReady() && it != surfaces_.end() && it->second.texture != TextureId::None) {
        ok = true;
        full = Viewport{0, 0, it->second.width, it->second.height, 0.0f, 1.0f};
    }
    NULL_LOG(log_, "SetRenderTarget " + Id(static_cast<std::uint32_t>(surface)) + (ok ? "" : " failed"));
    if (!ok) return false;
    colour_ = surface;
    viewport_ = full;
    // On the back buffer the viewport goes back to following the window's size; on a texture it is
    // pinned to the texture's size.
    viewportSet_ = surface != NULL_BACK_BUFFER_SURFACE;
    return true;
}

bool NullGraphics::SetDepthSurface(SurfaceId surface) {
    const auto it = surfaces_.find(static_cast<std::uint32_t>(surface));
    // Accepts None, the back buffer's depth surface or a surface with no texture; a texture's
    // surface is refused, and no size is compared with the target.
    const bool ok = IsReady() && (surface == SurfaceId::None || surface == NULL_BACK_BUFFER_DEPTH_SURFACE ||
                                  (it != surfaces_.end() && it->second.texture == TextureId::None));
    NULL_LOG(log_, "SetDepthSurface " + Id(static_cast<std::uint32_t>(surface)) + (ok ? "" : " failed"));
    if (ok) depth_ = surface;
    return ok;
}

Viewport NullGraphics::GetViewport() const {
    // Built afresh from the window on each call, so a resize changes it until SetViewport pins
    // one.
    if (!viewportSet_) return Viewport{0, 0, window_.width(), window_.height(), 0.0f, 1.0f};
    return viewport_;
}

void NullGraphics::SetViewport(const Viewport& viewport) {
    char text[96];
    std::snprintf(text, sizeof text, "SetViewport %d %d %d %d %g %g", viewport.x, viewport.y, viewport.width,
                  viewport.height, static_cast<double>(viewport.minZ), static_cast<double>(viewport.maxZ));
    NULL_LOG(log_, text);
    // Stored as given, not clipped; Clear clips it to the target.
    viewport_ = viewport;
    viewportSet_ = true;
}

void NullGraphics::SetDepthTest(bool enable) {
    NULL_LOG(log_, std::string("SetDepthTest ") + (enable ? "1" : "0"));
    depthTest_ = enable;
}

void NullGraphics::SetDepthWrite(bool enable) {
    NULL_LOG(log_, std::string("SetDepthWrite ") + (enable ? "1" : "0"));
    depthWrite_ = enable;
}

void NullGraphics::SetCullMode(CullMode mode) {
    // Any mode other than None and Clockwise is logged as ccw.
    NULL_LOG(log_, std::string("SetCullMode ") + (mode == CullMode::None        ? "none"
                                            : mode == CullMode::Clockwise ? "cw"
                                                                          : "ccw"));
    cull_ = mode;
}

void NullGraphics::SetFillMode(FillMode mode) {
    NULL_LOG(log_, std::string("SetFillMode ") + (mode == FillMode::Solid ? "solid" : "wireframe"));
    fill_ = mode;
}

void NullGraphics::SetFogEnable(bool enable) {
    NULL_LOG(log_, std::string("SetFogEnable ") + (enable ? "1" : "0"));
    fogEnable_ = enable;
}

void NullGraphics::SetFogColour(std::uint32_t argb) {
    NULL_LOG(log_, "SetFogColour " + Hex(argb));
    fogColour_ = argb;
}

GraphicsEffect* NullGraphics::CreateEffectFromFile(const char* path) {
    const NullStoring storing;
    EffectDescription description;
    const bool ok = IsReady() && path != nullptr && LoadEffectFile(path, description);
    // Only the part after the last slash is logged, e.g. "shaders/sky.fx" logs as "CreateEffect
    // sky.fx".
    const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    NULL_LOG(log_, std::string("CreateEffect ") +
             (slash != nullptr  ? slash + 1
              : path != nullptr ? path
                                : "(null)") +
             (ok ? "" : " failed"));
    if (!ok) return nullptr;
    // The device owns every effect it makes; the returned pointer stays valid until ReleaseEffect.
    effects_.push_back(std::make_unique<NullEffect>(log_, std::move(description)));
    return effects_.back().get();
}

void NullGraphics::ReleaseEffect(GraphicsEffect* effect) {
    NULL_LOG(log_, "ReleaseEffect");
    // Removing the pointer destroys its effect; an unknown pointer removes nothing but is still
    // logged.
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [effect](const std::unique_ptr<NullEffect>& e) { return e.get() == effect; }),
                   effects_.end());
}

void NullGraphics::SetVertexFormat(VertexFormat format) {
    NULL_LOG(log_, std::string("SetVertexFormat ") + (format == VertexFormat::Mesh ? "mesh" : "screen"));
    format_ = format;
}

bool NullGraphics::Draw(PrimitiveType type, int count, const void* vertices, int vertexCount, int stride,
                        const std::uint16_t* indices, const char* call) {
    NullDraw draw;
    draw.type = type;
    draw.format = format_;
    draw.count = count;
    const NullEffect* running = nullptr;
    // The last effect in creation order that is inside a pass wins; pass() answers -1 for none.
    for (const auto& effect : effects_)
        if (effect->pass() >= 0) running = effect.get();
    if (running != nullptr) draw.pass = running->pass();
    const int needed = PrimitiveVertexCount(type, count);
    const int size = format_ == VertexFormat::Mesh ? static_cast<int>(sizeof(GfxMeshVertex))
                                                   : static_cast<int>(sizeof(GfxScreenVertex));
    // A draw fails unless some effect is inside a pass. With indices, vertexCount only bounds the
    // index values; without them it must cover the vertices the primitives need. The 65536 limit
    // matches what 16-bit indices can address.
    bool ok = IsReady() && draw.pass >= 0 && vertices != nullptr && needed > 0 && stride >= size && vertexCount > 0 &&
              vertexCount <= 65536 && (indices != nullptr || vertexCount >= needed);
    // Only the first needed indices are checked, and each must be below vertexCount.
    for (int i = 0; ok && indices != nullptr && i < needed; ++i) ok = indices[i] < vertexCount;
    NULL_LOG(log_, std::string(call) + " " + TypeName(type) + " " + std::to_string(count) + (ok ? "" : " failed"));
    // Returns before any copying while the log is off, so an unrecorded draw costs only its checks
    // and adds nothing to draws_.
    if (!ok || !log_.recording()) return ok;
    // running is never null here, since the checks required draw.pass to be at least 0.
    draw.technique = running->technique();
    if (indices != nullptr) draw.indices.assign(indices, indices + needed);
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    for (int i = 0; i < vertexCount; ++i) {
        // Vertices are stepped by stride, and only the first sizeof bytes of each are copied;
        // memcpy needs no alignment from the caller's buffer.
        const std::uint8_t* at = bytes + static_cast<std::size_t>(i) * static_cast<std::size_t>(stride);
        if (format_ == VertexFormat::Mesh) {
            GfxMeshVertex v;
            std::memcpy(&v, at, sizeof v);
            draw.meshVertices.push_back(v);
        } else {
            GfxScreenVertex v;
            std::memcpy(&v, at, sizeof v);
            draw.screenVertices.push_back(v);
        }
    }
    draw.target = colour_;
    draw.depth = depth_;
    draw.depthTest = depthTest_;
    draw.depthWrite = depthWrite_;
    draw.cull = cull_;
    draw.fill = fill_;
    draws_.push_back(std::move(draw));
    return true;
}

bool NullGraphics::DrawPrimitive(PrimitiveType type, int count, const void* vertices, int stride) {
    // The vertex count is exactly what the primitives need, so an unindexed draw can only fail for
    // a null buffer, a short stride, a bad count or no running pass.
    return Draw(type, count, vertices, PrimitiveVertexCount(type, count), stride, nullptr, "DrawPrimitive");
}

bool NullGraphics::DrawIndexedPrimitive(PrimitiveType type, int vertexCount, int count, const std::uint16_t* indices,
                                        const void* vertices, int stride) {
    // Refused here, because Draw would treat null indices as an unindexed draw.
    if (indices == nullptr) {
        NULL_LOG(log_, std::string("DrawIndexedPrimitive ") + TypeName(type) + " " + std::to_string(count) + " failed");
        return false;
    }
    return Draw(type, count, vertices, vertexCount, stride, indices, "DrawIndexedPrimitive");
}

GeometryId NullGraphics::CreateGeometry(const GfxMeshVertex* vertices, int vertexCount, const std::uint16_t* indices,
                                        int indexCount) {
    const NullStoring storing;
    bool ok = IsReady() && vertices != nullptr && indices != nullptr && vertexCount > 0 && vertexCount <= 65536 &&
              indexCount > 0;
    // Every index is checked, not just those a later draw will use.
    for (int i = 0; ok && i < indexCount; ++i) ok = indices[i] < vertexCount;
    GeometryId id = GeometryId::None;
    if (ok) {
        // The record is made only once the checks pass, so a failed call uses up no id.
        Geometry& kept = geometries_[nextGeometry_];
        kept.vertices.assign(vertices, vertices + vertexCount);
        kept.indices.assign(indices, indices + indexCount);
        id = static_cast<GeometryId>(nextGeometry_++);
    }
    NULL_LOG(log_, "CreateGeometry " + std::to_string(vertexCount) + " " + std::to_string(indexCount) + " -> " +
                       Id(static_cast<std::uint32_t>(id)));
    return id;
}

void NullGraphics::ReleaseGeometry(GeometryId geometry) {
    // None is ignored without a log entry.
    if (geometry == GeometryId::None) return;
    NULL_LOG(log_, "ReleaseGeometry " + Id(static_cast<std::uint32_t>(geometry)));
    geometries_.erase(static_cast<std::uint32_t>(geometry));
}

bool NullGraphics::DrawGeometry(PrimitiveType type, GeometryId geometry, int firstIndex, int count) {
    const auto found = geometries_.find(static_cast<std::uint32_t>(geometry));
    const int needed = PrimitiveVertexCount(type, count);
    // firstIndex plus needed must stay within the kept indices, e.g. with 9 kept and 6 needed,
    // firstIndex may be 0 to 3.
    if (found == geometries_.end() || firstIndex < 0 || needed <= 0 ||
        static_cast<std::size_t>(firstIndex) + static_cast<std::size_t>(needed) > found->second.indices.size()) {
        NULL_LOG(log_, std::string("DrawGeometry ") + TypeName(type) + " " + std::to_string(count) + " failed");
        return false;
    }
    // Recorded as the same draw from memory would be.
    const Geometry& kept = found->second;
    const VertexFormat format = format_;
    // Kept vertices are always mesh vertices, so the format is forced for this draw and restored
    // after it; the caller's setting still holds for later draws.
    format_ = VertexFormat::Mesh;
    const bool ok = Draw(type, count, kept.vertices.data(), static_cast<int>(kept.vertices.size()),
                         static_cast<int>(sizeof(GfxMeshVertex)), kept.indices.data() + firstIndex, "DrawGeometry");
    format_ = format;
    return ok;
}

FontId NullGraphics::CreateFont(int height) {
    const NullStoring storing;
    FontId id = FontId::None;
    if (IsReady() && height > 0) {
        id = static_cast<FontId>(nextFont_++);
        // Only the cell height is kept; it sets both advances and line height.
        fonts_[static_cast<std::uint32_t>(id)] = height;
    }
    NULL_LOG(log_, "CreateFont " + std::to_string(height) + " -> " + Id(static_cast<std::uint32_t>(id)));
    return id;
}

void NullGraphics::ReleaseFont(FontId font) {
    NULL_LOG(log_, "ReleaseFont " + Id(static_cast<std::uint32_t>(font)));
    fonts_.erase(static_cast<std::uint32_t>(font));
}

int NullGraphics::DrawText(FontId font, const wchar_t* text, TextRect* rect, std::uint32_t format, std::uint32_t argb) {
    const auto it = fonts_.find(static_cast<std::uint32_t>(font));
    const bool measure = (format & TEXT_CALCRECT) != 0;
    // Logged before the font is looked up, so an unknown font or a null rect still shows.
    if (log_.recording()) {
        std::string entry = std::string(measure ? "MeasureText " : "DrawText ") + Id(static_cast<std::uint32_t>(font));
        if (rect != nullptr)
            entry += " " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
                     std::to_string(rect->right) + " " + std::to_string(rect->bottom);
        // A measuring call logs neither the clip mode nor the colour.
        if (!measure) entry += std::string((format & TEXT_NOCLIP) != 0 ? " noclip " : " clip ") + Hex(argb);
        log_.Add(entry + " \"" + Utf8(text) + "\"");
    }
    // Returns 0 and leaves rect untouched for an unknown font, null text or null rect.
    if (it == fonts_.end() || text == nullptr || rect == nullptr) return 0;
    const int cell = it->second;
    const TextExtent extent =
        MeasureTextLines(text, [cell](wchar_t c) { return static_cast<std::uint32_t>(c) < 0x100 ? cell / 2 : cell; });
    // Only a measuring call writes rect, keeping its left and top; a draw only answers the height.
    if (measure) {
        rect->right = rect->left + extent.width;
        rect->bottom = rect->top + extent.lines * cell;
    }
    return extent.lines * cell;
}
