// Feeds arbitrary text to the effect file reader. A file that reads has techniques with passes
// whose programs all exist, found again by name; one that is refused leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics_effect_file.h"

namespace {

// Linear search by exact name; an empty list gives false.
bool HasProgram(const std::vector<EffectProgram>& programs, const std::string& name) {
    for (const EffectProgram& p : programs)
        if (p.name == name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EffectDescription effect;
    std::string error;
    const bool ok = ParseEffectFile(reinterpret_cast<const char*>(data), size, "fuzz.fx", effect, error);
    if (!ok) {
        // rfind at position 0 is a prefix test, so a refused file's error must start with its
        // name. A refused file must also leave no techniques or parameters.
        if (error.rfind("fuzz.fx", 0) != 0 || !effect.techniques.empty() || !effect.parameters.empty()) std::abort();
        return 0;
    }
    if (effect.techniques.empty() || EffectTextureCount(effect) > EFFECT_TEXTURE_MAX) std::abort();
    for (const EffectTechnique& technique : effect.techniques) {
        // Lookup must return this very element, so a technique whose name resolves to an earlier
        // one fails.
        if (FindEffectTechnique(effect, technique.name.c_str()) != &technique || technique.passes.empty()) std::abort();
        for (const EffectPass& pass : technique.passes) {
            // A pass number must lie below both EFFECT_PASS_MAX and the technique's own pass
            // count.
            if (pass.number < 0 || pass.number >= EFFECT_PASS_MAX || pass.number >= EffectPassCount(technique))
                std::abort();
            if (FindEffectPass(technique, pass.number) != &pass) std::abort();
            // Both programs a pass names must exist in their lists.
            if (!HasProgram(effect.vertexPrograms, pass.vertex) || !HasProgram(effect.fragmentPrograms, pass.fragment))
                std::abort();
        }
    }
    // The same identity rule applies to parameters.
    for (const EffectParameter& parameter : effect.parameters)
        if (FindEffectParameter(effect, parameter.name.c_str()) != &parameter) std::abort();
    return 0;
}
