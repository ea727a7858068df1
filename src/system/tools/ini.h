// A small INI text reader and writer: "[section]" lines and "name=value" lines; names compare
// without regard to ASCII letter case; blanks around names and values are dropped; lines
// starting with ';' or '#' and lines of neither form are skipped.
#pragma once

#include <cstdint>

#include <string>
#include <utility>
#include <vector>

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
};

bool IniNamesEqual(const std::string& a, const std::string& b);
std::vector<IniSection> ParseIni(const std::string& text);
std::string FormatIni(const std::vector<IniSection>& sections);
// The section of that name, or null.
IniSection* FindIniSection(std::vector<IniSection>& sections, const std::string& name);
// The value of that name in the section, or null.
const std::string* FindIniValue(const IniSection& section, const std::string& name);
// The largest text file `ReadTextFile` takes: the settings files hold a few hundred bytes.
constexpr std::int64_t kTextFileMax = std::int64_t{16} << 20;
// Reads a whole text file through the file layer; false when it cannot be read (a file above
// kTextFileMax bytes is refused, reported with its size).
bool ReadTextFile(const char* path, std::string* text);
