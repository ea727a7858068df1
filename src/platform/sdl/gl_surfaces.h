// The device's textures and surfaces on OpenGL, and the framebuffer that draws into a chosen pair
// of colour and depth surface.
//
// Textures are RGBA8 with their top row stored first (gl_convention.h); ids count up and are
// never reused while the program runs, so an id kept past its release or past the window names
// nothing. The back buffer's colour and depth are the fixed surfaces 1 and 2. Any other pair of
// colour and depth surface is drawn through a framebuffer of its own, made (and checked) the
// first time the pair is bound and kept until either surface is released, so a switch of target
// only binds it.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/gl_back_buffer.h"
#include "platform/sdl/gl_functions.h"
#include "platform/sdl/gl_state.h"

constexpr SurfaceId GL_BACK_BUFFER_SURFACE{1};
constexpr SurfaceId GL_BACK_BUFFER_DEPTH_SURFACE{2};
constexpr int GL_FRAMEBUFFER_MAX = 48;  // pairs kept at once; the one bound longest ago gives way

// Where the bound framebuffer draws: its size and whether rows are stored top first.
struct GlTarget {
    bool ok = false;
    bool flipped = false;
    int width = 0;
    int height = 0;
};

class GlSurfaces {
public:
    GlSurfaces(const GlFunctions& gl, GlState& state) : gl_(gl), state_(state) {}

    // The context exists (makes the device's framebuffer and the white texture) or is about to go
    // (deletes every texture, surface and framebuffer; every id then names nothing).
    void OnContextCreated();
    void OnContextDestroying();

    TextureId CreateTexture(int width, int height, const std::uint32_t* argb, bool mipChain);
    TextureId CreateRenderTarget(int width, int height);
    void ReleaseTexture(TextureId texture);
    TextureSize GetSize(TextureId texture) const;
    bool Read(TextureId texture, std::vector<std::uint32_t>& argb);
    // The OpenGL texture of an id; the white texture for none or an unknown id.
    GLuint Name(TextureId texture) const;
    GLuint White() const { return white_; }

    SurfaceId GetSurface(TextureId texture) const;
    SurfaceId CreateDepth(int width, int height);
    void ReleaseDepth(SurfaceId surface);
    bool IsColour(SurfaceId surface) const;
    bool IsDepth(SurfaceId surface) const;
    // A colour surface's size; 0 × 0 for others.
    TextureSize GetColourSize(SurfaceId surface, const GlBackBuffer& backBuffer) const;

    // Binds the framebuffer that draws into the pair; `ok` false (traced) when it cannot.
    GlTarget Bind(SurfaceId colour, SurfaceId depth, const GlBackBuffer& backBuffer);
    // The texture a colour surface draws into; 0 for the back buffer and for other surfaces.
    GLuint ColourTexture(SurfaceId colour) const;
    // The framebuffer that holds the colour surface alone, to read it (made as `Bind` makes one;
    // the back buffer's own); 0 (traced) when there is none. Making one may bind it for drawing.
    GLuint ReadFramebuffer(SurfaceId colour, const GlBackBuffer& backBuffer);
    // The back buffer was made again: its old buffers must not stay attached under reused names.
    void OnBackBufferChanged() { DeleteFramebuffers(0, true); }
    // Framebuffers made so far (for tests: a switch between known pairs makes none).
    int framebuffersMade() const { return framebuffersMade_; }

private:
    struct Texture {
        GLuint name = 0;
        int width = 0;
        int height = 0;
        SurfaceId surface = SurfaceId::None;  // render targets only
    };
    struct Surface {
        TextureId texture = TextureId::None;  // a render target's level 0
        GLuint renderbuffer = 0;              // a depth surface
        int width = 0;
        int height = 0;
    };

    // A pair's framebuffer: what it has attached, and when it was last bound.
    struct Framebuffer {
        GLuint name = 0;
        GLuint texture = 0;
        GLuint colourBuffer = 0;
        GLuint depthBuffer = 0;
        std::uint64_t used = 0;
    };

    TextureId NewTexture(int width, int height, const std::uint32_t* argb, int levels);
    // Makes and uploads levels 1 to the last of the bound texture from level 0 (HalvesEvenly only).
    void UploadMipLevels(int width, int height, const std::uint32_t* argb);
    // Deletes the framebuffers that attach `image` (a texture or renderbuffer name), or every one
    // that attaches a back-buffer image when `backBuffer` is set.
    void DeleteFramebuffers(GLuint image, bool backBuffer);
    void DeleteFramebuffer(Framebuffer& framebuffer);
    // The framebuffer of the attachments, made when there is none; null when it is incomplete.
    const Framebuffer* FindFramebuffer(GLuint texture, GLuint colourBuffer, GLuint depthBuffer, bool backBufferDepth);

    const GlFunctions& gl_;
    GlState& state_;
    std::unordered_map<std::uint32_t, Texture> textures_;
    // Entries of released textures, kept to hold the next ones: a texture made after one was
    // released takes no new memory of the device's own.
    std::vector<std::unordered_map<std::uint32_t, Texture>::node_type> spareTextures_;
    std::unordered_map<std::uint32_t, Surface> surfaces_;
    std::uint32_t nextTexture_ = 1;
    std::uint32_t nextSurface_ = 3;
    GLuint white_ = 0;
    std::vector<std::uint32_t> mipStaging_;  // the levels below level 0 as they are made
    std::array<Framebuffer, GL_FRAMEBUFFER_MAX> framebuffers_{};
    std::array<bool, GL_FRAMEBUFFER_MAX> backBufferImage_{};  // per framebuffer: attaches one
    std::uint64_t binds_ = 0;
    int framebuffersMade_ = 0;
};
