#include "platform/sdl/gl_surfaces.h"

#include "platform/debug_output.h"

namespace {

int MipLevels(int width, int height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

}  // namespace

void GlSurfaces::OnContextCreated() {
    const std::uint32_t white = 0xffffffffu;
    const TextureId id = NewTexture(1, 1, &white, 1);
    white_ = textures_[static_cast<std::uint32_t>(id)].name;
    textures_.erase(static_cast<std::uint32_t>(id));
    gl_.GenFramebuffers(1, &framebuffer_);
    TraceGlErrors(gl_, "device framebuffer set-up");
}

void GlSurfaces::OnContextDestroying() {
    for (auto& [id, texture] : textures_) {
        state_.ForgetTexture(texture.name);
        gl_.DeleteTextures(1, &texture.name);
    }
    for (auto& [id, surface] : surfaces_)
        if (surface.renderbuffer != 0) gl_.DeleteRenderbuffers(1, &surface.renderbuffer);
    if (white_ != 0) {
        state_.ForgetTexture(white_);
        gl_.DeleteTextures(1, &white_);
    }
    if (framebuffer_ != 0) {
        state_.Framebuffer(0);
        gl_.DeleteFramebuffers(1, &framebuffer_);
    }
    textures_.clear();
    surfaces_.clear();
    white_ = framebuffer_ = 0;
    attachedTexture_ = attachedColourBuffer_ = attachedDepthBuffer_ = 0;
}

TextureId GlSurfaces::NewTexture(int width, int height, const std::uint32_t* argb, int levels) {
    if (width <= 0 || height <= 0) return TextureId::None;
    TraceGlErrors(gl_, "before a texture");  // earlier errors must not be taken for this one's
    Texture texture;
    texture.width = width;
    texture.height = height;
    gl_.GenTextures(1, &texture.name);
    state_.EditTexture(texture.name);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of the words is the picture's top row and becomes texture row 0 (v = 0).
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    if (levels > 1) gl_.GenerateMipmap(GL_TEXTURE_2D);
    if (!TraceGlErrors(gl_, "texture creation")) {
        DebugPrintf("OpenGL: a %d x %d texture cannot be made\n", width, height);
        state_.ForgetTexture(texture.name);
        gl_.DeleteTextures(1, &texture.name);
        return TextureId::None;
    }
    const std::uint32_t id = nextTexture_++;
    textures_[id] = texture;
    return static_cast<TextureId>(id);
}

TextureId GlSurfaces::CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain) {
    if (argb == nullptr) return TextureId::None;
    return NewTexture(width, height, argb, mipChain ? MipLevels(width, height) : 1);
}

TextureId GlSurfaces::CreateRenderTarget(int width, int height) {
    const TextureId id = NewTexture(width, height, nullptr, 1);
    if (id == TextureId::None) return id;
    const std::uint32_t surface = nextSurface_++;
    surfaces_[surface] = Surface{id, 0, width, height};
    textures_[static_cast<std::uint32_t>(id)].surface = static_cast<SurfaceId>(surface);
    return id;
}

void GlSurfaces::ReleaseTexture(TextureId texture) {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    if (it == textures_.end()) return;
    if (it->second.name == attachedTexture_) DetachFramebuffer();
    if (it->second.surface != SurfaceId::None) surfaces_.erase(static_cast<std::uint32_t>(it->second.surface));
    state_.ForgetTexture(it->second.name);
    gl_.DeleteTextures(1, &it->second.name);
    textures_.erase(it);
}

TextureSize GlSurfaces::GetSize(TextureId texture) const {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    if (it == textures_.end()) return {};
    return {it->second.width, it->second.height};
}

bool GlSurfaces::Read(TextureId texture, std::vector<std::uint32_t>& argb) {
    argb.clear();
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    if (it == textures_.end()) return false;
    argb.resize(static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height));
    state_.EditTexture(it->second.name);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    if (!TraceGlErrors(gl_, "glGetTexImage")) {
        argb.clear();
        return false;
    }
    return true;
}

GLuint GlSurfaces::Name(TextureId texture) const {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    return it == textures_.end() ? white_ : it->second.name;
}

SurfaceId GlSurfaces::GetSurface(TextureId texture) const {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    return it == textures_.end() ? SurfaceId::None : it->second.surface;
}

