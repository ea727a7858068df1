/*
 * Holds the program's one keyboard table and one joystick table in a file-local object that fills
 * itself with the defaults when it is constructed; every getter, setter and search works on that
 * object. The Copy functions move whole tables, always CTLID_MAX bytes or JOYSTICK_BUTTON_MAX
 * masks, so every buffer passed to them or to the Get and Set table calls must hold that many
 * entries.
 */
#include "system/control/key_tables.h"

#include "common/report.h"

namespace {

// The current tables; the defaults until something changes them.
struct KeyTables {
    std::uint8_t keys[CTLID_MAX];
    std::int32_t buttons[JOYSTICK_BUTTON_MAX];

    KeyTables() {
        CopyKeyboardKeyTable(keys, kDefaultKeyboardKeys);
        CopyJoystickButtonTable(buttons, kDefaultJoystickButtons);
    }
};

KeyTables s_tables;

}  // namespace

void CopyKeyboardKeyTable(std::uint8_t* pDest, const std::uint8_t* pSource) {
    for (int id = 0; id < CTLID_MAX; ++id) pDest[id] = pSource[id];
}

void SetKeyboardKeyTable(const std::uint8_t* pKeys) { CopyKeyboardKeyTable(s_tables.keys, pKeys); }
void GetKeyboardKeyTable(std::uint8_t* pKeys) { CopyKeyboardKeyTable(pKeys, s_tables.keys); }
void GetDefaultKeyboardKeyTable(std::uint8_t* pKeys) { CopyKeyboardKeyTable(pKeys, kDefaultKeyboardKeys); }
void ResetKeyboardKeyTable() { CopyKeyboardKeyTable(s_tables.keys, kDefaultKeyboardKeys); }

std::uint8_t GetKeyboardKey(int id) {
    // The range check comes before the read, so a bad id stops instead of reading outside the
    // table.
    if (!(id >= 0 && id < CTLID_MAX)) VM_STOP("id<CTLID_MAX");
    return s_tables.keys[id];
}

void SetKeyboardKey(int id, int virtualKey) {
    if (!(id >= 0 && id < CTLID_MAX)) VM_STOP("id<CTLID_MAX");
    // Only the low byte is kept, so 0x141 is stored as 0x41.
    s_tables.keys[id] = static_cast<std::uint8_t>(virtualKey);
}

int FindControlIdOfKey(int virtualKey) {
    const auto key = static_cast<std::uint8_t>(virtualKey);
    for (int id = 0; id < CTLID_MAX; ++id) {
        // When several ids share a key the lowest id wins, and the argument is compared by its low
        // byte as well.
        if (s_tables.keys[id] == key) return id;
    }
    return -1;
}

void CopyJoystickButtonTable(std::int32_t* pDest, const std::int32_t* pSource) {
    for (int n = 0; n < JOYSTICK_BUTTON_MAX; ++n) pDest[n] = pSource[n];
}

void SetJoystickButtonTable(const std::int32_t* pMasks) { CopyJoystickButtonTable(s_tables.buttons, pMasks); }
void GetJoystickButtonTable(std::int32_t* pMasks) { CopyJoystickButtonTable(pMasks, s_tables.buttons); }
void GetDefaultJoystickButtonTable(std::int32_t* pMasks) { CopyJoystickButtonTable(pMasks, kDefaultJoystickButtons); }
void ResetJoystickButtonTable() { CopyJoystickButtonTable(s_tables.buttons, kDefaultJoystickButtons); }

std::int32_t GetJoystickButton(int id) {
    if (!(id >= 0 && id < JOYSTICK_BUTTON_MAX)) VM_STOP("id<JOYSTICK_BUTTON_MAX");
    return s_tables.buttons[id];
}

void SetJoystickButton(int id, std::int32_t mask) {
    if (!(id >= 0 && id < JOYSTICK_BUTTON_MAX)) VM_STOP("id<JOYSTICK_BUTTON_MAX");
    s_tables.buttons[id] = mask;
}

int FindJoystickButtonByMask(std::int32_t mask) {
    for (int n = 0; n < JOYSTICK_BUTTON_MAX; ++n) {
        // The comparison is exact: a button whose mask holds more bits than the argument does not
        // match.
        if (s_tables.buttons[n] == mask) return n;
    }
    return -1;
}
