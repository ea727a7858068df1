/*
 * Parses effect files, a line-based text format, into an `EffectDescription` and answers lookups
 * on it. Lines starting with `@` are directives declaring parameters, vertex and fragment
 * programs, techniques and their passes; the lines after `@vertex` or `@fragment` up to the next
 * directive are that program's source. `Parser` takes one line at a time and `Finish` checks the
 * whole file once every line is read; `ParseEffectFile` splits the text into lines, and
 * `LoadEffectFile` reads the file first. A failure leaves the description empty with one message
 * naming the file.
 */
#include "platform/graphics_effect_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/debug_output.h"
#include "platform/file.h"

namespace {

struct ParamTypeName {
    const char* name;
    EffectParamType type;
    int size;
};
// Each type's spelling in `@parameter` and how many values it takes; the texture type takes none.
// The lookups by type further down read the same table.
constexpr ParamTypeName PARAM_TYPES[] = {
    {"float", EffectParamType::Float, 1}, {"vec2", EffectParamType::Vec2, 2},       {"vec4", EffectParamType::Vec4, 4},
    {"mat4", EffectParamType::Mat4, 16},  {"texture", EffectParamType::Texture, 0},
};

struct BlendName {
    const char* name;
    EffectBlend blend;
};
constexpr BlendName BLENDS[] = {
    {"opaque", EffectBlend::Opaque},     {"alpha", EffectBlend::Alpha},       {"add", EffectBlend::Add},
    {"addalpha", EffectBlend::AddAlpha}, {"multiply", EffectBlend::Multiply},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits on spaces and tabs only; runs of them give no empty tokens, and a blank line gives none
// at all.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A letter or `_` first, then letters, digits or `_`, at most EFFECT_NAME_MAX characters; e.g.
// `_a1` passes, `1a` fails.
bool IsName(const std::string& text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(EFFECT_NAME_MAX)) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// The whole token must be a number: `1.5x` stops early and fails, and an overflow such as `1e40`
// becomes infinite and fails.
bool ParseFloat(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

bool ParsePassNumber(const std::string& text, int& number) {
    // One or two decimal digits, so `07` reads as 7; the number must stay below EFFECT_PASS_MAX.
    if (text.empty() || text.size() > 2) return false;
    number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return number < EFFECT_PASS_MAX;
}

bool HasProgram(const std::vector<EffectProgram>& programs, const std::string& name) {
    for (const EffectProgram& p : programs)
        if (p.name == name) return true;
    return false;
}

class Parser {
public:
    Parser(const char* name, EffectDescription& out) : name_(name), out_(out) {}

    // One line without its line end; false with the error set.
    bool Line(const std::string& line, int number) {
        line_ = number;
        // A `@` only in the first column makes a directive, and such a line always yields at least
        // one token; inside a program block every other line, blank or comment-like, is kept as
        // source.
        if (!line.empty() && line[0] == '@') return Directive(Tokens(line));
        if (block_ != nullptr) {
            block_->source += line;
            block_->source += '\n';
            return true;
        }
        const std::vector<std::string> tokens = Tokens(line);
        // Outside a block only blank lines and lines whose first token begins with `#` or `//` are
        // allowed.
        if (tokens.empty() || tokens[0][0] == '#' || tokens[0].rfind("//", 0) == 0) return true;
        return Fail("text outside a program block");
    }

    // Runs after the last line, so passes may name programs declared later; its errors carry no
    // line number since they concern the whole file, and a technique without passes is reported
    // before any missing program.
    bool Finish() {
        block_ = nullptr;
        for (const EffectTechnique& technique : out_.techniques) {
            if (technique.passes.empty()) return Fail("technique " + technique.name + " has no pass", false);
            for (const EffectPass& pass : technique.passes) {
                if (!HasProgram(out_.vertexPrograms, pass.vertex))
                    return Fail("pass " + std::to_string(pass.number) + " of " + technique.name +
                                    " names the missing vertex program " + pass.vertex,
                                false);
                if (!HasProgram(out_.fragmentPrograms, pass.fragment))
                    return Fail("pass " + std::to_string(pass.number) + " of " + technique.name +
                                    " names the missing fragment program " + pass.fragment,
                                false);
            }
        }
        if (out_.techniques.empty()) return Fail("no technique", false);
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what, bool withLine = true) {
        // The message is `<name> line <n>: <what>`, or without the line part for whole-file
        // checks; only the last failure is kept.
        error_ = std::string(name_) + (withLine ? " line " + std::to_string(line_) : "") + ": " + what;
        return false;
    }

    bool Directive(const std::vector<std::string>& t) {
        // Any directive closes the open program block, so a program's source ends at the next `@`
        // line.
        block_ = nullptr;
        const std::string& word = t[0];
        if (word == "@parameter") return Parameter(t);
        if (word == "@vertex") return Program(t, out_.vertexPrograms);
        if (word == "@fragment") return Program(t, out_.fragmentPrograms);
        if (word == "@technique") return Technique(t);
        if (word == "@pass") return Pass(t);
        return Fail("unknown directive " + word);
    }

    bool Parameter(const std::vector<std::string>& t) {
        if (t.size() < 3) return Fail("@parameter needs a type and a name");
        const ParamTypeName* type = nullptr;
        for (const ParamTypeName& p : PARAM_TYPES)
            if (t[1] == p.name) type = &p;
        if (type == nullptr) return Fail("unknown parameter type " + t[1]);
        if (!IsName(t[2])) return Fail("bad parameter name " + t[2]);
        // Names are unique across all parameters, whatever their types.
        if (FindEffectParameter(out_, t[2].c_str()) != nullptr) return Fail("parameter " + t[2] + " given twice");
        const int values = static_cast<int>(t.size()) - 3;
        // Either no values, keeping the defaults, or exactly the type's count; a texture therefore
        // accepts none.
        if (values != 0 && values != type->size)
            return Fail("parameter " + t[2] + " needs " + std::to_string(type->size) + " values");
        EffectParameter parameter;
        parameter.name = t[2];
        parameter.type = type->type;
        // A matrix without values defaults to identity: indices 0, 5, 10 and 15 are the diagonal
        // of its 16 values.
        if (type->type == EffectParamType::Mat4)
            for (int i = 0; i < 4; ++i) parameter.value[i * 5] = 1.0f;
        for (int i = 0; i < values; ++i)
            if (!ParseFloat(t[3 + static_cast<std::size_t>(i)], parameter.value[i]))
                return Fail("bad value " + t[3 + static_cast<std::size_t>(i)] + " of " + t[2]);
        // The count is of texture parameters already kept, so the EFFECT_TEXTURE_MAX-th one is
        // still accepted and the next fails.
        if (type->type == EffectParamType::Texture && EffectTextureCount(out_) >= EFFECT_TEXTURE_MAX)
            return Fail("more than " + std::to_string(EFFECT_TEXTURE_MAX) + " texture parameters");
        out_.parameters.push_back(parameter);
        return true;
    }

    bool Program(const std::vector<std::string>& t, std::vector<EffectProgram>& programs) {
        if (t.size() != 2 || !IsName(t[1])) return Fail(t[0] + " needs one name");
        if (HasProgram(programs, t[1])) return Fail("program " + t[1] + " given twice");
        // The recorded line is the first source line, the one after the directive; `block_` then
        // points into the vector, which the reserve in ParseEffectFile keeps from moving.
        programs.push_back(EffectProgram{t[1], std::string(), line_ + 1});
        block_ = &programs.back();
        return true;
    }

    bool Technique(const std::vector<std::string>& t) {
        if (t.size() != 2 || !IsName(t[1])) return Fail("@technique needs one name");
        if (FindEffectTechnique(out_, t[1].c_str()) != nullptr) return Fail("technique " + t[1] + " given twice");
        out_.techniques.push_back(EffectTechnique{t[1], {}});
        return true;
    }

    bool Pass(const std::vector<std::string>& t) {
        // A pass belongs to the most recent `@technique`; whether its programs exist is checked
        // only in Finish.
        if (out_.techniques.empty()) return Fail("@pass before any @technique");
        if (t.size() != 5) return Fail("@pass needs a number, two programs and a blend");
        EffectPass pass;
        if (!ParsePassNumber(t[1], pass.number)) return Fail("bad pass number " + t[1]);
        EffectTechnique& technique = out_.techniques.back();
        if (FindEffectPass(technique, pass.number) != nullptr) return Fail("pass " + t[1] + " given twice");
        if (!IsName(t[2]) || !IsName(t[3])) return Fail("bad program name in @pass");
        pass.vertex = t[2];
        pass.fragment = t[3];
        bool known = false;
        for (const BlendName& b : BLENDS)
            if (t[4] == b.name) {
                pass.blend = b.blend;
                known = true;
            }
        if (!known) return Fail("unknown blend " + t[4]);
        technique.passes.push_back(pass);
        return true;
    }

    const char* name_;
    EffectDescription& out_;
    EffectProgram* block_ = nullptr;  // the program whose source lines are being read
    int line_ = 0;
    std::string error_;
};

}  // namespace

// Table lookups; a type or blend not in the tables gives 0 or an empty name.
int EffectParamSize(EffectParamType type) {
    for (const ParamTypeName& p : PARAM_TYPES)
        if (p.type == type) return p.size;
    return 0;
}

const char* EffectParamTypeName(EffectParamType type) {
    for (const ParamTypeName& p : PARAM_TYPES)
        if (p.type == type) return p.name;
    return "";
}

const char* EffectBlendName(EffectBlend blend) {
    for (const BlendName& b : BLENDS)
        if (b.blend == blend) return b.name;
    return "";
}

bool ParseEffectFile(const char* text, std::size_t size, const char* name, EffectDescription& out, std::string& error) {
    out = EffectDescription{};
    // Programs are appended while their blocks are open: reserve so that the open block's
    // address stays put. Each program takes at least one line, so the line count bounds them.
    std::size_t lines = 1;
    // E.g. the text `a\nb\n` counts 3: one more than its line ends.
    for (std::size_t i = 0; i < size; ++i) lines += text[i] == '\n' ? 1 : 0;
    out.vertexPrograms.reserve(lines);
    out.fragmentPrograms.reserve(lines);

    Parser parser(name, out);
    std::size_t start = 0;
    int number = 0;
    bool ok = true;
    // `start` reaches size + 1 after a last line without a line end, or exactly size after a final
    // line end, which the empty-line check below stops.
    while (ok && start <= size) {
        std::size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        std::size_t stop = end;
        // A CR before the LF is dropped, so CRLF files read the same.
        if (stop > start && text[stop - 1] == '\r') --stop;
        ++number;
        // A zero byte anywhere in the line fails the file with its line number, before the line is
        // parsed.
        if (std::memchr(text + start, '\0', stop - start) != nullptr) {
            error = std::string(name) + " line " + std::to_string(number) + ": a zero byte";
            ok = false;
            break;
        }
        if (end == size && stop == start) break;  // no text after the last line end
        ok = parser.Line(std::string(text + start, stop - start), number);
        start = end + 1;
    }
    if (ok) ok = parser.Finish();
    if (!ok) {
        // After a zero byte the message is already set and the parser's is empty; a parser failure
        // replaces whatever `error` held.
        if (error.empty() || !parser.error().empty()) error = parser.error();
        out = EffectDescription{};
        return false;
    }
    return true;
}

bool LoadEffectFile(const char* path, EffectDescription& out) {
    out = EffectDescription{};
    std::string text;
    // Every read outcome but Read ends here with its own message; parse errors already name the
    // file through `path`.
    switch (HostReadWholeFile(path, EFFECT_FILE_MAX, text)) {
        case HostReadWhole::Read:
            break;
        case HostReadWhole::CannotOpen:
            DebugPrintf("effect: \"%s\" cannot be opened\n", path);
            return false;
        case HostReadWhole::NoSize:
        case HostReadWhole::TooLarge:
            DebugPrintf("effect: \"%s\" is larger than %zu bytes or has no size\n", path, EFFECT_FILE_MAX);
            return false;
        case HostReadWhole::ShortRead:
            DebugPrintf("effect: \"%s\" could not be read whole\n", path);
            return false;
    }
    std::string error;
    if (!ParseEffectFile(text.data(), text.size(), path, out, error)) {
        DebugPrintf("effect: %s\n", error.c_str());
        return false;
    }
    return true;
}

const EffectTechnique* FindEffectTechnique(const EffectDescription& effect, const char* name) {
    if (name == nullptr) return nullptr;
    for (const EffectTechnique& t : effect.techniques)
        if (t.name == name) return &t;
    return nullptr;
}

const EffectPass* FindEffectPass(const EffectTechnique& technique, int number) {
    for (const EffectPass& p : technique.passes)
        if (p.number == number) return &p;
    return nullptr;
}

// The highest pass number plus one, e.g. passes 0 and 2 give 3, so callers must expect gaps.
int EffectPassCount(const EffectTechnique& technique) {
    int count = 0;
    for (const EffectPass& p : technique.passes)
        if (p.number + 1 > count) count = p.number + 1;
    return count;
}

int EffectTechniqueIndex(const EffectDescription& effect, const char* name) {
    const EffectTechnique* technique = FindEffectTechnique(effect, name);
    // The technique's position in the vector, from the pointer difference; -1 when the name is
    // unknown.
    return technique != nullptr ? static_cast<int>(technique - effect.techniques.data()) : -1;
}

int EffectParameterIndex(const EffectDescription& effect, const char* name) {
    const EffectParameter* parameter = FindEffectParameter(effect, name);
    return parameter != nullptr ? static_cast<int>(parameter - effect.parameters.data()) : -1;
}

const EffectParameter* FindEffectParameter(const EffectDescription& effect, const char* name) {
    if (name == nullptr) return nullptr;
    for (const EffectParameter& p : effect.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Units number texture parameters in declaration order, skipping the others: for float a, texture
// b, texture c, c is unit 1.
int EffectTextureUnit(const EffectDescription& effect, const char* name) {
    if (name == nullptr) return -1;
    int unit = 0;
    for (const EffectParameter& p : effect.parameters) {
        if (p.type != EffectParamType::Texture) continue;
        if (p.name == name) return unit;
        ++unit;
    }
    return -1;
}

int EffectTextureCount(const EffectDescription& effect) {
    int count = 0;
    for (const EffectParameter& p : effect.parameters) count += p.type == EffectParamType::Texture ? 1 : 0;
    return count;
}
