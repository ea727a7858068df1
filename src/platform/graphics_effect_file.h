// Effect files: the program's shaders as one text file of its own format ("Quillmesh3.fx").
//
// The file is read line by line (LF or CR LF). A line that begins with "@" is a directive;
// outside a program block, blank lines and lines beginning with "#" or "//" are comments.
//
//   @parameter <type> <name> [values]   a parameter every program can read; types float, vec2,
//                                       vec4, mat4 (defaults 0, the identity for mat4, or exactly
//                                       as many values as the type holds) and texture
//   @vertex <name>                      a vertex program: the GLSL lines up to the next directive
//   @fragment <name>                    a fragment program, likewise
//   @technique <name>                   starts a technique; the passes below belong to it
//   @pass <n> <vertex> <fragment> <blend>
//                                       pass n (0 to 31) of the technique: the two programs and
//                                       the blend, one of opaque, alpha (source alpha over),
//                                       add (one + one), addalpha (source alpha + one) and
//                                       multiply (destination × source)
//
// Programs are GLSL 3.30 bodies without a #version line: the device puts its own prologue first
// (the version, the parameters' uniform declarations and the helpers of the layer's convention,
// sdl/gl_convention.h). Vertex programs read the attributes of their vertex format. A file that
// breaks a rule is refused as a whole, with the file's name and the line in the message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr int EFFECT_PASS_MAX = 32;                // pass numbers 0 to 31
constexpr int EFFECT_TEXTURE_MAX = 8;              // texture parameters, one texture unit each
constexpr int EFFECT_NAME_MAX = 63;                // characters of a name
constexpr std::size_t EFFECT_FILE_MAX = 1u << 20;  // bytes of an effect file

enum class EffectParamType { Float, Vec2, Vec4, Mat4, Texture };
enum class EffectBlend { Opaque, Alpha, Add, AddAlpha, Multiply };

struct EffectParameter {
    std::string name;
    EffectParamType type = EffectParamType::Float;
    float value[16] = {};  // the default, as many floats as the type holds
};

struct EffectProgram {
    std::string name;
    std::string source;
    int line = 0;  // the file line of the first source line, for compiler messages
};

struct EffectPass {
    int number = 0;
    std::string vertex;
    std::string fragment;
    EffectBlend blend = EffectBlend::Opaque;
};

struct EffectTechnique {
    std::string name;
    std::vector<EffectPass> passes;  // in file order
};

struct EffectDescription {
    std::vector<EffectParameter> parameters;  // textures among them in file order
    std::vector<EffectProgram> vertexPrograms;
    std::vector<EffectProgram> fragmentPrograms;
    std::vector<EffectTechnique> techniques;
};

// Floats a parameter of the type holds (0 for a texture).
int EffectParamSize(EffectParamType type);
const char* EffectParamTypeName(EffectParamType type);
const char* EffectBlendName(EffectBlend blend);

// Parses the text of the file `name`. False with `error` ("<name> line <n>: <what>") and `out`
// emptied when the file breaks a rule.
bool ParseEffectFile(const char* text, std::size_t size, const char* name, EffectDescription& out, std::string& error);
// Reads and parses the file; false (the reason on the debug output, naming the file) when it
// cannot be read or is refused.
bool LoadEffectFile(const char* path, EffectDescription& out);

const EffectTechnique* FindEffectTechnique(const EffectDescription& effect, const char* name);
const EffectPass* FindEffectPass(const EffectTechnique& technique, int number);
// The highest pass number + 1.
int EffectPassCount(const EffectTechnique& technique);
// The place of the technique or parameter of that name in the file's list; -1 when there is none.
int EffectTechniqueIndex(const EffectDescription& effect, const char* name);
int EffectParameterIndex(const EffectDescription& effect, const char* name);
// The parameter of that name; null when there is none.
const EffectParameter* FindEffectParameter(const EffectDescription& effect, const char* name);
// The texture unit of a texture parameter: its place among the file's textures; -1 for others.
int EffectTextureUnit(const EffectDescription& effect, const char* name);
int EffectTextureCount(const EffectDescription& effect);
