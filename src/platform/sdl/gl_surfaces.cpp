/*
 * Keeps the device's textures, depth surfaces and framebuffers on OpenGL, under ids from counters
 * that no context change resets. NewTexture binds each texture on the editing unit through
 * GlState, uploads level 0 and its mip levels, and files it in a table whose map entries are
 * reused from a spare list. A render target is such a texture plus a surface entry, and the two
 * name each other. Bind turns a pair of colour and depth surfaces into one of a fixed array of
 * cached framebuffers, found by the names it attaches, with the one bound longest ago replaced
 * first. Releasing a texture or depth surface first deletes every framebuffer that attaches it.
 */
#include "platform/sdl/gl_surfaces.h"

#include "platform/debug_output.h"
#include "platform/sdl/gl_mip_chain.h"

namespace {

// Counts the levels of a full mip chain by halving each side above 1 until both are 1; 8 × 2 goes
// to 4 × 1, 2 × 1 and 1 × 1, so 4 levels.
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

constexpr std::size_t TEXTURE_TABLE_START = 512;  // entries before the table grows
constexpr std::size_t SPARE_TEXTURE_MAX = 64;
// The largest picture whose mip levels are made without taking new memory.
constexpr int MIP_STAGING_SIDE = 512;
// Sized for a 512 × 512 picture: odd levels reuse the level 1 area (256 × 256 words) and even
// levels the area after it (128 × 128 words), as the static_assert checks.
constexpr std::size_t MIP_STAGING_WORDS = MipStagingWords(MIP_STAGING_SIDE, MIP_STAGING_SIDE);
static_assert(MIP_STAGING_WORDS == 256 * 256 + 128 * 128);

void GlSurfaces::OnContextCreated() {
    textures_.reserve(TEXTURE_TABLE_START);
    spareTextures_.reserve(SPARE_TEXTURE_MAX);
    mipStaging_.reserve(MIP_STAGING_WORDS);
    // Fills the spare list with 64 map entries under keys 0 to 63, each extracted at once, so the
    // first textures take no new table memory; a texture that takes an entry rewrites its key.
    for (std::uint32_t i = 0; i < SPARE_TEXTURE_MAX; ++i) {
        textures_.emplace(i, Texture{});  // ids from nextTexture_ (1 up) are given out later
        spareTextures_.push_back(textures_.extract(i));
    }
    // The white texture goes through NewTexture like any other, using up one id and one spare
    // entry; erasing the entry frees it, so no id names the texture and only its OpenGL name is
    // kept for Name to fall back on.
    const std::uint32_t white = 0xffffffffu;
    const TextureId id = NewTexture(1, 1, &white, 1);
    white_ = textures_[static_cast<std::uint32_t>(id)].name;
    textures_.erase(static_cast<std::uint32_t>(id));
    TraceGlErrors(gl_, "white texture set-up");
}

void GlSurfaces::OnContextDestroying() {
    // Texture names are forgotten before deletion so GlState keeps no binding under a name OpenGL
    // may hand out again; render-target surfaces have no renderbuffer and go with their texture.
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
    for (Framebuffer& framebuffer : framebuffers_) DeleteFramebuffer(framebuffer);
    // nextTexture_ and nextSurface_ are not reset, so an id from before never names anything made
    // in a later context.
    textures_.clear();
    spareTextures_.clear();
    surfaces_.clear();
    white_ = 0;
}

TextureId GlSurfaces::NewTexture(int width, int height, const std::uint32_t* argb, int levels) {
    // An empty size fails without touching OpenGL; a null argb (a render target) gives level 0
    // storage with undefined content.
    if (width <= 0 || height <= 0) return TextureId::None;
    TraceGlErrors(gl_, "before a texture");  // earlier errors must not be taken for this one's
    Texture texture;
    texture.width = width;
    texture.height = height;
    gl_.GenTextures(1, &texture.name);
    // Binds on the editing unit, so the effect's units keep their bindings.
    state_.EditTexture(texture.name);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // MAX_LEVEL caps the chain at the levels made here, so a one-level texture is complete with
    // level 0 alone.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // Rows are whole 32-bit words, so an alignment of 4 never expects padding.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of the words is the picture's top row and becomes texture row 0 (v = 0).
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    // Sizes that HalvesEvenly accepts get their levels made on the CPU in staging memory; other
    // sizes are left to glGenerateMipmap.
    if (levels > 1 && HalvesEvenly(width, height))
        UploadMipLevels(width, height, argb);
    else if (levels > 1)
        gl_.GenerateMipmap(GL_TEXTURE_2D);
    // Any OpenGL error since the check at the start counts against this texture, which is then
    // deleted before it takes an id.
    if (!TraceGlErrors(gl_, "texture creation")) {
        DebugPrintf("OpenGL: a %d x %d texture cannot be made\n", width, height);
        state_.ForgetTexture(texture.name);
        gl_.DeleteTextures(1, &texture.name);
        return TextureId::None;
    }
    const std::uint32_t id = nextTexture_++;
    // A spare entry is reused when there is one, with its key and value rewritten before
    // insertion; otherwise operator[] allocates a new entry.
    if (spareTextures_.empty()) {
        textures_[id] = texture;
    } else {
        auto entry = std::move(spareTextures_.back());
        spareTextures_.pop_back();
        entry.key() = id;
        entry.mapped() = texture;
        textures_.insert(std::move(entry));
    }
    return static_cast<TextureId>(id);
}

void GlSurfaces::UploadMipLevels(int width, int height, const std::uint32_t* argb) {
    const std::size_t words = MipStagingWords(width, height);
    // The staging words only grow, so a picture above 512 × 512 allocates once and later pictures
    // up to that size reuse the memory.
    if (mipStaging_.size() < words) mipStaging_.resize(words);
    // Levels 1, 3, 5, … at the start of the staging words, levels 2, 4, … after level 1.
    const std::size_t level1Words = static_cast<std::size_t>(HalfSide(width)) * static_cast<std::size_t>(HalfSide(height));
    const std::uint32_t* above = argb;
    for (int level = 1; width > 1 || height > 1; ++level) {
        // Each level is read from the one above it, which lies in the other area, so writing a
        // level never overwrites its source; level 1 is read from the caller's picture.
        std::uint32_t* made = mipStaging_.data() + (level % 2 == 1 ? 0 : level1Words);
        HalvePicture(above, width, height, made);
        width = HalfSide(width);
        height = HalfSide(height);
        // Relies on NewTexture having bound the texture on the editing unit and set an unpack
        // alignment of 4.
        gl_.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, made);
        above = made;
    }
}

