// The option screen: the game run opens it from the item screen's options button and polls its
// result each frame. It edits a copy of the system object's option record (display mode flag,
// option byte 0, music and sound volume, vibration, the key configuration in use), opens the key
// assignment for the chosen configuration and can reset everything to the defaults. Leaving with
// the last button keeps the changes (result 1, sound 13); the screens or end-game key or the
// cancel button drop them (result 3, sound 12). Either way the record in use is applied to the
// devices again and saved to "opt.dat". The status display ("STSVIEW") is hidden meanwhile.
#pragma once

#include <cstdint>

#include "system/option/optiondata.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class Sprite2D;

constexpr int OPTION_TASK_PRIORITY = 4;
// The cursor's places: the six rows, then the three buttons.
enum OptionCursorPlace {
    OPTION_ROW_MODE,       // window or full screen
    OPTION_ROW_VALUE,      // option byte 0: 0, 1, 2
    OPTION_ROW_MUSIC,      // music volume
    OPTION_ROW_SOUND,      // sound volume
    OPTION_ROW_VIBRATION,  // on or off
    OPTION_ROW_KEYCONFIG,  // the key configuration in use; attack opens its assignment
    OPTION_BUTTON_KEEP,
    OPTION_BUTTON_DEFAULTS,
    OPTION_BUTTON_CANCEL,
    OPTION_CURSOR_NUM
};
static_assert(OPTION_CURSOR_NUM == 9, "the option page has six rows and three buttons");
constexpr float OPTION_VOLUME_STEP = 0.125f;
constexpr int OPTION_BAR_WIDTH = 128;
constexpr int OPTION_DIM_ALPHA = 48;  // the vibration row without a force-feedback device
constexpr int OPTION_RUMBLE_FORCE = 5000;
constexpr const char* STATUS_VIEW_FIELD = "STSVIEW";

enum OptionSpriteIndex {
    OPT_TITLE, OPT_PANEL, OPT_CURSOR,
    OPT_MODE_LABEL, OPT_MODE_CHOICES, OPT_MODE_MARKER,
    OPT_VALUE_LABEL, OPT_VALUE_CHOICES, OPT_VALUE_MARKER,
    OPT_NOTE,
    OPT_MUSIC_LABEL, OPT_MUSIC_FILL, OPT_MUSIC_FRAME,
    OPT_SOUND_LABEL, OPT_SOUND_FILL, OPT_SOUND_FRAME,
    OPT_VIBRATION_LABEL, OPT_VIBRATION_CHOICES, OPT_VIBRATION_MARKER,
    OPT_KEYS_LABEL, OPT_KEYS_SET0, OPT_KEYS_SET1, OPT_KEYS_SET2, OPT_KEYS_MARKER,
    OPT_BUTTON_KEEP, OPT_BUTTON_DEFAULTS, OPT_BUTTON_CANCEL,
    OPT_SPRITE_NUM
};
static_assert(OPT_SPRITE_NUM == 27, "the option page is 27 sprites");

struct OptionScreenWork {
    std::int32_t cursor = 0;     // 0 .. 8
    std::int32_t animFrame = 0;  // 0 .. 3
    Sprite2D* sprites[OPT_SPRITE_NUM] = {};
};

// Result 0; the edit copy from the system object's record; the page built showing it; the task
// in P1 at priority 4 in its main state; `MsgSetVisible` 0 to the owner of the spell field
// "STSVIEW" (which must exist). Returns the task.
Handle CreateOptionScreen();
// 0 while open; 1 closed keeping the changes; 3 closed dropping them.
int GetOptionScreenResult();
// Closes a page that is still open (the run's end), as cancel does but silently and without the
// status display, which the run's end removes: the key assignment and the task end, the sprites
// are freed, the changes are dropped and the record in use is applied to the devices again;
// result 3. Nothing happens when none is open.
void DestroyOptionScreen();

// The copy being edited; the key assignment reads its configuration and writes the live tables
// back into it.
OptionData& GetOptionEditCopy();

// The width of a volume bar: 128 × the volume, the volume taken as 0 .. 1 (not a number as 1).
int OptionBarWidth(float volume);

// The page and the task (tests).
const OptionScreenWork& GetOptionScreenWork();
Handle GetOptionScreenTask();
