/*
 * Lookups between control names and ids, between key names and virtual keys, and a one-byte record
 * of the last key pressed. Every lookup is a linear scan of a fixed table, and the first match
 * wins. An unknown control name fails a check. An unknown key name falls back to its first byte,
 * and an unknown virtual key gives a null name.
 */
#include "system/control/control_names.h"

#include <cstring>

#include "common/report.h"
#include "system/control/control_ids.h"

// KeyCodeFromName tries these names before its first-byte fallback, so "f1" gives its table key
// while a lone "f" gives 0x66.
const KeyNameEntry kAssignableKeyNames[ASSIGNABLE_KEY_NAME_NUM] = {
    {"up", 0x26},      {"down", 0x28},     {"left", 0x25},     {"right", 0x27},    {"enter", 0x0D},
    {"shift", 0x10},   {"control", 0x11},  {"space", 0x20},    {"pageUp", 0x21},   {"pageDown", 0x22},
    {"end", 0x23},     {"home", 0x24},     {"insert", 0x2D},   {"delete", 0x2E},   {"help", 0x2F},
    {"back", 0x08},    {"tab", 0x09},      {"esc", 0x1B},      {"numPad0", 0x60},  {"numPad1", 0x61},
    {"numPad2", 0x62}, {"numPad3", 0x63},  {"numPad4", 0x64},  {"numPad5", 0x65},  {"numPad6", 0x66},
    {"numPad7", 0x67}, {"numPad8", 0x68},  {"numPad9", 0x69},  {"numPad*", 0x6A},  {"numPad+", 0x6B},
    {"numPad-", 0x6D}, {"numPad.", 0x6E},  {"numPad/", 0x6F},  {"f1", 0x70},       {"f2", 0x71},
    {"f3", 0x72},      {"f4", 0x73},       {"f5", 0x74},       {"f6", 0x75},       {"f7", 0x76},
    {"f8", 0x77},      {"f9", 0x78},       {"f10", 0x79},      {"f11", 0x7A},      {"f12", 0x7B},
    {"f13", 0x7C},     {"f14", 0x7D},      {"f15", 0x7E},      {"f16", 0x7F},      {"f17", 0x80},
    {"f18", 0x81},     {"f19", 0x82},      {"f20", 0x83},      {"f21", 0x84},      {"f22", 0x85},
    {"f23", 0x86},     {"f24", 0x87},      {"=", 0xBD},        {"^", 0xDE},        {"￥", 0xDC},
    {"[", 0xDB},       {"@", 0xC0},        {"+", 0xBB},        {"*", 0xBA},        {"]", 0xDD},
    {",", 0xBC},       {".", 0xBE},        {"?", 0xBF},        {"_", 0xE2},
};

// Only GetReservedKeyName reads this table; KeyCodeFromName never matches these names.
const KeyNameEntry kReservedKeyNames[RESERVED_KEY_NAME_NUM] = {
    {"半角／全角／漢字", 0xF4},
    {"半角／全角／漢字", 0xF3},
    {"CapsLock", 0xF0},
    {"ウィンドウズキーL", 0x5B},
    {"ウィンドウズキーR", 0x5C},
    {"メニューキー", 0x5D},
    {"ALT", 0x12},
    {"無変換", 0x1D},
    {"カタカナ／ひらがな／ローマ字", 0xF2},
    {"NumLock", 0x90},
    {"ScrollLock", 0x91},
    {"Pause/Break", 0x13},
    {"前候補/変換/全候補", 0x1C},
};

namespace {

// Indexed by ControlId: ControlIdFromName returns the position, so the order must follow the enum.
const char* const kControlNames[CTLID_MAX] = {"UP", "DOWN", "LEFT", "RIGHT", "A",  "B",   "C",    "X",
                                              "Y",  "Z",    "LS",   "RS",    "LS2", "RS2", "START"};

// Shared by SetLastKeyDown and GetLastKeyDown; it stays 0 until the first key-down.
std::uint8_t s_lastKeyDown = 0;

template <int N>
const char* NameOfKey(const KeyNameEntry (&table)[N], int virtualKey) {
    // Only the low byte is compared, so 0x126 is looked up as 0x26 and gives "up".
    const auto key = static_cast<std::uint8_t>(virtualKey);
    for (const KeyNameEntry& entry : table) {
        if (entry.virtualKey == key) return entry.name;
    }
    return nullptr;
}

}  // namespace

int ControlIdFromName(const char* text) {
    int id = 0;
    while (id < CTLID_MAX && std::strcmp(kControlNames[id], text) != 0) ++id;
    // The loop leaves id at CTLID_MAX only when no name matches, so this check rejects exactly the
    // unknown names.
    VM_VERIFY(id >=0 && id<CTLID_MAX);
    return id;
}

int KeyCodeFromName(const char* text) {
    for (const KeyNameEntry& entry : kAssignableKeyNames) {
        if (std::strcmp(entry.name, text) == 0) return entry.virtualKey;
    }
    // The cast keeps a byte above 0x7F from turning negative. Case matters: "a" gives 0x61, not
    // the 0x41 of "A".
    return static_cast<unsigned char>(text[0]);
}

const char* GetKeyName(int virtualKey) { return NameOfKey(kAssignableKeyNames, virtualKey); }

const char* GetReservedKeyName(int virtualKey) { return NameOfKey(kReservedKeyNames, virtualKey); }

// Only the low byte is kept, so 0x126 is stored as 0x26.
void SetLastKeyDown(int virtualKey) { s_lastKeyDown = static_cast<std::uint8_t>(virtualKey); }

std::uint8_t GetLastKeyDown() { return s_lastKeyDown; }
