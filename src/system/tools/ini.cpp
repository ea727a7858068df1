/*
 * Parses INI text line by line into an ordered list of sections, writes such a list back as text,
 * and looks sections and values up by case-blind name. Duplicates are kept and lookups return the
 * first. ReadTextFile loads the text that ParseIni takes.
 */
#include "system/tools/ini.h"

#include "system/file/file.h"

namespace {

std::string Trim(const std::string& text) {
    // Carriage returns are trimmed as well, so CRLF text parses like LF text.
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IniNamesEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::vector<IniSection> ParseIni(const std::string& text) {
    std::vector<IniSection> sections;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        // A last line without a newline still ends the loop, because pos then passes text.size().
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            std::size_t close = line.find(']');
            if (close == std::string::npos) continue;
            // Text after the first ']' is ignored, and "[]" gives a section with an empty name.
            sections.push_back({Trim(line.substr(1, close - 1)), {}});
            continue;
        }
        std::size_t equals = line.find('=');
        // The split is at the first '=', so a value may hold more of them. Pairs before any
        // section header are dropped.
        if (equals == std::string::npos || sections.empty()) continue;
        sections.back().values.emplace_back(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return sections;
}

std::string FormatIni(const std::vector<IniSection>& sections) {
    std::string text;
    for (const IniSection& section : sections) {
        // Nothing is added around names and values, so text made from ParseIni output parses back
        // to the same sections.
        text += "[" + section.name + "]\n";
        for (const auto& [name, value] : section.values) text += name + "=" + value + "\n";
    }
    return text;
}

IniSection* FindIniSection(std::vector<IniSection>& sections, const std::string& name) {
    for (IniSection& section : sections)
        if (IniNamesEqual(section.name, name)) return &section;
    return nullptr;
}

const std::string* FindIniValue(const IniSection& section, const std::string& name) {
    for (const auto& [key, value] : section.values)
        if (IniNamesEqual(key, name)) return &value;
    return nullptr;
}

bool ReadTextFile(const char* path, std::string* text) {
    FileReader reader;
    if (!reader.Open(path)) return false;
    const std::int64_t size = reader.GetSizeUpTo(kTextFileMax);
    // A negative size from GetSizeUpTo ends the read with false before any bytes are read.
    if (size < 0) return false;
    text->assign(static_cast<std::size_t>(size), '\0');
    return reader.ReadExact(text->data(), text->size());
}
