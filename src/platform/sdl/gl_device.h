// The graphics device on OpenGL 3.3 core: draws into the SDL window's back buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/sdl_window.h"

class GlGraphicsDevice : public GraphicsDevice {
public:
    explicit GlGraphicsDevice(SdlWindow& window) : window_(window) {}

    void Clear(std::uint32_t flags, std::uint32_t argb, float depth) override;
    void Present() override;
    BackBufferSize GetBackBufferSize() const override;
    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;

private:
    SdlWindow& window_;
    std::vector<std::uint8_t> rgba_;  // read-back staging, kept between calls
};