SurfaceId GlSurfaces::CreateDepth(int width, int height) {
    if (width <= 0 || height <= 0) return SurfaceId::None;
    TraceGlErrors(gl_, "before a depth surface");
    Surface surface;
    surface.width = width;
    surface.height = height;
    gl_.GenRenderbuffers(1, &surface.renderbuffer);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, surface.renderbuffer);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!TraceGlErrors(gl_, "depth surface creation")) {
        gl_.DeleteRenderbuffers(1, &surface.renderbuffer);
        return SurfaceId::None;
    }
    const std::uint32_t id = nextSurface_++;
    surfaces_[id] = surface;
    return static_cast<SurfaceId>(id);
}

void GlSurfaces::ReleaseDepth(SurfaceId surface) {
    const auto it = surfaces_.find(static_cast<std::uint32_t>(surface));
    if (it == surfaces_.end() || it->second.renderbuffer == 0) return;
    if (it->second.renderbuffer == attachedDepthBuffer_) DetachFramebuffer();
    gl_.DeleteRenderbuffers(1, &it->second.renderbuffer);
    surfaces_.erase(it);
}

bool GlSurfaces::IsColour(SurfaceId surface) const {
    if (surface == GL_BACK_BUFFER_SURFACE) return true;
    const auto it = surfaces_.find(static_cast<std::uint32_t>(surface));
    return it != surfaces_.end() && it->second.texture != TextureId::None;
}

bool GlSurfaces::IsDepth(SurfaceId surface) const {
    if (surface == GL_BACK_BUFFER_DEPTH_SURFACE) return true;
    const auto it = surfaces_.find(static_cast<std::uint32_t>(surface));
    return it != surfaces_.end() && it->second.renderbuffer != 0;
}

TextureSize GlSurfaces::GetColourSize(SurfaceId surface, const GlBackBuffer& backBuffer) const {
    if (surface == GL_BACK_BUFFER_SURFACE) return {backBuffer.width(), backBuffer.height()};
    const auto it = surfaces_.find(static_cast<std::uint32_t>(surface));
    if (it == surfaces_.end() || it->second.texture == TextureId::None) return {};
    return {it->second.width, it->second.height};
}

void GlSurfaces::DetachFramebuffer() {
    // Deleting an attached image leaves it attached to a framebuffer that is not bound; drop
    // every attachment so the next bind starts clean.
    state_.Framebuffer(framebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    attachedTexture_ = attachedColourBuffer_ = attachedDepthBuffer_ = 0;
}

GlTarget GlSurfaces::Bind(SurfaceId colour, SurfaceId depth, const GlBackBuffer& backBuffer) {
    GlTarget target;
    if (colour == GL_BACK_BUFFER_SURFACE && depth == GL_BACK_BUFFER_DEPTH_SURFACE) {
        if (backBuffer.framebuffer() == 0) return target;
        state_.Framebuffer(backBuffer.framebuffer());
        return GlTarget{true, false, backBuffer.width(), backBuffer.height()};
    }
    GLuint texture = 0;
    GLuint colourBuffer = 0;
    if (colour == GL_BACK_BUFFER_SURFACE) {
        colourBuffer = backBuffer.colourBuffer();
        target = GlTarget{true, false, backBuffer.width(), backBuffer.height()};
    } else {
        const auto it = surfaces_.find(static_cast<std::uint32_t>(colour));
        if (it == surfaces_.end() || it->second.texture == TextureId::None) return target;
        texture = textures_[static_cast<std::uint32_t>(it->second.texture)].name;
        target = GlTarget{true, true, it->second.width, it->second.height};
    }
    GLuint depthBuffer = 0;
    if (depth == GL_BACK_BUFFER_DEPTH_SURFACE) {
        depthBuffer = backBuffer.depthBuffer();
    } else if (depth != SurfaceId::None) {
        const auto it = surfaces_.find(static_cast<std::uint32_t>(depth));
        if (it != surfaces_.end()) depthBuffer = it->second.renderbuffer;
    }
    if (texture == 0 && colourBuffer == 0) return GlTarget{};

    state_.Framebuffer(framebuffer_);
    bool changed = false;
    if (texture != attachedTexture_ || colourBuffer != attachedColourBuffer_) {
        if (texture != 0) {
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        } else {
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
        }
        attachedTexture_ = texture;
        attachedColourBuffer_ = colourBuffer;
        changed = true;
    }
    if (depthBuffer != attachedDepthBuffer_) {
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        attachedDepthBuffer_ = depthBuffer;
        changed = true;
    }
    if (changed) {
        const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            DebugPrintf("OpenGL: the render target cannot be drawn into (0x%04x)\n", static_cast<unsigned>(status));
            DetachFramebuffer();
            return GlTarget{};
        }
    }
    return target;
}
