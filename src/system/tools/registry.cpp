/*
 * Keeps keyed text values in an INI file plus an in-memory list of volatile sections. Each read
 * and write loads the file again instead of caching it. Lookups try the volatile sections first
 * and then the file, so a volatile key hides a file section of the same name. A write to a file
 * section rewrites the whole file through the INI formatter.
 */
#include "system/tools/registry.h"

#include <cstdio>
#include <vector>

#include "platform/file.h"
#include "system/file/file.h"
#include "system/tools/ini.h"

namespace {

std::vector<IniSection> g_volatileKeys;
// Holds ReadRegistryString's result. Each read clears it first, so a miss returns the empty text.
char g_registryText[kRegistryTextSize];

const char* RootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
        case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RegistryRoot::Users: return "HKEY_USERS";
    }
    return "";
}

std::string SectionName(RegistryRoot root, const char* key) {
    // CurrentUser with key A\B gives HKEY_CURRENT_USER\A\B; a null key gives the root name and a
    // lone backslash.
    return std::string(RootName(root)) + "\\" + (key != nullptr ? key : "");
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::vector<IniSection> LoadFile() {
    std::string text;
    // A missing or unreadable file reads as no sections, so reads miss and writes create volatile
    // keys.
    if (!ReadTextFile(RegistryFilePath().c_str(), &text)) return {};
    return ParseIni(text);
}

bool SaveFile(const std::vector<IniSection>& sections) {
    std::string text = FormatIni(sections);
    FileWriter writer;
    if (!writer.Open(RegistryFilePath().c_str())) return false;
    bool written = writer.Write(text.data(), text.size());
    return writer.Close() && written;
}

}  // namespace

std::string RegistryFilePath() { return HostConfigFolder() + "/registry.ini"; }

void ClearVolatileRegistryKeys() { g_volatileKeys.clear(); }

const char* ReadRegistryString(RegistryRoot root, const char* key, const char* value) {
    g_registryText[0] = '\0';
    if (value == nullptr) return g_registryText;
    std::string name = SectionName(root, key);
    std::vector<IniSection> file;
    IniSection* section = FindIniSection(g_volatileKeys, name);
    // The file is loaded only when no volatile section matches. The pointer may then point into
    // this local vector, which outlives the copy below.
    if (section == nullptr) {
        file = LoadFile();
        section = FindIniSection(file, name);
    }
    const std::string* text = section != nullptr ? FindIniValue(*section, value) : nullptr;
    if (text != nullptr) std::snprintf(g_registryText, sizeof g_registryText, "%s", text->c_str());
    return g_registryText;
}

bool WriteRegistryString(RegistryRoot root, const char* key, const char* value, const char* text) {
    if (key == nullptr || value == nullptr || text == nullptr) return false;
    std::string name = SectionName(root, key);
    std::string valueName = value, valueText = text;
    // These characters would break the line structure of the INI text on the next load, so they
    // are refused before anything changes.
    if (HasLineBreak(name) || name.find(']') != std::string::npos || HasLineBreak(valueName) ||
        valueName.find('=') != std::string::npos || HasLineBreak(valueText))
        return false;

    // Replaces the first value whose name matches under the INI comparison, else appends a new one
    // at the end of the section.
    auto set = [&](IniSection& section) {
        for (auto& [n, v] : section.values)
            if (IniNamesEqual(n, valueName)) {
                v = valueText;
                return;
            }
        section.values.emplace_back(valueName, valueText);
    };
    if (IniSection* section = FindIniSection(g_volatileKeys, name)) {
        set(*section);
        return true;
    }
    std::vector<IniSection> file = LoadFile();
    if (IniSection* section = FindIniSection(file, name)) {
        set(*section);
        // Only a section that the file already holds is written back.
        return SaveFile(file);
    }
    // A section found in neither place becomes volatile and never reaches the file.
    g_volatileKeys.push_back({name, {}});
    set(g_volatileKeys.back());
    return true;
}

int DeleteRegistryKey(RegistryRoot root, const char* key) {
    std::string name = SectionName(root, key);
    bool deleted = false;
    for (auto it = g_volatileKeys.begin(); it != g_volatileKeys.end(); ++it)
        if (IniNamesEqual(it->name, name)) {
            g_volatileKeys.erase(it);
            deleted = true;
            break;
        }
    // The file is checked even after a volatile key was removed, so a name held in both places is
    // removed from both.
    std::vector<IniSection> file = LoadFile();
    for (auto it = file.begin(); it != file.end(); ++it)
        if (IniNamesEqual(it->name, name)) {
            file.erase(it);
            if (!SaveFile(file)) return 0;
            deleted = true;
            break;
        }
    return deleted ? 1 : 0;
}
