/*
 * Manages an offscreen framebuffer with colour and depth-stencil renderbuffers. Create rebuilds it
 * from scratch and binds it, and Destroy deletes whatever exists and zeroes the handles.
 * CopyToWindow blits it onto the default framebuffer inside the rectangle FitPicture gives,
 * clearing the bars to black first. Create and Destroy need a current context. CopyToWindow leaves
 * the window's framebuffer bound, so further drawing needs Bind again.
 */
#include "platform/sdl/gl_back_buffer.h"

#include "platform/debug_output.h"
#include "platform/presentation.h"

bool GlBackBuffer::Create(const GlFunctions& gl, int width, int height) {
    // Destroying first lets Create run again for a new size without keeping the old objects. After
    // any failure no buffer remains and both sizes are zero.
    Destroy(gl);
    if (width <= 0 || height <= 0) return false;
    gl.GenRenderbuffers(1, &colour_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    TraceGlErrors(gl, "back buffer set-up");
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        DebugPrintf("OpenGL: the %d x %d back buffer is incomplete (0x%04x)\n", width, height,
                    static_cast<unsigned>(status));
        Destroy(gl);
        return false;
    }
    width_ = width;
    height_ = height;
    // Binding at the end sends drawing into the new buffer at once, with a viewport over all of
    // it.
    Bind(gl);
    return true;
}

void GlBackBuffer::Destroy(const GlFunctions& gl) {
    if (framebuffer_ != 0) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.DeleteFramebuffers(1, &framebuffer_);
    }
    if (colour_ != 0) gl.DeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) gl.DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

void GlBackBuffer::Bind(const GlFunctions& gl) const {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.Viewport(0, 0, width_, height_);
}

void GlBackBuffer::CopyToWindow(const GlFunctions& gl, int windowWidth, int windowHeight) const {
    if (framebuffer_ == 0 || windowWidth <= 0 || windowHeight <= 0) return;
    const PictureRect picture = FitPicture(width_, height_, windowWidth, windowHeight);
    const int width = picture.width;
    const int height = picture.height;
    const int left = picture.left;
    const int bottom = windowHeight - picture.top - height;  // OpenGL counts rows from the bottom

    // A scissor left on by drawing would cut the copy short.
    const bool scissor = gl.IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissor) gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Bars are cleared only when the picture does not fill the window. The colour mask is reopened
    // because a masked clear would leave old pixels in the bars.
    if (width != windowWidth || height != windowHeight) {
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // An exact-size copy samples nearest so pixels pass unchanged; any scaling filters linearly.
    const GLenum filter = width == width_ && height == height_ ? GL_NEAREST : GL_LINEAR;
    gl.BlitFramebuffer(0, 0, width_, height_, left, bottom, left + width, bottom + height, GL_COLOR_BUFFER_BIT, filter);
    TraceGlErrors(gl, "glBlitFramebuffer");
    if (scissor) gl.Enable(GL_SCISSOR_TEST);
}
