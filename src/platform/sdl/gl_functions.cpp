#include "platform/sdl/gl_functions.h"

#include <SDL.h>

#include "platform/debug_output.h"

namespace {

template <typename Function>
bool Load(Function& function, const char* name) {
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    if (function != nullptr) return true;
    DebugPrintf("OpenGL: the function %s is missing\n", name);
    return false;
}

}  // namespace

bool LoadGlFunctions(GlFunctions& gl) {
    return Load(gl.GetError, "glGetError") && Load(gl.GetString, "glGetString") && Load(gl.Viewport, "glViewport") &&
           Load(gl.ClearColor, "glClearColor") && Load(gl.ClearDepth, "glClearDepth") && Load(gl.Clear, "glClear") &&
           Load(gl.ColorMask, "glColorMask") && Load(gl.DepthMask, "glDepthMask") &&
           Load(gl.PixelStorei, "glPixelStorei") && Load(gl.ReadPixels, "glReadPixels") && Load(gl.Enable, "glEnable") &&
           Load(gl.Disable, "glDisable") && Load(gl.IsEnabled, "glIsEnabled") && Load(gl.Scissor, "glScissor") &&
           Load(gl.GetIntegerv, "glGetIntegerv") && Load(gl.GenFramebuffers, "glGenFramebuffers") &&
           Load(gl.DeleteFramebuffers, "glDeleteFramebuffers") && Load(gl.BindFramebuffer, "glBindFramebuffer") &&
           Load(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Load(gl.CheckFramebufferStatus, "glCheckFramebufferStatus") &&
           Load(gl.BlitFramebuffer, "glBlitFramebuffer") && Load(gl.GenRenderbuffers, "glGenRenderbuffers") &&
           Load(gl.DeleteRenderbuffers, "glDeleteRenderbuffers") && Load(gl.BindRenderbuffer, "glBindRenderbuffer") &&
           Load(gl.RenderbufferStorage, "glRenderbufferStorage");
}

bool TraceGlErrors(const GlFunctions& gl, const char* call) {
    bool clean = true;
    // A lost context keeps reporting errors; a bounded loop keeps that from hanging.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = gl.GetError();
        if (error == GL_NO_ERROR) break;
        DebugPrintf("OpenGL: %s failed with error 0x%04x\n", call, static_cast<unsigned>(error));
        clean = false;
    }
    return clean;
}
