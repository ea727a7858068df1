/*
 * Wraps the platform layer and adds text helpers. Text returned as const char* lives in module
 * buffers: one for folder and INI text, one for character replacement. A single module-wide search
 * object backs FindFirst, FindNext, FindEnd and IsFoundFolder, so only one such search runs at a
 * time.
 */
#include "system/tools/util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/input.h"
#include "system/tools/ini.h"

namespace {

constexpr std::size_t kIniTextMax = 260;
// INI values are copied with room for 260 characters plus the terminator, so the shared buffer
// must be larger.
static_assert(kUtilTextSize > kIniTextMax);

char g_text[kUtilTextSize];
char g_replaced[kUtilTextSize];
HostFind g_find;

const char* ToText(const std::string& text) {
    // Text that does not fit whole comes back empty rather than cut.
    std::snprintf(g_text, sizeof g_text, "%s", text.size() < sizeof g_text ? text.c_str() : "");
    return g_text;
}

// Decodes one UTF-8 sequence at p; advances p; invalid or cut sequences give U+FFFD.
char32_t DecodeUtf8(const unsigned char*& p) {
    constexpr char32_t kReplacement = 0xFFFD;
    unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    // Bytes C0, C1 and F5 to FF never start a sequence. This rejects overlong two-byte leads here;
    // the minimum check below catches longer overlong forms.
    int extra = (lead >= 0xC2 && lead <= 0xDF) ? 1 : (lead >= 0xE0 && lead <= 0xEF) ? 2
              : (lead >= 0xF0 && lead <= 0xF4) ? 3 : -1;
    if (extra < 0) return kReplacement;
    // The lead keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((*p & 0xC0) != 0x80) return kReplacement;  // the terminator stops here too
        code = (code << 6) | (*p++ & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0, which is below 0x800, so it is replaced. Surrogate halves and values
    // above U+10FFFF are replaced as well.
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
    return code;
}

}  // namespace

void ImeOff(InputDevice& input) { input.StopTextInput(); }

const char* CurrentFolder() {
    std::string folder = HostCurrentFolder();
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    return ToText(folder);
}

int AnsiToWide(const char* text, wchar_t* wide, int capacity) {
    if (wide == nullptr || capacity <= 0) return 0;
    int written = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*p != 0 && written < capacity - 1) wide[written++] = static_cast<wchar_t>(DecodeUtf8(p));
    wide[written++] = L'\0';
    return written;
}

int AnsiToWide(wchar_t* wide, int capacity, const char* text) { return AnsiToWide(text, wide, capacity); }

void ForEachToken(const char* text, const std::function<void(int index, const char* token)>& callback) {
    if (text == nullptr) return;
    int index = 0;
    const char* p = text;
    while (*p != '\0') {
        while (*p == ' ' || *p == '/') ++p;
        if (*p == '\0') break;
        // Each token runs to the next blank or slash, and runs of separators give no empty tokens.
        // "a//b c" calls back with (0,"a"), (1,"b") and (2,"c").
        std::size_t length = std::strcspn(p, " /");
        // The copy gives the callback a terminated token without touching the input.
        std::string token(p, length);
        callback(index++, token.c_str());
        p += length;
    }
}

const char* ReplaceChar(const char* text, char from, char to) {
    std::snprintf(g_replaced, sizeof g_replaced, "%s", text != nullptr ? text : "");
    for (char* p = g_replaced; *p != '\0'; ++p)
        if (*p == from) *p = to;
    return g_replaced;
}

const char* BlanksToQuestionMarks(const char* text) { return ReplaceChar(text, ' ', '?'); }
const char* QuestionMarksToBlanks(const char* text) { return ReplaceChar(text, '?', ' '); }

std::int32_t ClampedDecimal(const char* text) {
    if (text == nullptr) return 0;
    // strtoll saturates at the 64-bit limits, and the checks below narrow that to 32 bits.
    // "3000000000" gives 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool JoinPath(char* path, std::size_t capacity, const char* name) {
    if (path == nullptr || name == nullptr) return false;
    std::size_t length = strnlen(path, capacity);
    if (length >= capacity) return false;
    // "dir" plus "f" gives "dir/f" and needs 6 bytes; "dir/" plus "f" adds no separator.
    bool separator = length > 0 && path[length - 1] != '/' && path[length - 1] != '\\';
    std::size_t extra = std::strlen(name);
    // The size check comes before any write, so the path is unchanged when it fails.
    if (length + (separator ? 1 : 0) + extra + 1 > capacity) return false;
    if (separator) path[length++] = '/';
    std::memcpy(path + length, name, extra + 1);
    return true;
}

bool CreateFolder(const char* path) { return HostCreateFolder(path); }
bool RemoveFolder(const char* path) { return HostRemoveFolder(path); }
bool CopyFileOver(const char* from, const char* to) { return HostCopyFile(from, to); }
bool DeleteFileAt(const char* path) { return HostDeleteFile(path); }

int FileExists(const char* pattern) {
    HostFind find;
    // A local search object leaves the shared search of FindFirst and FindNext undisturbed.
    return find.First(pattern) ? 1 : 0;
}

const char* FindFirst(const char* pattern) { return g_find.First(pattern) ? g_find.Name() : nullptr; }
const char* FindNext() { return g_find.Next() ? g_find.Name() : nullptr; }
void FindEnd() { g_find.End(); }
bool IsFoundFolder() { return g_find.IsFolder(); }

bool IsFolder(const char* path) { return HostIsFolder(path); }
bool SetCurrentFolder(const char* path) { return HostSetCurrentFolder(path); }
const char* ModuleFolder() { return ToText(HostProgramFolder()); }

std::uint64_t DiskFreeBytes(const char* root) {
    std::uint64_t bytes = 0;
    // A failed query gives 0, the same as a full disk.
    return HostDiskSpace(root, &bytes, nullptr) ? bytes : 0;
}

std::uint64_t DiskTotalBytes(const char* root) {
    std::uint64_t bytes = 0;
    return HostDiskSpace(root, nullptr, &bytes) ? bytes : 0;
}

const char* ReadIniString(const char* section, const char* key, const char* file) {
    g_text[0] = '\0';
    std::string text;
    if (section == nullptr || key == nullptr || !ReadTextFile(file, &text)) return g_text;
    std::vector<IniSection> sections = ParseIni(text);
    const IniSection* found = FindIniSection(sections, section);
    const std::string* value = found != nullptr ? FindIniValue(*found, key) : nullptr;
    // The size limit cuts a longer value to its first 260 characters.
    if (value != nullptr) std::snprintf(g_text, kIniTextMax + 1, "%s", value->c_str());
    return g_text;
}
