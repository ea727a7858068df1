/*
 * Fills the GlFunctions table by looking up each OpenGL entry point through SDL_GL_GetProcAddress,
 * which needs a current context. LoadGlFunctions stops logging and loading at the first missing
 * required function. Only after all required ones load does it fetch the optional buffer-storage
 * entry point, and only when SDL reports the extension. TraceGlErrors drains and logs pending
 * OpenGL errors so callers can check a group of calls without stopping.
 */
#include "platform/sdl/gl_functions.h"

#include <SDL.h>

#include "platform/debug_output.h"

namespace {

// Function is deduced from the table member, so one template serves every pointer type. The
// reinterpret_cast is needed because SDL returns a void pointer, which does not convert implicitly
// to a function pointer. A missing function is logged by name, and the member is left null.
template <typename Function>
bool Load(Function& function, const char* name) {
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    if (function != nullptr) return true;
    DebugPrintf("OpenGL: the function %s is missing\n", name);
    return false;
}

}  // namespace

bool LoadGlFunctions(GlFunctions& gl) {
    // Each line is skipped once ok is false, so only the first missing function is logged and the
    // rest keep their null defaults.
    bool ok = true;
    ok = ok && Load(gl.GetError, "glGetError");
    ok = ok && Load(gl.GetString, "glGetString");
    ok = ok && Load(gl.Viewport, "glViewport");
    ok = ok && Load(gl.ClearColor, "glClearColor");
    ok = ok && Load(gl.ClearDepth, "glClearDepth");
    ok = ok && Load(gl.Clear, "glClear");
    ok = ok && Load(gl.Flush, "glFlush");
    ok = ok && Load(gl.Finish, "glFinish");
    ok = ok && Load(gl.ColorMask, "glColorMask");
    ok = ok && Load(gl.DepthMask, "glDepthMask");
    ok = ok && Load(gl.PixelStorei, "glPixelStorei");
    ok = ok && Load(gl.ReadPixels, "glReadPixels");
    ok = ok && Load(gl.Enable, "glEnable");
    ok = ok && Load(gl.Disable, "glDisable");
    ok = ok && Load(gl.IsEnabled, "glIsEnabled");
    ok = ok && Load(gl.Scissor, "glScissor");
    ok = ok && Load(gl.GetIntegerv, "glGetIntegerv");
    ok = ok && Load(gl.GenFramebuffers, "glGenFramebuffers");
    ok = ok && Load(gl.DeleteFramebuffers, "glDeleteFramebuffers");
    ok = ok && Load(gl.BindFramebuffer, "glBindFramebuffer");
    ok = ok && Load(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok = ok && Load(gl.FramebufferTexture2D, "glFramebufferTexture2D");
    ok = ok && Load(gl.CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok = ok && Load(gl.BlitFramebuffer, "glBlitFramebuffer");
    ok = ok && Load(gl.GenRenderbuffers, "glGenRenderbuffers");
    ok = ok && Load(gl.DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok = ok && Load(gl.BindRenderbuffer, "glBindRenderbuffer");
    ok = ok && Load(gl.RenderbufferStorage, "glRenderbufferStorage");
    ok = ok && Load(gl.DepthRange, "glDepthRange");
    ok = ok && Load(gl.DepthFunc, "glDepthFunc");
    ok = ok && Load(gl.CullFace, "glCullFace");
    ok = ok && Load(gl.FrontFace, "glFrontFace");
    ok = ok && Load(gl.PolygonMode, "glPolygonMode");
    ok = ok && Load(gl.BlendFunc, "glBlendFunc");
    ok = ok && Load(gl.BlendEquation, "glBlendEquation");
    ok = ok && Load(gl.GenTextures, "glGenTextures");
    ok = ok && Load(gl.DeleteTextures, "glDeleteTextures");
    ok = ok && Load(gl.BindTexture, "glBindTexture");
    ok = ok && Load(gl.ActiveTexture, "glActiveTexture");
    ok = ok && Load(gl.TexImage2D, "glTexImage2D");
    ok = ok && Load(gl.TexSubImage2D, "glTexSubImage2D");
    ok = ok && Load(gl.TexParameteri, "glTexParameteri");
    ok = ok && Load(gl.GenerateMipmap, "glGenerateMipmap");
    ok = ok && Load(gl.GetTexImage, "glGetTexImage");
    ok = ok && Load(gl.CreateShader, "glCreateShader");
    ok = ok && Load(gl.ShaderSource, "glShaderSource");
    ok = ok && Load(gl.CompileShader, "glCompileShader");
    ok = ok && Load(gl.GetShaderiv, "glGetShaderiv");
    ok = ok && Load(gl.GetShaderInfoLog, "glGetShaderInfoLog");
    ok = ok && Load(gl.DeleteShader, "glDeleteShader");
    ok = ok && Load(gl.CreateProgram, "glCreateProgram");
    ok = ok && Load(gl.AttachShader, "glAttachShader");
    ok = ok && Load(gl.BindAttribLocation, "glBindAttribLocation");
    ok = ok && Load(gl.LinkProgram, "glLinkProgram");
    ok = ok && Load(gl.GetProgramiv, "glGetProgramiv");
    ok = ok && Load(gl.GetProgramInfoLog, "glGetProgramInfoLog");
    ok = ok && Load(gl.DeleteProgram, "glDeleteProgram");
    ok = ok && Load(gl.UseProgram, "glUseProgram");
    ok = ok && Load(gl.GetUniformLocation, "glGetUniformLocation");
    ok = ok && Load(gl.Uniform1i, "glUniform1i");
    ok = ok && Load(gl.Uniform1f, "glUniform1f");
    ok = ok && Load(gl.Uniform1fv, "glUniform1fv");
    ok = ok && Load(gl.Uniform2fv, "glUniform2fv");
    ok = ok && Load(gl.Uniform4fv, "glUniform4fv");
    ok = ok && Load(gl.UniformMatrix4fv, "glUniformMatrix4fv");
    ok = ok && Load(gl.GenVertexArrays, "glGenVertexArrays");
    ok = ok && Load(gl.DeleteVertexArrays, "glDeleteVertexArrays");
    ok = ok && Load(gl.BindVertexArray, "glBindVertexArray");
    ok = ok && Load(gl.GenBuffers, "glGenBuffers");
    ok = ok && Load(gl.DeleteBuffers, "glDeleteBuffers");
    ok = ok && Load(gl.BindBuffer, "glBindBuffer");
    ok = ok && Load(gl.BufferData, "glBufferData");
    ok = ok && Load(gl.BufferSubData, "glBufferSubData");
    ok = ok && Load(gl.MapBufferRange, "glMapBufferRange");
    ok = ok && Load(gl.UnmapBuffer, "glUnmapBuffer");
    ok = ok && Load(gl.VertexAttribPointer, "glVertexAttribPointer");
    ok = ok && Load(gl.EnableVertexAttribArray, "glEnableVertexAttribArray");
    ok = ok && Load(gl.DrawArrays, "glDrawArrays");
    ok = ok && Load(gl.DrawElements, "glDrawElements");
    ok = ok && Load(gl.DrawElementsBaseVertex, "glDrawElementsBaseVertex");
    ok = ok && Load(gl.FenceSync, "glFenceSync");
    ok = ok && Load(gl.ClientWaitSync, "glClientWaitSync");
    ok = ok && Load(gl.DeleteSync, "glDeleteSync");
    // BufferStorage is looked up only when every required function loaded and SDL reports
    // GL_ARB_buffer_storage; even then it may be null, and its absence never makes loading fail,
    // so users must test it before calling.
    if (ok && SDL_GL_ExtensionSupported("GL_ARB_buffer_storage") == SDL_TRUE)
        gl.BufferStorage = reinterpret_cast<PFNGLBUFFERSTORAGEPROC>(SDL_GL_GetProcAddress("glBufferStorage"));
    // The result covers the required functions only; a context without buffer storage still loads.
    return ok;
}

bool TraceGlErrors(const GlFunctions& gl, const char* call) {
    bool clean = true;
    // A lost context keeps reporting errors; a bounded loop keeps that from hanging.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = gl.GetError();
        if (error == GL_NO_ERROR) break;
        // The code is printed in hexadecimal next to the caller's label, which names the group of
        // calls that failed.
        DebugPrintf("OpenGL: %s failed with error 0x%04x\n", call, static_cast<unsigned>(error));
        clean = false;
    }
    // False if even one error was read, so callers can treat the preceding calls as failed.
    return clean;
}