TextureId GlSurfaces::CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain) {
    // Pixels are required here; storage without data comes only from CreateRenderTarget.
    if (argb == nullptr) return TextureId::None;
    return NewTexture(width, height, argb, mipChain ? MipLevels(width, height) : 1);
}

TextureId GlSurfaces::CreateRenderTarget(int width, int height) {
    const TextureId id = NewTexture(width, height, nullptr, 1);
    if (id == TextureId::None) return id;
    // Surface ids start at 3 because 1 and 2 are the back buffer's colour and depth.
    const std::uint32_t surface = nextSurface_++;
    surfaces_[surface] = Surface{id, 0, width, height};
    textures_[static_cast<std::uint32_t>(id)].surface = static_cast<SurfaceId>(surface);
    return id;
}

void GlSurfaces::ReleaseTexture(TextureId texture) {
    const auto it = textures_.find(static_cast<std::uint32_t>(texture));
    if (it == textures_.end()) return;
    // Framebuffers that attach the texture are deleted while its name is still valid, and its
    // surface entry goes with it, so a render target is released only through here.
    DeleteFramebuffers(it->second.name, false);
    if (it->second.surface != SurfaceId::None) surfaces_.erase(static_cast<std::uint32_t>(it->second.surface));
    state_.ForgetTexture(it->second.name);
    gl_.DeleteTextures(1, &it->second.name);
    auto entry = textures_.extract(it);
    // The entry is kept as a spare up to the capacity reserved for spares; past that it is freed.
    if (spareTextures_.size() < spareTextures_.capacity()) spareTextures_.push_back(std::move(entry));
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
    // Sized as width × height words; an unknown id or an OpenGL error leaves argb empty and
    // returns false.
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
    // Sampling an absent or released texture therefore reads white.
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
    // Depth and stencil share one renderbuffer, later attached as GL_DEPTH_STENCIL_ATTACHMENT.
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
    // Render-target surfaces have no renderbuffer and are ignored here; they go with
    // ReleaseTexture.
    if (it == surfaces_.end() || it->second.renderbuffer == 0) return;
    DeleteFramebuffers(it->second.renderbuffer, false);
    gl_.DeleteRenderbuffers(1, &it->second.renderbuffer);
    surfaces_.erase(it);
}

