#include "platform/keycode.h"

#include <cstddef>

namespace {

struct KeyPosition {
    unsigned short scancode;    // USB HID usage id
    unsigned char virtualKey;
};

// Every key with a virtual key, by USB HID usage id.
constexpr KeyPosition kKeyPositions[] = {
    // Letters A to Z, digits 1 to 9 and 0.
    {4, 0x41}, {5, 0x42}, {6, 0x43}, {7, 0x44}, {8, 0x45}, {9, 0x46}, {10, 0x47}, {11, 0x48}, {12, 0x49},
    {13, 0x4A}, {14, 0x4B}, {15, 0x4C}, {16, 0x4D}, {17, 0x4E}, {18, 0x4F}, {19, 0x50}, {20, 0x51}, {21, 0x52},
    {22, 0x53}, {23, 0x54}, {24, 0x55}, {25, 0x56}, {26, 0x57}, {27, 0x58}, {28, 0x59}, {29, 0x5A},
    {30, 0x31}, {31, 0x32}, {32, 0x33}, {33, 0x34}, {34, 0x35}, {35, 0x36}, {36, 0x37}, {37, 0x38}, {38, 0x39},
    {39, 0x30},
    // Enter, Esc, Backspace, Tab, Space.
    {40, 0x0D}, {41, 0x1B}, {42, 0x08}, {43, 0x09}, {44, 0x20},
    // The punctuation keys by their place on a Japanese keyboard.
    {45, 0xBD},  // -=
    {46, 0xDE},  // ^~
    {47, 0xC0},  // @`
    {48, 0xDB},  // [{
    {49, 0xDD},  // ]}
    {50, 0xDD},  // ]} as some keyboards report it
    {51, 0xBB},  // ;+
    {52, 0xBA},  // :*
    {53, 0xF3},  // 半角/全角
    {54, 0xBC},  // ,<
    {55, 0xBE},  // .>
    {56, 0xBF},  // /?
    {57, 0xF0},  // 英数 (Caps Lock)
    // F1 to F12.
    {58, 0x70}, {59, 0x71}, {60, 0x72}, {61, 0x73}, {62, 0x74}, {63, 0x75}, {64, 0x76}, {65, 0x77}, {66, 0x78},
    {67, 0x79}, {68, 0x7A}, {69, 0x7B},
    // Print Screen, Scroll Lock, Pause, Insert, Home, Page Up, Delete, End, Page Down.
    {70, 0x2C}, {71, 0x91}, {72, 0x13}, {73, 0x2D}, {74, 0x24}, {75, 0x21}, {76, 0x2E}, {77, 0x23}, {78, 0x22},
    // Right, left, down, up.
    {79, 0x27}, {80, 0x25}, {81, 0x28}, {82, 0x26},
    // Num Lock and the keypad: / * - + Enter, 1 to 9, 0, the decimal point.
    {83, 0x90}, {84, 0x6F}, {85, 0x6A}, {86, 0x6D}, {87, 0x6B}, {88, 0x0D},
    {89, 0x61}, {90, 0x62}, {91, 0x63}, {92, 0x64}, {93, 0x65}, {94, 0x66}, {95, 0x67}, {96, 0x68}, {97, 0x69},
    {98, 0x60}, {99, 0x6E},
    {100, 0xE2},  // the extra key of ISO keyboards
    {101, 0x5D},  // the menu key
    // F13 to F24, Help.
    {104, 0x7C}, {105, 0x7D}, {106, 0x7E}, {107, 0x7F}, {108, 0x80}, {109, 0x81}, {110, 0x82}, {111, 0x83},
    {112, 0x84}, {113, 0x85}, {114, 0x86}, {115, 0x87}, {117, 0x2F},
    // The Japanese keys: _ろ, カタカナ/ひらがな, ￥, 変換, 無変換.
    {135, 0xE2}, {136, 0xF2}, {137, 0xDC}, {138, 0x1C}, {139, 0x1D},
    // Left and right Ctrl, Shift, Alt and Windows keys.
    {224, 0x11}, {225, 0x10}, {226, 0x12}, {227, 0x5B}, {228, 0x11}, {229, 0x10}, {230, 0x12}, {231, 0x5C},
};

// Up to three key ids per virtual key (Enter, the two Shift, Ctrl and Alt keys have two).
constexpr int KEYS_PER_VIRTUAL_KEY = 3;

struct VirtualKeyTable {
    short scancodes[VIRTUAL_KEY_NUM][KEYS_PER_VIRTUAL_KEY];
    unsigned char virtualKeys[KEY_SCANCODE_NUM];
};

constexpr VirtualKeyTable MakeVirtualKeyTable() {
    VirtualKeyTable table{};
    for (auto& keys : table.scancodes)
        for (short& key : keys) key = -1;
    for (const KeyPosition& position : kKeyPositions) {
        table.virtualKeys[position.scancode] = position.virtualKey;
        short* keys = table.scancodes[position.virtualKey];
        int i = 0;
        while (keys[i] >= 0) ++i;  // fails to compile when a virtual key has more than three keys
        keys[i] = static_cast<short>(position.scancode);
    }
    return table;
}

constexpr VirtualKeyTable kVirtualKeyTable = MakeVirtualKeyTable();

}  // namespace

int VirtualKeyOfScancode(int scancode) {
    if (scancode < 0 || scancode >= KEY_SCANCODE_NUM) return 0;
    return kVirtualKeyTable.virtualKeys[scancode];
}

bool IsVirtualKeyDown(const InputDevice& input, int virtualKey) {
    for (short scancode : kVirtualKeyTable.scancodes[virtualKey & 0xFF]) {
        if (scancode >= 0 && input.IsKeyDown(scancode)) return true;
    }
    return false;
}
