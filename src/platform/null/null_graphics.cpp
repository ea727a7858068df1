#include "platform/null/null_graphics.h"

#include <cstdio>

void NullGraphics::Clear(std::uint32_t flags, std::uint32_t argb, float depth) {
    char text[64];
    std::snprintf(text, sizeof text, "Clear %u %08x %g", static_cast<unsigned>(flags), static_cast<unsigned>(argb),
                  static_cast<double>(depth));
    log_.Add(text);
    if (!window_.IsOpen()) return;
    FitBuffer();
    if ((flags & CLEAR_TARGET) != 0) pixels_.assign(pixels_.size(), argb | 0xff000000u);
}

void NullGraphics::Present() { log_.Add("Present"); }

bool NullGraphics::ReadBackBuffer(std::vector<std::uint32_t>& pixels) {
    pixels.clear();
    if (!window_.IsOpen()) return false;
    FitBuffer();
    pixels = pixels_;
    return true;
}

void NullGraphics::FitBuffer() {
    if (width_ == window_.width() && height_ == window_.height()) return;
    width_ = window_.width();
    height_ = window_.height();
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xff000000u);
}