bool GlSurfaces::IsColour(SurfaceId surface) const {
    // Ids 1 and 2 never occur in surfaces_, whose ids start at 3, so the back buffer is answered
    // first.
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

// The slot must be an element of framebuffers_, because its index is taken from its address to
// clear its back-buffer flag; an empty slot is only reset.
void GlSurfaces::DeleteFramebuffer(Framebuffer& framebuffer) {
    if (framebuffer.name != 0) {
        // Deleting the bound framebuffer binds none; the state must not keep its name.
        state_.Framebuffer(0);
        gl_.DeleteFramebuffers(1, &framebuffer.name);
    }
    framebuffer = Framebuffer{};
    backBufferImage_[static_cast<std::size_t>(&framebuffer - framebuffers_.data())] = false;
}

void GlSurfaces::DeleteFramebuffers(GLuint image, bool backBuffer) {
    for (std::size_t i = 0; i < framebuffers_.size(); ++i) {
        Framebuffer& f = framebuffers_[i];
        if (f.name == 0) continue;
        // An image of 0 matches nothing; unattached fields hold 0 and would otherwise match every
        // framebuffer.
        const bool attached = backBuffer ? backBufferImage_[i]
                                         : image != 0 && (f.texture == image || f.colourBuffer == image ||
                                                          f.depthBuffer == image);
        if (attached) DeleteFramebuffer(f);
    }
}

const GlSurfaces::Framebuffer* GlSurfaces::FindFramebuffer(GLuint texture, GLuint colourBuffer, GLuint depthBuffer,
                                                           bool backBufferDepth) {
    // binds_ counts every lookup and stamps the slot it returns, which orders the slots for
    // replacement.
    ++binds_;
    Framebuffer* slot = &framebuffers_[0];
    for (Framebuffer& f : framebuffers_) {
        if (f.name != 0 && f.texture == texture && f.colourBuffer == colourBuffer && f.depthBuffer == depthBuffer) {
            f.used = binds_;
            return &f;
        }
        // Picks the slot to replace: the first empty slot, which is never left once seen, or else
        // the one with the lowest stamp; with stamps 5, 2 and 7 and no empty slot, the second is
        // chosen.
        if (slot->name != 0 && (f.name == 0 || f.used < slot->used)) slot = &f;
    }
    DeleteFramebuffer(*slot);
    gl_.GenFramebuffers(1, &slot->name);
    ++framebuffersMade_;
    // Bound through GlState, which hands OpenGL any held work before the switch and remembers the
    // new binding.
    state_.Framebuffer(slot->name);
    // The colour is either a render target's texture at level 0 or the back buffer's colour
    // renderbuffer.
    if (texture != 0)
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    else
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    if (depthBuffer != 0)
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is deleted, leaving its slot empty and the pair unmade, so the
    // next bind of the pair tries again.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        DebugPrintf("OpenGL: the render target cannot be drawn into (0x%04x)\n", static_cast<unsigned>(status));
        DeleteFramebuffer(*slot);
        return nullptr;
    }
    slot->texture = texture;
    slot->colourBuffer = colourBuffer;
    slot->depthBuffer = depthBuffer;
    slot->used = binds_;
    // Marked when it attaches a back-buffer image so OnBackBufferChanged can drop it; only the
    // back buffer's colour is passed as a renderbuffer.
    backBufferImage_[static_cast<std::size_t>(slot - framebuffers_.data())] = colourBuffer != 0 || backBufferDepth;
    return slot;
}

GlTarget GlSurfaces::Bind(SurfaceId colour, SurfaceId depth, const GlBackBuffer& backBuffer) {
    GlTarget target;
    // Both back-buffer surfaces use the back buffer's own framebuffer, which is 0 until it is made
    // and then fails with ok false; unlike render targets, it is not flipped.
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
        // A depth surface or an unknown id given as colour fails with ok false.
        if (it == surfaces_.end() || it->second.texture == TextureId::None) return target;
        texture = textures_[static_cast<std::uint32_t>(it->second.texture)].name;
        target = GlTarget{true, true, it->second.width, it->second.height};
    }
    GLuint depthBuffer = 0;
    if (depth == GL_BACK_BUFFER_DEPTH_SURFACE) {
        depthBuffer = backBuffer.depthBuffer();
    } else if (depth != SurfaceId::None) {
        const auto it = surfaces_.find(static_cast<std::uint32_t>(depth));
        // An unknown depth id attaches no depth rather than failing, as None does.
        if (it != surfaces_.end()) depthBuffer = it->second.renderbuffer;
    }
    // Fails when the back buffer has no colour renderbuffer.
    if (texture == 0 && colourBuffer == 0) return GlTarget{};
    const Framebuffer* framebuffer =
        FindFramebuffer(texture, colourBuffer, depthBuffer, depth == GL_BACK_BUFFER_DEPTH_SURFACE);
    if (framebuffer == nullptr) return GlTarget{};
    // Binds when the pair was found rather than made; after making one, GlState skips the repeated
    // binding.
    state_.Framebuffer(framebuffer->name);
    return target;
}

GLuint GlSurfaces::ColourTexture(SurfaceId colour) const {
    const auto it = surfaces_.find(static_cast<std::uint32_t>(colour));
    if (it == surfaces_.end() || it->second.texture == TextureId::None) return 0;
    const auto texture = textures_.find(static_cast<std::uint32_t>(it->second.texture));
    return texture != textures_.end() ? texture->second.name : 0;
}

GLuint GlSurfaces::ReadFramebuffer(SurfaceId colour, const GlBackBuffer& backBuffer) {
    if (colour == GL_BACK_BUFFER_SURFACE) return backBuffer.framebuffer();
    const auto it = surfaces_.find(static_cast<std::uint32_t>(colour));
    if (it == surfaces_.end() || it->second.texture == TextureId::None) return 0;
    const Framebuffer* framebuffer =
        FindFramebuffer(textures_[static_cast<std::uint32_t>(it->second.texture)].name, 0, 0, false);
    return framebuffer != nullptr ? framebuffer->name : 0;
}
