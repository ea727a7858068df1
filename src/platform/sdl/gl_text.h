// Text on OpenGL: FreeType fonts (ft_font.h) whose lines are rendered into a coverage picture,
// uploaded into one texture of the device and drawn as a screen quad in the text colour, alpha
// blended, without depth, over whatever the bound target holds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/ft_font.h"
#include "platform/sdl/gl_geometry.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/gl_state.h"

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

private:
    const GlFunctions& gl_;
    GlState& state_;
    GlGeometry& geometry_;
    FT_Library library_ = nullptr;
    std::map<std::uint32_t, std::unique_ptr<FtFont>> fonts_;
    std::uint32_t nextFont_ = 1;
    GlProgram program_;
    GLint colourLocation_ = -1;
    GLuint texture_ = 0;
    std::vector<std::uint8_t> picture_;
};
