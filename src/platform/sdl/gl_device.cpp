#include "platform/sdl/gl_device.h"

#include <cstddef>

void GlGraphicsDevice::Clear(std::uint32_t flags, std::uint32_t argb, float depth) {
    if (window_.handle() == nullptr) return;
    const GlFunctions& gl = window_.gl();
    GLbitfield mask = 0;
    if ((flags & CLEAR_TARGET) != 0) {
        // A clear fills the whole buffer whatever write masks drawing left behind.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(static_cast<float>((argb >> 16) & 0xff) / 255.0f, static_cast<float>((argb >> 8) & 0xff) / 255.0f,
                      static_cast<float>(argb & 0xff) / 255.0f, static_cast<float>((argb >> 24) & 0xff) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & CLEAR_ZBUFFER) != 0) {
        gl.DepthMask(GL_TRUE);
        gl.ClearDepth(static_cast<double>(depth));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask == 0) return;
    gl.Clear(mask);
    TraceGlErrors(gl, "glClear");
}

void GlGraphicsDevice::Present() { window_.Present(); }

BackBufferSize GlGraphicsDevice::GetBackBufferSize() const {
    if (window_.handle() == nullptr) return {};
    return {window_.backBuffer().width(), window_.backBuffer().height()};
}

bool GlGraphicsDevice::ReadBackBuffer(std::vector<std::uint32_t>& pixels) {
    pixels.clear();
    const BackBufferSize size = GetBackBufferSize();
    if (window_.handle() == nullptr || size.width <= 0 || size.height <= 0) return false;
    const GlFunctions& gl = window_.gl();
    const std::size_t width = static_cast<std::size_t>(size.width);
    const std::size_t height = static_cast<std::size_t>(size.height);
    rgba_.resize(width * height * 4);
    // Read the back buffer whatever target drawing has bound, and leave that binding alone.
    GLint reading = 0;
    gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, window_.backBuffer().framebuffer());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    if (!TraceGlErrors(gl, "glReadPixels")) return false;
    // OpenGL's rows run bottom-up; the layer's run top-down.
    pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba_.data() + (height - 1 - y) * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * 4;
            pixels[y * width + x] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    return true;
}
