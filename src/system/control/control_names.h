// Names of controls and keys, as scripts ("@INPUTMAP") and the key-assignment screen use them,
// and the last key pressed.
#pragma once

#include <cstdint>

struct KeyNameEntry {
    const char* name;
    std::uint8_t virtualKey;
};

constexpr int ASSIGNABLE_KEY_NAME_NUM = 69;
constexpr int RESERVED_KEY_NAME_NUM = 13;

// The keys that can be assigned, by name ("up", "numPad0", "f1", "￥", ...). Letters and digits
// are not listed: they are named by themselves.
extern const KeyNameEntry kAssignableKeyNames[ASSIGNABLE_KEY_NAME_NUM];
// The keys that cannot be assigned (Alt, the Windows keys, the Japanese input keys, ...).
extern const KeyNameEntry kReservedKeyNames[RESERVED_KEY_NAME_NUM];

// "UP" 0, "DOWN" 1, "LEFT" 2, "RIGHT" 3, "A" 4, "B" 5, "C" 6, "X" 7, "Y" 8, "Z" 9, "LS" 10,
// "RS" 11, "LS2" 12, "RS2" 13, "START" 14 (exact, case-sensitive); any other text stops on
// "id >=0 && id<CTLID_MAX".
int ControlIdFromName(const char* text);
// The virtual key of the first assignable key with this name; otherwise the first byte of the
// text ("A" gives 0x41, "7" gives 0x37, "" gives 0).
int KeyCodeFromName(const char* text);
// The name of the first assignable key (`GetReservedKeyName`: reserved key) whose virtual key is
// the argument's low byte; null when there is none.
const char* GetKeyName(int virtualKey);
const char* GetReservedKeyName(int virtualKey);

// The virtual key of the latest key-down (its low byte); the keyboard callback stores the key on
// every key-down and 0 on every key-up.
void SetLastKeyDown(int virtualKey);
std::uint8_t GetLastKeyDown();
