// Text on OpenGL: FreeType fonts (ft_font.h) whose lines are rendered into a coverage picture,
// uploaded into a texture of the text layer and drawn as a screen quad in the text colour, alpha
// blended, without depth, over whatever the bound target holds. The pictures are kept
// (gl_text_cache.h): a line drawn again as it was drawn before, in any colour and at any place,
// uploads nothing. The quad's program is built when the first line is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/ft_font.h"
#include "platform/sdl/gl_geometry.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/gl_state.h"
#include "platform/sdl/gl_text_cache.h"

class GlText {
public:
    GlText(const GlFunctions& gl, GlState& state, GlGeometry& geometry) : gl_(gl), state_(state), geometry_(geometry) {}
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    void OnContextCreated();
    // Every font goes with the context.
    void OnContextDestroying();

    FontId CreateFont(int height);
    void ReleaseFont(FontId font);
    // As GraphicsDevice::DrawText; `setup` binds the target before the quad is drawn.
    int Draw(FontId font, const wchar_t* text, TextRect* rect, std::uint32_t format, std::uint32_t argb,
             GlDrawSetup& setup);

    // Pictures of lines uploaded so far (for tests and benchmarks of the cache).
    std::uint64_t uploads() const { return uploads_; }

private:
    // Builds the quad's program once per context; false when it cannot be built.
    bool EnsureProgram();
    // Renders the line's `width` × `height` picture into cache slot `slot`'s texture, left bound.
    void Upload(int slot, FtFont& font, const wchar_t* text, int width, int height);

    const GlFunctions& gl_;
    GlState& state_;
    GlGeometry& geometry_;
    FT_Library library_ = nullptr;
    std::map<std::uint32_t, std::unique_ptr<FtFont>> fonts_;
    std::uint32_t nextFont_ = 1;
    GlProgram program_;
    bool programFailed_ = false;  // said once per context
    GLint colourLocation_ = -1;
    GlTextCache cache_;
    std::array<GLuint, GL_TEXT_CACHE_SLOTS> textures_{};  // made as their slots are first filled
    std::vector<std::uint8_t> picture_;
    std::uint64_t uploads_ = 0;
};
