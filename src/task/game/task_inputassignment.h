// The key assignment: opened from the option screen for its chosen key configuration. It loads
// that configuration's keyboard and joystick tables into the live devices, so the player can try
// the keys at once, lists the 15 controls with their button and key, and gives a control a new
// key or button by swapping with the control that had it. The exit button copies the live tables
// back into the option screen's copy; the reset button restores the default tables.
#pragma once

#include <cstdint>

#include "system/control/control_ids.h"
#include "typesafeprocess/p_system/handle.h"

class Sprite2D;
class TextSprite;

constexpr int INPUTASSIGN_ROW_NUM = CTLID_MAX;
constexpr int INPUTASSIGN_RESET = 15;  // cursor positions after the rows
constexpr int INPUTASSIGN_EXIT = 16;
constexpr int INPUTASSIGN_CURSOR_NUM = 17;
constexpr int INPUTASSIGN_TEXT_SIZE = 25;  // wide characters of a button or key text
constexpr int INPUTASSIGN_LABEL_END = 150;
constexpr int INPUTASSIGN_KEY_X = 182;
constexpr int INPUTASSIGN_TOP = 74;
constexpr int INPUTASSIGN_ROW_STEP = 8;
constexpr std::uint32_t INPUTASSIGN_TEXT_FLAGS = 0x400000;
constexpr std::uint32_t INPUTASSIGN_TEXT_COLOUR = 0xFF00FF00;

// One line of the list, in display order.
struct InputAssignRowDef {
    int control;
    int width;  // of the label, which ends at x 150
    const wchar_t* label;
};
extern const InputAssignRowDef kInputAssignRows[INPUTASSIGN_ROW_NUM];

enum InputAssignSpriteIndex { IA_TITLE, IA_RESET, IA_EXIT, IA_PANEL, IA_CURSOR, IA_SPRITE_NUM };

struct InputAssignRow {
    TextSprite* label = nullptr;
    TextSprite* button = nullptr;
    TextSprite* key = nullptr;
    wchar_t buttonText[INPUTASSIGN_TEXT_SIZE] = {};
    wchar_t keyText[INPUTASSIGN_TEXT_SIZE] = {};
    const InputAssignRowDef* def = nullptr;
    std::int32_t blink = 0;
};

struct InputAssignWork {
    Sprite2D* sprites[IA_SPRITE_NUM] = {};
    InputAssignRow rows[INPUTASSIGN_ROW_NUM];
    std::int32_t cursor = 0;     // 0 .. 16
    std::int32_t animFrame = 0;  // 0 .. 3
};

// The selected configuration's tables into the live devices; result 0; the page with the cursor
// on row 0; the task (P1, priority 4) waiting for decide to be released. Returns the task.
Handle CreateInputAssignment();
// 0 while open, 1 once closed.
int GetInputAssignmentResult();
// Closes a page that is still open (the run's end) without copying the live tables anywhere: the
// task ends, the sprites are freed, result 1.
void DestroyInputAssignment();

// The texts of a row for control c: the button whose mask is 1 << c ("ボタン%d", or "-----"
// when none) and the key's name (or the key code as a character).
void FillInputAssignTexts(int control, wchar_t* buttonText, wchar_t* keyText);
// The swaps. A button for a direction is refused (false). Otherwise the button that drove c gets
// b's old mask and b drives c; with no button driving c, b just takes it.
bool AssignJoystickButton(int control, int button);
// A reserved key is refused (false). Otherwise the control that used k gets c's old key and c
// gets k; with no control using k, c just takes it.
bool AssignKeyboardKey(int control, int virtualKey);
// The row of the control; -1 when the control is none of the fifteen.
int InputAssignRowOfControl(int control);

// The page and the task (tests).
const InputAssignWork& GetInputAssignWork();
Handle GetInputAssignTask();
