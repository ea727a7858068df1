// The key assignment on the null backend: the rows it lists and where, the texts of a row, the
// swap rules for keys and buttons (a key or button no control uses included), and the screen
// driven frame by frame from the option screen: waiting for decide to be let go, jumping to a
// pressed key's row, listening for a key, blinking, resetting, and the copy back on exit that
// the option screen then saves.
#include "task/game/task_inputassignment.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>

#include "system/control/control_names.h"
#include "system/file/byte_order.h"
#include "system/option/options_file.h"
#include "task/game/option_screen_fixture.h"

namespace {

constexpr int VK_Q = 0x51;
constexpr int VK_Z = 0x5A;     // run's key
constexpr int VK_LEFT = 0x25;  // left's key

class InputAssignment : public OptionScreenTest {
protected:
    // The option screen open with the cursor on the key-configuration row; decide held down.
    void OpenFromOptions() {
        CreateOptionScreen();
        for (int i = 0; i < OPTION_ROW_KEYCONFIG; ++i) Press(CTLID_DOWN);
        HoldControl(CTLID_A, true);
        Frames(1);
        ASSERT_TRUE(P1::EnableTaskHandle(GetInputAssignTask()));
        TakeLog();
    }
    static const InputAssignRow& Row(int i) { return GetInputAssignWork().rows[i]; }
    static std::wstring Text(const TextSprite* sprite) { return sprite->rec.text; }
    static bool TextHidden(const TextSprite* sprite) { return (sprite->rec.attribute & ATR_HIDE) != 0; }
    static int Cursor() { return GetInputAssignWork().cursor; }
};

TEST_F(InputAssignment, ListsTheFifteenControlsWithLabelsEndingAt150) {
    GetOptionEditCopy().SetDefaults();
    CreateInputAssignment();
    const wchar_t* labels[INPUTASSIGN_ROW_NUM] = {
        L"攻撃／決定／投げる", L"防御", L"走る／持つ", L"アイテム画面／装備画面／オプション画面", L"アイテム０",
        L"アイテム１", L"アイテム２", L"ゲーム終了", L"１人称視点／前宙返り", L"カメラを真後ろへ", L"置く",
        L"移動-上", L"移動-下", L"移動-右", L"移動-左"};
    const int controls[INPUTASSIGN_ROW_NUM] = {4, 13, 5, 14, 7, 8, 9, 12, 11, 10, 6, 0, 1, 3, 2};
    const int widths[INPUTASSIGN_ROW_NUM] = {110, 100, 80, 135, 80, 80, 80, 80, 110, 110, 50, 50, 50, 50, 50};
    for (int i = 0; i < INPUTASSIGN_ROW_NUM; ++i) {
        const InputAssignRow& row = Row(i);
        EXPECT_EQ(controls[i], row.def->control) << i;
        EXPECT_EQ(std::wstring(labels[i]), Text(row.label)) << i;
        EXPECT_EQ(150 - widths[i], row.label->rec.x) << i;
        EXPECT_EQ(150, row.button->rec.x) << i;
        EXPECT_EQ(182, row.key->rec.x) << i;
        for (const TextSprite* text : {row.label, row.button, row.key}) {
            EXPECT_EQ(74 + 8 * i, text->rec.y) << i;
            EXPECT_EQ(0xFF00FF00u, text->rec.colour) << i;
            EXPECT_EQ(0x400000u, text->rec.attribute) << i;
        }
    }
    const Sprite2DDrawRec& cursor = GetInputAssignWork().sprites[IA_CURSOR]->rec;
    EXPECT_EQ(32, cursor.x);
    EXPECT_EQ(74, cursor.y);
    EXPECT_EQ(0, GetInputAssignmentResult());
}

// Button: the button whose mask is 1 << c; key: its name, else the code as a character.
TEST_F(InputAssignment, RowTextsNameTheButtonAndTheKey) {
    const struct {
        int control;
        const wchar_t* button;
        int key;
        const wchar_t* keyText;
    } cases[] = {{CTLID_A, L"ボタン0", 'X', L"X"},    {CTLID_START, L"ボタン10", 0x51, L"Q"},
                 {CTLID_UP, L"-----", 0x26, nullptr}, {CTLID_RS2, L"ボタン9", 0x20, nullptr},
                 {CTLID_C, L"ボタン2", '7', L"7"}};
    for (const auto& c : cases) {
        SetKeyboardKey(c.control, c.key);
        wchar_t button[INPUTASSIGN_TEXT_SIZE];
        wchar_t key[INPUTASSIGN_TEXT_SIZE];
        FillInputAssignTexts(c.control, button, key);
        EXPECT_EQ(std::wstring(c.button), std::wstring(button)) << c.control;
        if (c.keyText != nullptr) {
            EXPECT_EQ(std::wstring(c.keyText), std::wstring(key)) << c.control;
        } else {
            const char* name = GetKeyName(c.key);
            ASSERT_NE(nullptr, name) << c.key;
            EXPECT_EQ(std::wstring(name, name + std::strlen(name)), std::wstring(key)) << c.control;
        }
    }
}

// Keys: a key in use moves its control onto this control's old key; a free key is just taken; a
// reserved key is refused.
TEST_F(InputAssignment, KeySwapRules) {
    const int reserved = kReservedKeyNames[0].virtualKey;
    const struct {
        int control, key;
        bool taken;
        int other, otherKey;  // a second control and its key afterwards
    } cases[] = {{CTLID_A, VK_Z, true, CTLID_B, 'X'},
                 {CTLID_A, VK_Q, true, CTLID_B, VK_Z},
                 {CTLID_UP, VK_Z, true, CTLID_B, 0x26},
                 {CTLID_A, reserved, false, CTLID_B, VK_Z}};
    for (const auto& c : cases) {
        ResetKeyboardKeyTable();
        const int old = GetKeyboardKey(c.control);
        EXPECT_EQ(c.taken, AssignKeyboardKey(c.control, c.key)) << c.key;
        EXPECT_EQ(c.taken ? c.key : old, GetKeyboardKey(c.control)) << c.key;
        EXPECT_EQ(c.otherKey, GetKeyboardKey(c.other)) << c.key;
        std::uint8_t keys[CTLID_MAX];
        GetKeyboardKeyTable(keys);
        for (int i = 0; i < CTLID_MAX; ++i)
            for (int j = i + 1; j < CTLID_MAX; ++j) EXPECT_NE(keys[i], keys[j]) << "no key is used twice";
    }
}

// Buttons: the button that drove c takes b's old mask; with none driving c, b just takes c; no
// button is given to a direction.
TEST_F(InputAssignment, ButtonSwapRules) {
    const std::int32_t maskA = 1 << CTLID_A;
    const std::int32_t maskB = 1 << CTLID_B;
    ResetJoystickButtonTable();
    EXPECT_TRUE(AssignJoystickButton(CTLID_A, 1));
    EXPECT_EQ(maskB, GetJoystickButton(0));
    EXPECT_EQ(maskA, GetJoystickButton(1));

    ResetJoystickButtonTable();
    EXPECT_FALSE(AssignJoystickButton(CTLID_LEFT, 3));
    EXPECT_EQ(1 << (3 + 4), GetJoystickButton(3));

    ResetJoystickButtonTable();
    SetJoystickButton(0, maskA | maskB);  // a table of "@INPUTMAP": no button is A alone
    SetJoystickButton(1, maskA | maskB);
    EXPECT_TRUE(AssignJoystickButton(CTLID_A, 3));
    EXPECT_EQ(maskA, GetJoystickButton(3));
    EXPECT_EQ(maskA | maskB, GetJoystickButton(0));
}

// Opening with decide held: nothing happens on row 0 until decide is let go.
TEST_F(InputAssignment, WaitsForDecideToBeReleased) {
    OpenFromOptions();
    Frames(5);
    EXPECT_EQ(0, Cursor());
    HoldControl(CTLID_A, false);
    Frames(1);
    Press(CTLID_DOWN);
    EXPECT_EQ(1, Cursor());
    EXPECT_EQ(1, Sounds(10));
}

TEST_F(InputAssignment, TheCursorWrapsAndJumpsToThePressedKeysRow) {
    OpenFromOptions();
    HoldControl(CTLID_A, false);
    Frames(1);
    Press(CTLID_UP);
    EXPECT_EQ(INPUTASSIGN_EXIT, Cursor());
    Press(CTLID_DOWN);
    EXPECT_EQ(0, Cursor());
    const struct {
        int key;
        int row;  // -1: the cursor stays
    } jumps[] = {{VK_Z, 2}, {VK_Q, -1}, {VK_LEFT, -1}, {'X', 0}, {0x0D, 3}};
    for (const auto& jump : jumps) {
        const int before = Cursor();
        Type(jump.key);
        EXPECT_EQ(jump.row < 0 ? before : jump.row, Cursor()) << jump.key;
    }
    const Sprite2DDrawRec& cursor = GetInputAssignWork().sprites[IA_CURSOR]->rec;
    EXPECT_EQ(142 - 135, cursor.x);
    EXPECT_EQ(74 + 8 * 3, cursor.y);
}

TEST_F(InputAssignment, AJoystickButtonJumpsToTheRowOfItsControl) {
    backend.null.input.SetJoystickCount(1);
    OpenFromOptions();
    HoldControl(CTLID_A, false);
    Frames(1);
    JoystickReading reading;
    reading.buttons = 1u << 10;  // button 10: the screens control, row 3
    backend.null.input.SetJoystick(reading);
    Frames(1);
    EXPECT_EQ(3, Cursor());
    backend.null.input.SetJoystick(JoystickReading());
    SetJoystickButton(9, 0);  // a button that drives nothing leaves the cursor alone
    reading.buttons = 1u << 9;
    backend.null.input.SetJoystick(reading);
    Frames(2);
    EXPECT_EQ(3, Cursor());
}

// A key or button held down counts once: the cursor moves and sound 10 plays in the frame it goes
// down, not in every frame it stays down; pressed again, it counts again.
TEST_F(InputAssignment, AHeldKeyOrButtonMovesTheCursorAndSoundsOncePerPress) {
    backend.null.input.SetJoystickCount(1);
    OpenFromOptions();
    HoldControl(CTLID_A, false);
    Frames(1);
    const auto holdKey = [this](bool down) { PushVirtualKey(VK_Z, down); };  // run's key: row 2
    const auto holdButton = [this](bool down) {
        JoystickReading reading;
        reading.buttons = down ? 1u << 10 : 0u;  // the screens control: row 3
        backend.null.input.SetJoystick(reading);
    };
    const auto holdDown = [this](bool down) { HoldControl(CTLID_DOWN, down); };
    const struct {
        const char* name;
        std::function<void(bool)> hold;
        int row;  // where the press leaves the cursor, from row 5
    } cases[] = {{"key", holdKey, 2}, {"button", holdButton, 3}, {"down", holdDown, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int press = 0; press < 2; ++press) {
            while (Cursor() != 5) Press(Cursor() < 5 ? CTLID_DOWN : CTLID_UP);
            TakeLog();
            c.hold(true);
            Frames(12);
            c.hold(false);
            Frames(2);
            EXPECT_EQ(c.row, Cursor());
            EXPECT_EQ(1, Sounds(10)) << "press " << press;
        }
    }
}

// Attack reassigned to Q through the screens, kept with the first button: live at once, in the
// edit copy on exit, and saved by the option screen at offset 76.
TEST_F(InputAssignment, AttackToQIsSavedAtOffset76) {
    OpenFromOptions();
    HoldControl(CTLID_A, false);
    Frames(1);
    HoldControl(CTLID_RIGHT, true);  // row 0: wait until right is let go
    Frames(3);
    EXPECT_EQ(0, Sounds(13));
    HoldControl(CTLID_RIGHT, false);
    Frames(1);
    Type(VK_Q);
    EXPECT_EQ(1, Sounds(13));
    EXPECT_EQ(VK_Q, GetKeyboardKey(CTLID_A));
    EXPECT_EQ(std::wstring(L"Q"), Text(Row(0).key));
    EXPECT_EQ('X', GetOptionEditCopy().keyConfig[0].keyboardKeys[CTLID_A]) << "copied back only on exit";
    Press(CTLID_LEFT);   // back to the main state
    Press(CTLID_UP);     // to the exit button
    EXPECT_EQ(INPUTASSIGN_EXIT, Cursor());
    Type('X');
    EXPECT_EQ(INPUTASSIGN_EXIT, Cursor()) << "X drives nothing any more: it decides nothing, moves nothing";
    EXPECT_EQ(0, GetInputAssignmentResult());
    Type(VK_Q);  // decide is now Q
    EXPECT_EQ(1, GetInputAssignmentResult());
    EXPECT_EQ(VK_Q, GetOptionEditCopy().keyConfig[0].keyboardKeys[CTLID_A]);
    Frames(1);  // the option screen's page comes back
    for (int i = 0; i < OPT_SPRITE_NUM; ++i) EXPECT_TRUE(i == OPT_NOTE || !Hidden(OptionSprite(i))) << i;
    Press(CTLID_DOWN);
    ASSERT_EQ(OPTION_BUTTON_KEEP, GetOptionScreenWork().cursor);
    Type(VK_Q);
    EXPECT_EQ(1, GetOptionScreenResult());
    const std::string bytes = TestFolder::Read(folder / OPTION_FILE_NAME);
    ASSERT_EQ(232u, bytes.size());
    EXPECT_EQ(0x51, static_cast<unsigned char>(bytes[76]));
    std::uint32_t sum = 0;
    for (std::size_t i = 12; i < 12 + OptionData::RECORD_SIZE; ++i) sum += static_cast<unsigned char>(bytes[i]);
    EXPECT_EQ(sum, GetLE32(reinterpret_cast<const unsigned char*>(bytes.data()) + 8));
}

TEST_F(InputAssignment, AReservedKeyOrADirectionsButtonIsRefusedWithSound14) {
    backend.null.input.SetJoystickCount(1);
    OpenFromOptions();
    HoldControl(CTLID_A, false);
    Frames(1);
    for (int i = 0; i < 11; ++i) Press(CTLID_DOWN);  // row 11: up
    Press(CTLID_RIGHT);
    Frames(1);
    JoystickReading reading;
    reading.buttons = 1u << 2;
    backend.null.input.SetJoystick(reading);
    Frames(1);
    backend.null.input.SetJoystick(JoystickReading());
    Frames(1);
    EXPECT_GE(Sounds(14), 1);
    EXPECT_EQ(std::wstring(L"-----"), std::wstring(Row(11).buttonText));
    const int reserved = 0x5B;  // the left Windows key
    ASSERT_NE(nullptr, GetReservedKeyName(reserved));
    const int before = Sounds(14);
    Type(reserved);
    EXPECT_GT(Sounds(14), before);
    EXPECT_EQ(0x26, GetKeyboardKey(CTLID_UP));
    EXPECT_EQ(0, Sounds(13));
}

// While listening the row blinks every 8th frame, except at blink counts that are multiples of 20.
TEST_F(InputAssignment, TheListenedRowBlinks) {
    OpenFromOptions();
    HoldControl(CTLID_A, false);
    Frames(1);
    Press(CTLID_RIGHT);
    const TextSprite* button = Row(0).button;
    std::vector<bool> hidden;
    int flips = 0;
    bool last = TextHidden(button);
    for (int i = 0; i < 8 * 21; ++i) {
        Frames(1);
        if (TextHidden(button) != last) ++flips;
        last = TextHidden(button);
        EXPECT_EQ(TextHidden(button), TextHidden(Row(0).key));
    }
    EXPECT_EQ(20, flips) << "21 blinks, the 20th of which keeps the texts";
    Press(CTLID_LEFT);
    EXPECT_FALSE(TextHidden(Row(0).button)) << "shown again on leaving";
    EXPECT_FALSE(TextHidden(Row(0).key));
}

TEST_F(InputAssignment, TheResetButtonRestoresTheDefaultTables) {
    OpenFromOptions();
    HoldControl(CTLID_A, false);
    Frames(1);
    SetKeyboardKey(CTLID_B, VK_Q);
    SetJoystickButton(0, 1 << CTLID_B);
    Press(CTLID_UP);
    Press(CTLID_UP);
    ASSERT_EQ(INPUTASSIGN_RESET, Cursor());
    Press(CTLID_A);
    EXPECT_EQ(VK_Z, GetKeyboardKey(CTLID_B));
    EXPECT_EQ(1 << CTLID_A, GetJoystickButton(0));
    EXPECT_EQ(std::wstring(L"Z"), Text(Row(2).key));
    EXPECT_EQ(0, GetInputAssignmentResult());
}

}  // namespace
