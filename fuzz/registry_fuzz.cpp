// Feeds arbitrary bytes as the registry's INI file, read through the file layer as the registry
// reads it. Whatever the text, the sections and values read write out again and read back the
// same, and every name read is found again by its own name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/report.h"
#include "fuzz_input_file.h"
#include "system/tools/ini.h"

namespace {

bool SameSections(const std::vector<IniSection>& a, const std::vector<IniSection>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].values != b[i].values) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;
    static const FuzzInputFile file("registry");
    if (!file.Write(data, size)) std::abort();
    std::string text;
    if (!ReadTextFile(file.path(), &text)) std::abort();
    if (text.size() != size) std::abort();
    std::vector<IniSection> sections = ParseIni(text);
    if (!SameSections(sections, ParseIni(FormatIni(sections)))) std::abort();
    for (IniSection& section : sections) {
        IniSection* found = FindIniSection(sections, section.name);
        if (found == nullptr || !IniNamesEqual(found->name, section.name)) std::abort();
        for (const auto& [name, value] : section.values)
            if (FindIniValue(section, name) == nullptr) std::abort();
    }
    return 0;
}
