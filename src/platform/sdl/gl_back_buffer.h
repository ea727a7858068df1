// The device's back buffer: a framebuffer object of exactly the asked size (colour RGBA8, depth
// 24 + stencil 8) that the engine draws into. Presenting copies it onto the window, scaled with
// its aspect kept and black bars around it when the window's size differs (full screen on a
// desktop of another size). So the back buffer's size and contents never depend on the window
// system: headless drivers, window managers that refuse a size and high-density displays all
// draw and read back the same pixels. The picture's place is `FitPicture` (presentation.h).
#pragma once

#include "platform/sdl/gl_functions.h"

class GlBackBuffer {
public:
    // (Re)creates the buffer at this size and binds it for drawing; false (on the debug output)
    // when OpenGL refuses it.
    bool Create(const GlFunctions& gl, int width, int height);
    // Deletes the buffer; the context must still be current.
    void Destroy(const GlFunctions& gl);
    // Binds the buffer for drawing and reading, with a viewport over all of it.
    void Bind(const GlFunctions& gl) const;
    // Copies the buffer onto the window's framebuffer of the given size, which stays bound for
    // drawing (for the swap; `Bind` afterwards). Colour writes are left on when bars were drawn.
    void CopyToWindow(const GlFunctions& gl, int windowWidth, int windowHeight) const;

    GLuint framebuffer() const { return framebuffer_; }
    GLuint colourBuffer() const { return colour_; }
    GLuint depthBuffer() const { return depth_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};
