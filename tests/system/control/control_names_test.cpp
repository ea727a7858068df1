// Control and key names, the key tables and the last key.
#include "system/control/control_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "input_fixture.h"
#include "support/stop_matchers.h"
#include "system/control/key_tables.h"

namespace {

// The names are listed in control-id order, so each array index is the id its name must map to.
TEST(ControlNames, EveryControlNameGivesItsId) {
    const char* names[CTLID_MAX] = {"UP", "DOWN", "LEFT", "RIGHT", "A",  "B",   "C",    "X",
                                    "Y",  "Z",    "LS",   "RS",    "LS2", "RS2", "START"};
    for (int id = 0; id < CTLID_MAX; ++id) EXPECT_EQ(id, ControlIdFromName(names[id])) << names[id];
}

// Matching is exact and case-sensitive. Lower case, a trailing space and the empty string all fail
// the id range check and stop, rather than giving a sentinel id.
TEST(ControlNames, AnyOtherTextStops) {
    EXPECT_STOP(ControlIdFromName("up"), "id >=0 && id<CTLID_MAX");
    EXPECT_STOP(ControlIdFromName("START "), "id >=0 && id<CTLID_MAX");
    EXPECT_STOP(ControlIdFromName(""), "id >=0 && id<CTLID_MAX");
}

// A table name gives its own code. Any other text gives the code of its first character, so "Quit"
// gives the same code as "Q", and "Space", capitalised and so not in the table, gives its first
// character's code. The empty string gives 0.
TEST(ControlNames, KeyCodeFromName) {
    struct Case {
        const char* text;
        int key;
    };
    const Case cases[] = {
        {"space", 0x20}, {"up", 0x26},   {"enter", 0x0D},   {"numPad0", 0x60}, {"numPad9", 0x69},
        {"numPad/", 0x6F}, {"f1", 0x70}, {"f24", 0x87},     {"=", 0xBD},       {"￥", 0xDC},
        {"_", 0xE2},     {"A", 0x41},    {"7", 0x37},       {"Q", 0x51},       {"Quit", 0x51},
        {"Space", 0x53},  // not a table name: its first character
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, KeyCodeFromName(c.text)) << '"' << c.text << '"';
}

// Pairwise checks over the whole table: no two entries share a name or a virtual key, so both
// name-to-code and code-to-name lookups are unambiguous. The first and last entries pin the
// table's order.
TEST(ControlNames, TheTablesHoldEveryNameOnce) {
    EXPECT_STREQ("up", kAssignableKeyNames[0].name);
    EXPECT_STREQ("_", kAssignableKeyNames[ASSIGNABLE_KEY_NAME_NUM - 1].name);
    for (int i = 0; i < ASSIGNABLE_KEY_NAME_NUM; ++i) {
        for (int j = i + 1; j < ASSIGNABLE_KEY_NAME_NUM; ++j) {
            EXPECT_STRNE(kAssignableKeyNames[i].name, kAssignableKeyNames[j].name);
            EXPECT_NE(kAssignableKeyNames[i].virtualKey, kAssignableKeyNames[j].virtualKey) << i << " " << j;
        }
        // A table name always wins over its first character.
        EXPECT_EQ(kAssignableKeyNames[i].virtualKey, KeyCodeFromName(kAssignableKeyNames[i].name));
    }
}

// GetKeyName names only table keys and masks the code to its low byte, so 0x125 reads as 0x25.
// Other codes, letters included, give null. GetReservedKeyName covers a separate reserved set,
// where 0xF3 and 0xF4 share one name.
TEST(ControlNames, KeyNamesByCode) {
    EXPECT_STREQ("space", GetKeyName(0x20));
    EXPECT_STREQ("f13", GetKeyName(0x7C));
    EXPECT_STREQ("left", GetKeyName(0x125));  // the low byte counts
    EXPECT_EQ(nullptr, GetKeyName(0x41));     // letters are named by themselves
    EXPECT_EQ(nullptr, GetKeyName(0x12));
    EXPECT_STREQ("ALT", GetReservedKeyName(0x12));
    EXPECT_STREQ("半角／全角／漢字", GetReservedKeyName(0xF3));
    EXPECT_STREQ("半角／全角／漢字", GetReservedKeyName(0xF4));
    EXPECT_STREQ("カタカナ／ひらがな／ローマ字", GetReservedKeyName(0xF2));
    EXPECT_STREQ("前候補/変換/全候補", GetReservedKeyName(0x1C));
    EXPECT_EQ(nullptr, GetReservedKeyName(0x20));
}

// Only the low byte is kept, so 0x158 reads back as 0x58, and 0 reads back as 0.
TEST(ControlNames, LastKeyKeepsTheLowByte) {
    SetLastKeyDown(0x158);
    EXPECT_EQ(0x58, GetLastKeyDown());
    SetLastKeyDown(0);
    EXPECT_EQ(0, GetLastKeyDown());
}

// The InputTest base resets both tables before and after each test, so these tests start from the
// defaults and leave none of their changes behind.
class KeyTables : public InputTest {};

// Setting a whole table replaces the live values but leaves the default tables untouched, and
// Reset copies the defaults back. Keyboard slot 8 goes from the chosen 9 back to 0x53, and
// joystick slot 10 from 1024 back to 0x4000.
TEST_F(KeyTables, StartAsTheOptionDefaultsAndReset) {
    std::uint8_t keys[CTLID_MAX];
    GetKeyboardKeyTable(keys);
    EXPECT_EQ(0, std::memcmp(keys, kDefaultKeyboardKeys, sizeof keys));
    std::int32_t masks[JOYSTICK_BUTTON_MAX];
    GetJoystickButtonTable(masks);
    EXPECT_EQ(0, std::memcmp(masks, kDefaultJoystickButtons, sizeof masks));

    const std::uint8_t chosen[CTLID_MAX] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    SetKeyboardKeyTable(chosen);
    EXPECT_EQ(9, GetKeyboardKey(8));
    GetDefaultKeyboardKeyTable(keys);
    EXPECT_EQ(0x53, keys[8]);
    ResetKeyboardKeyTable();
    EXPECT_EQ(0x53, GetKeyboardKey(8));

    const std::int32_t chosenMasks[JOYSTICK_BUTTON_MAX] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    SetJoystickButtonTable(chosenMasks);
    EXPECT_EQ(1024, GetJoystickButton(10));
    GetDefaultJoystickButtonTable(masks);
    EXPECT_EQ(0x4000, masks[10]);
    ResetJoystickButtonTable();
    EXPECT_EQ(0x4000, GetJoystickButton(10));
}

// Both lookups return the lowest matching index. After Z takes A's key, A is still found, also
// through the unmasked 0x158, and Z's former key 0x44 maps to no id. Button 0 already holds 0x10,
// so button 7 is never reported. A mask must match exactly, so 0x30 finds nothing.
TEST_F(KeyTables, LookupsAnswerTheLowestMatch) {
    SetKeyboardKey(CTLID_Z, 0x58);  // X now on A and Z
    EXPECT_EQ(CTLID_A, FindControlIdOfKey(0x58));
    EXPECT_EQ(CTLID_A, FindControlIdOfKey(0x158));
    EXPECT_EQ(-1, FindControlIdOfKey(0x44));  // D lost its id
    SetJoystickButton(7, 0x10);
    EXPECT_EQ(0, FindJoystickButtonByMask(0x10));
    EXPECT_EQ(-1, FindJoystickButtonByMask(0x0800));
    EXPECT_EQ(-1, FindJoystickButtonByMask(0x30));  // exact masks only
}

// Both sides just outside the range, -1 and the table size, stop with the quoted assertion text,
// in the getters and setters alike.
TEST_F(KeyTables, IdsAndButtonsOutsideTheTablesStop) {
    for (int id : {-1, CTLID_MAX}) {
        EXPECT_STOP(GetKeyboardKey(id), "id<CTLID_MAX");
        EXPECT_STOP(SetKeyboardKey(id, 0x41), "id<CTLID_MAX");
    }
    for (int n : {-1, JOYSTICK_BUTTON_MAX}) {
        EXPECT_STOP(GetJoystickButton(n), "id<JOYSTICK_BUTTON_MAX");
        EXPECT_STOP(SetJoystickButton(n, 0x10), "id<JOYSTICK_BUTTON_MAX");
    }
}

}  // namespace
