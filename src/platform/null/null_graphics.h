// The null backend's graphics device: a back buffer in memory the size of the null window.
// Clears fill it, so read-back works as on a real device; every call is logged.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/null/null_log.h"
#include "platform/null/null_window.h"

class NullGraphics : public GraphicsDevice {
public:
    NullGraphics(NullLog& log, const NullWindow& window) : log_(log), window_(window) {}

    void Clear(std::uint32_t flags, std::uint32_t argb, float depth) override;
    void Present() override;
    BackBufferSize GetBackBufferSize() const override { return {window_.width(), window_.height()}; }
    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;

private:
    // Matches the buffer to the window's current size (new pixels are black).
    void FitBuffer();

    NullLog& log_;
    const NullWindow& window_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};
