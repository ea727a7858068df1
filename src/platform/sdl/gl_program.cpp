/*
 * Builds the device's OpenGL programs. Each stage's source is four strings: the layer's prologue,
 * the declarations, a #line mark and the body. BuildGlProgram compiles the vertex stage, and the
 * fragment stage only if the first succeeds. It then binds the four attribute locations, links,
 * and looks up the layer's uniforms. A failed build leaves the program empty.
 */
#include "platform/sdl/gl_program.h"

#include <cstdio>

#include "platform/debug_output.h"
#include "platform/sdl/gl_convention.h"

namespace {

GLuint Compile(const GlFunctions& gl, GLenum stage, const std::string& declarations, const std::string& body, int line,
               const char* what) {
    char lineMark[32];  // programs may be built during a frame: nothing here takes the heap
    // The mark restarts the compiler's count at the body, so an error on the body's first line is
    // reported as `line` (40 reports 40 however long the prologue is); zero or less becomes 1.
    std::snprintf(lineMark, sizeof lineMark, "#line %d\n", line > 0 ? line : 1);
    const char* parts[4] = {GlProgramPrologue(), declarations.c_str(), lineMark, body.c_str()};
    const GLuint shader = gl.CreateShader(stage);
    gl.ShaderSource(shader, 4, parts, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    char log[2048] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    DebugPrintf("OpenGL: the %s program of %s does not compile:\n%s\n",
                stage == GL_VERTEX_SHADER ? "vertex" : "fragment", what, log);
    gl.DeleteShader(shader);
    return 0;
}

}  // namespace

bool BuildGlProgram(const GlFunctions& gl, const std::string& declarations, const std::string& vertexBody,
                    int vertexLine, const std::string& fragmentBody, int fragmentLine, const char* what,
                    GlProgram& program) {
    std::vector<GLint> parameters = std::move(program.parameters);  // keeps the room reserved for them
    // Resetting first means every failing return below leaves name 0 and uniforms at -1, while the
    // cleared vector keeps its capacity.
    program = GlProgram{};
    parameters.clear();
    program.parameters = std::move(parameters);
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, declarations, vertexBody, vertexLine, what);
    // The fragment stage is not compiled once the vertex stage has failed.
    const GLuint fragment =
        vertex == 0 ? 0 : Compile(gl, GL_FRAGMENT_SHADER, declarations, fragmentBody, fragmentLine, what);
    if (fragment == 0) {
        if (vertex != 0) gl.DeleteShader(vertex);
        return false;
    }
    const GLuint name = gl.CreateProgram();
    gl.AttachShader(name, vertex);
    gl.AttachShader(name, fragment);
    // Locations take effect only when bound before LinkProgram.
    gl.BindAttribLocation(name, GL_ATTRIB_POSITION, "a_position");
    gl.BindAttribLocation(name, GL_ATTRIB_NORMAL, "a_normal");
    gl.BindAttribLocation(name, GL_ATTRIB_COLOUR, "a_colour");
    gl.BindAttribLocation(name, GL_ATTRIB_TEXCOORD, "a_texcoord");
    gl.LinkProgram(name);
    // Attached shaders are only flagged for deletion here; OpenGL frees them with the program.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[2048] = {};
        gl.GetProgramInfoLog(name, sizeof log, nullptr, log);
        DebugPrintf("OpenGL: the programs of %s do not link:\n%s\n", what, log);
        gl.DeleteProgram(name);
        return false;
    }
    program.name = name;
    // A uniform the program does not use gives -1, and OpenGL ignores setting location -1.
    program.flipY = gl.GetUniformLocation(name, "vm_FlipY");
    program.viewport = gl.GetUniformLocation(name, "vm_Viewport");
    program.pointOffset = gl.GetUniformLocation(name, "vm_PointOffset");
    program.fogEnable = gl.GetUniformLocation(name, "vm_FogEnable");
    program.fogColour = gl.GetUniformLocation(name, "vm_FogColour");
    return true;
}

void DeleteGlProgram(const GlFunctions& gl, GlProgram& program) {
    if (program.name != 0) gl.DeleteProgram(program.name);
    program = GlProgram{};
}
