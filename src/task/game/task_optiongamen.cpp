/*
 * Runs the options screen as one P1 task over file-level state, so a second CreateOptionScreen
 * overwrites the first. Creation copies the system's option data into an edit copy, builds the
 * menu sprites, starts the task in its main state and hides the status view. Each main-state frame
 * moves the cursor with up and down, then hands left, right and attack to the row function under
 * the cursor; changes go to the edit copy, while the volume and vibration rows also act on the
 * players at once. Attack on the key-config row switches to a state that hides the page and runs
 * the input assignment until it reports a result.
 */
#include "task/game/task_optiongamen.h"

#include <cmath>

#include "common/report.h"
#include "orvcore.h"
#include "system/control/apply_options.h"
#include "system/control/forcefeedback.h"
#include "system/control/key_tables.h"
#include "system/control/systemcore_input.h"
#include "system/option/options_file.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/menu_sprites.h"
#include "task/game/task_inputassignment.h"
#include "task/screen_cursor.h"
#include "task/screen_task.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

constexpr int SOUND_MOVE = 10;
constexpr int SOUND_CANCEL = 12;
constexpr int SOUND_CHOSEN = 13;
constexpr int CURSOR_ANIM_FRAMES = 8;
constexpr int VALUE_CHOICE_NUM = 3;  // option byte 0 runs 0, 1, 2
constexpr int VALUE_CHOICE_WIDTH = 48;
// Shifts in pixels: the mode marker moves 64 right for full screen, and the vibration marker moves
// 32 right for "off".
constexpr int MODE_MARKER_SHIFT = 64;
constexpr int VIBRATION_OFF_SHIFT = 32;

struct Point {
    int x, y;
};
// One place for each cursor index: six rows down the left side, then the three buttons along y =
// 198.
constexpr Point kCursorPlaces[OPTION_CURSOR_NUM] = {{14, 46},  {14, 70},  {14, 94},   {14, 118}, {14, 142},
                                                    {14, 166}, {68, 198}, {100, 198}, {168, 198}};
constexpr int kKeySetX[KEYCONFIG_NUM] = {130, 170, 210};

// Every piece but the panel, in the order of OptionSpriteIndex.
constexpr MenuPiece kPieces[OPT_SPRITE_NUM] = {
    {80, 20, {0, 48, 96, 16}, 6},        {10, 10, {0, 0, 0, 0}, 7},          {14, 46, {0, 0, 16, 16}, 6},
    {30, 46, {64, 176, 64, 16}, 6},      {108, 46, {128, 176, 128, 16}, 6},  {108, 46, {112, 32, 64, 16}, 5},
    {30, 70, {0, 176, 64, 16}, 6},       {108, 70, {0, 224, 144, 20}, 6},    {108, 70, {144, 224, 48, 20}, 5},
    {80, 220, {0, 192, 160, 16}, 5},
    {30, 94, {0, 80, 32, 16}, 6},        {108, 94, {0, 112, 128, 16}, 6},    {108, 94, {0, 128, 128, 16}, 5},
    {30, 118, {0, 96, 64, 16}, 6},       {108, 118, {0, 112, 128, 16}, 6},   {108, 118, {0, 128, 128, 16}, 5},
    {30, 142, {64, 80, 80, 16}, 6},      {108, 142, {144, 80, 64, 16}, 6},   {108, 142, {0, 32, 32, 16}, 5},
    {30, 166, {64, 64, 96, 16}, 6},      {130, 170, {0, 144, 32, 16}, 6},    {170, 170, {32, 144, 32, 16}, 6},
    {210, 170, {64, 144, 48, 16}, 6},    {128, 168, {0, 32, 32, 16}, 5},
    {84, 198, {64, 96, 32, 16}, 6},      {116, 198, {96, 96, 64, 16}, 6},    {184, 198, {160, 96, 64, 16}, 6},
};

OptionData g_edit;
// Zero while the screen is open; Close stores 1 when the changes are kept and 3 when they are
// dropped, and DestroyOptionScreen stores 3.
std::int32_t g_result = 0;
std::int32_t g_frameCounter = 0;
OptionScreenWork g_screen;
Handle g_hTask;

Param OptionMainState(Handle self);
Param OptionKeyAssignState(Handle self);

// Hides the status view while the screen is up (0 at creation) and shows it again on Close (1).
void SendStatusViewVisible(int shown) {
    const SpellField* field = FindSpellField(GetSystemCore().spellSystem, STATUS_VIEW_FIELD);
    MsgSetVisible.Send(field->GetTaskHandle(), shown, Handle());
}

void PlaceCursor() {
    // The cursor index must lie below OPTION_CURSOR_NUM. The animation frame (0 to 3) picks a
    // 16-pixel column of the cursor image.
    const Point& place = kCursorPlaces[g_screen.cursor];
    Sprite2D* cursor = g_screen.sprites[OPT_CURSOR];
    cursor->rec.x = place.x;
    cursor->rec.y = place.y;
    SetMenuImage(cursor, 16 * g_screen.animFrame, 0, 16, 16);
}

void PlaceModeMarker() {
    const bool full = g_edit.flags.Test(OPTION_FLAG_FULLSCREEN);
    g_screen.sprites[OPT_MODE_MARKER]->rec.x = kPieces[OPT_MODE_MARKER].x + (full ? MODE_MARKER_SHIFT : 0);
}

void PlaceValueMarker() {
    // Each value step moves the marker 48 pixels: a value of 2 puts it 96 right of its piece.
    g_screen.sprites[OPT_VALUE_MARKER]->rec.x = kPieces[OPT_VALUE_MARKER].x + VALUE_CHOICE_WIDTH * g_edit.values[0];
}

void PlaceKeySetMarker() {
    // An out-of-range key-set index puts the marker on the first set, 2 pixels left of that set's
    // label.
    const int k = g_edit.keyConfigIndex >= 0 && g_edit.keyConfigIndex < KEYCONFIG_NUM ? g_edit.keyConfigIndex : 0;
    g_screen.sprites[OPT_KEYS_MARKER]->rec.x = kKeySetX[k] - 2;
}

// On: the marker on "on" and the rumble started (left on); off: the marker on "off", stopped.
void ShowVibration() {
    Sprite2D* marker = g_screen.sprites[OPT_VIBRATION_MARKER];
    if (g_edit.vibration != 0) {
        marker->rec.x = kPieces[OPT_VIBRATION_MARKER].x;
        // The rumble is left running. MainFrame stops it once the cursor is off the vibration row,
        // and the main state's exit stops it when the state is left.
        StartVibration(0, OPTION_RUMBLE_FORCE, 0);
    } else {
        marker->rec.x = kPieces[OPT_VIBRATION_MARKER].x + VIBRATION_OFF_SHIFT;
        StopForce();
    }
}

void ShowValues() {
    PlaceKeySetMarker();
    ShowVibration();
    // Without a force-feedback device the vibration label, choices and marker are only dimmed;
    // VibrationRow then ignores input.
    if (!IsForceFeedbackDevicePresent()) {
        for (int i : {OPT_VIBRATION_LABEL, OPT_VIBRATION_CHOICES, OPT_VIBRATION_MARKER})
            g_screen.sprites[i]->rec.alpha = OPTION_DIM_ALPHA;
    }
    g_screen.sprites[OPT_SOUND_FILL]->rec.srcWidth = static_cast<std::uint16_t>(OptionBarWidth(g_edit.soundVolume));
    g_screen.sprites[OPT_MUSIC_FILL]->rec.srcWidth = static_cast<std::uint16_t>(OptionBarWidth(g_edit.musicVolume));
    PlaceValueMarker();
    PlaceModeMarker();
}

void ShowAll(bool shown) {
    for (Sprite2D* sprite : g_screen.sprites) ShowScreenSprite(sprite, shown);
}

void BuildPage() {
    // Every sprite is made before PlaceCursor and ShowValues run, since both write into them. The
    // note starts hidden.
    for (int i = 0; i < OPT_SPRITE_NUM; ++i) g_screen.sprites[i] = i == OPT_PANEL ? NewMenuPanel() : NewMenuSprite(kPieces[i]);
    ShowScreenSprite(g_screen.sprites[OPT_NOTE], false);
    PlaceCursor();
    ShowValues();
}

void FreePage() {
    // Each entry is set to null after it is freed, so the array never keeps a pointer to a freed
    // sprite.
    for (Sprite2D*& sprite : g_screen.sprites) {
        FreeScreenSprite(sprite);
        sprite = nullptr;
    }
}

void Close(Handle self, int r) {
    // The result is stored first, then the task is killed and the page freed. Only a result of 1
    // copies the edit into the system data. Either way, the system's option data is then applied
    // and saved, and the status view is shown again.
    g_result = r;
    P1::KillTask(self);
    FreePage();
    SystemCore& core = GetSystemCore();
    if (r == 1) {
        PlaySe(SOUND_CHOSEN, 0);
        core.optionData.Assign(g_edit);
    } else {
        PlaySe(SOUND_CANCEL, 0);
    }
    ApplyOptions(core);
    SaveOptions(core.optionData);
    SendStatusViewVisible(1);
}

// Steps a volume of the edit copy through its player, keeps the value the player clamped it to
// and cuts the bar to it.
template <class Player>
void StepVolume(float& volume, float delta, Player& player, void (Player::*set)(float), float (Player::*get)() const,
                int fill) {
    // The player takes the new volume, and the edit copy then reads back whatever the player kept.
    // If the player caps at 1, then 0.95 plus a step of 0.1 is stored as 1, and the bar matches
    // that.
    volume += delta;
    (player.*set)(volume);
    volume = (player.*get)();
    g_screen.sprites[fill]->rec.srcWidth = static_cast<std::uint16_t>(OptionBarWidth(volume));
}
void StepMusic(float delta) {
    StepVolume(g_edit.musicVolume, delta, GetSystemCore().musicPlayer, &MusicPlayer::SetMusicVolume,
               &MusicPlayer::GetMusicVolume, OPT_MUSIC_FILL);
}
void StepSound(float delta) {
    StepVolume(g_edit.soundVolume, delta, GetSystemCore().soundSystem, &SoundSystem::SetSoundMasterVolume,
               &SoundSystem::GetSoundMasterVolume, OPT_SOUND_FILL);
}

void ResetToDefaults() {
    // The defaults go into the edit copy and onto the page, and are pushed at once to the music
    // and sound players and to force feedback. Both key tables are reset as well.
    PlaySe(SOUND_CHOSEN, 0);
    g_edit.SetDefaults();
    ShowValues();
    SystemCore& core = GetSystemCore();
    core.musicPlayer.SetMusicVolume(g_edit.musicVolume);
    core.soundSystem.SetSoundMasterVolume(g_edit.soundVolume);
    SetForceFeedbackEnabled(g_edit.vibration);
    ResetJoystickButtonTable();
    ResetKeyboardKeyTable();
}

// The rows: each runs while the cursor stands on it, with `side` +1 for right, -1 for left and 0
// for neither; true once the screen has closed or left for the key assignment.
bool ModeRow(Handle, int side) {
    // Either side toggles full screen in the edit copy, so left and right behave the same here.
    if (side == 0) return false;
    PlaySe(SOUND_CHOSEN, 0);
    g_edit.flags[OPTION_FLAG_FULLSCREEN] = !g_edit.flags.Test(OPTION_FLAG_FULLSCREEN);
    PlaceModeMarker();
    return false;
}

bool ValueRow(Handle, int side) {
    if (side == 0) return false;
    PlaySe(SOUND_CHOSEN, 0);
    g_edit.values[0] = static_cast<std::uint8_t>(WrapIndex(g_edit.values[0] + side, VALUE_CHOICE_NUM));
    PlaceValueMarker();
    return false;
}

bool MusicRow(Handle, int side) {
    if (side == 0) return false;
    PlaySe(SOUND_CHOSEN, 0);
    StepMusic(static_cast<float>(side) * OPTION_VOLUME_STEP);
    return false;
}

bool SoundRow(Handle, int side) {
    if (side == 0) return false;
    PlaySe(SOUND_CHOSEN, 0);
    StepSound(static_cast<float>(side) * OPTION_VOLUME_STEP);
    return false;
}

// Without a force-feedback device the row is dim and does nothing; with one, the rumble is kept
// going while it is on.
bool VibrationRow(Handle, int side) {
    if (!IsForceFeedbackDevicePresent()) return false;
    // Runs on every frame the cursor stands on this row with vibration on, before any side is
    // read.
    if (g_edit.vibration != 0) StartVibration(0, OPTION_RUMBLE_FORCE, 0);
    if (side == 0) return false;
    PlaySe(SOUND_CHOSEN, 0);
    g_edit.vibration = g_edit.vibration != 0 ? 0 : 1;
    SetForceFeedbackEnabled(g_edit.vibration);
    ShowVibration();
    return false;
}

// Attack opens the key assignment (before any change of set); left and right choose the set.
bool KeyConfigRow(Handle self, int side) {
    // Attack is checked before left or right, so pressing both in one frame opens the key
    // assignment without changing the set. Returning true makes MainFrame skip the close check and
    // its own cursor update.
    if (GetSystemCore().IsTriggeredAttack()) {
        PlaySe(SOUND_CHOSEN, 0);
        PlaceCursor();
        P1::ChangeTaskProcess(self, &OptionKeyAssignState);
        return true;
    }
    if (side == 0) return false;
    PlaySe(SOUND_CHOSEN, 0);
    g_edit.keyConfigIndex = WrapIndex(g_edit.keyConfigIndex + side, KEYCONFIG_NUM);
    PlaceKeySetMarker();
    return false;
}

// The buttons: left and right move along them (before any attack); attack presses one.
bool ButtonRow(Handle self, int side) {
    // Left or right changes the cursor index by one. Because the first button's index comes right
    // after the key-config row, left from that button lands on the key-config row.
    if (side != 0) {
        PlaySe(SOUND_MOVE, 0);
        g_screen.cursor = WrapIndex(g_screen.cursor + side, OPTION_CURSOR_NUM);
        return false;
    }
    if (!GetSystemCore().IsTriggeredAttack()) return false;
    // The defaults button leaves the page open. The keep button closes with 1 and the last button
    // with 3.
    if (g_screen.cursor == OPTION_BUTTON_DEFAULTS) {
        ResetToDefaults();
        return false;
    }
    Close(self, g_screen.cursor == OPTION_BUTTON_KEEP ? 1 : 3);
    return true;
}

// Indexed by cursor. The three buttons share ButtonRow, which reads the cursor to tell them apart.
constexpr bool (*kRows[OPTION_CURSOR_NUM])(Handle self, int side) = {
    &ModeRow, &ValueRow, &MusicRow, &SoundRow, &VibrationRow, &KeyConfigRow, &ButtonRow, &ButtonRow, &ButtonRow,
};
// MainFrame treats every index from OPTION_BUTTON_KEEP up as a button, which holds only while the
// buttons follow the rows and end the cursor range.
static_assert(OPTION_BUTTON_KEEP == OPTION_ROW_KEYCONFIG + 1 && OPTION_BUTTON_CANCEL + 1 == OPTION_CURSOR_NUM,
              "the rows come first, then the three buttons");

// One frame of the main state: the cursor moved, the note shown on the first two rows, the rumble
// stopped off the vibration row, then the current row; the screens and end-game keys close the page
// (dropping the changes) before a button is pressed.
void MainFrame(Handle self) {
    const SystemCore& core = GetSystemCore();
    // The cursor image advances every 8 frames, cycling through frames 0 to 3.
    if (++g_frameCounter % CURSOR_ANIM_FRAMES == 0) g_screen.animFrame = (g_screen.animFrame + 1) % 4;
    if (core.IsTriggeredDown()) {
        PlaySe(SOUND_MOVE, 0);
        g_screen.cursor = WrapIndex(g_screen.cursor + 1, OPTION_CURSOR_NUM);
    }
    if (core.IsTriggeredUp()) {
        PlaySe(SOUND_MOVE, 0);
        g_screen.cursor = WrapIndex(g_screen.cursor - 1, OPTION_CURSOR_NUM);
    }
    const int cursor = g_screen.cursor;
    // When right and left are both pressed, right wins.
    const int side = core.IsTriggeredRight() ? 1 : core.IsTriggeredLeft() ? -1 : 0;
    ShowScreenSprite(g_screen.sprites[OPT_NOTE], cursor == OPTION_ROW_MODE || cursor == OPTION_ROW_VALUE);
    if (cursor != OPTION_ROW_VIBRATION) StopForce();
    const bool button = cursor >= OPTION_BUTTON_KEEP;
    // Rows run before the screens and end-game keys are checked, and buttons run after. So those
    // keys drop the changes even when attack is pressed on a button in the same frame, yet cannot
    // interrupt a row that has already left for the key assignment.
    if (!button && kRows[cursor](self, side)) return;
    if (core.IsTriggeredScreens() || core.IsTriggeredEndGame()) {
        Close(self, 3);
        return;
    }
    if (button && kRows[cursor](self, side)) return;
    PlaceCursor();
}

// Entered at creation and on the way back from the key assignment: the whole page shown (the
// note line only on the first two rows).
Param OptionMainState(Handle self) {
    // The entry shows the whole page again after the key assignment hid it, and the exit stops any
    // rumble still running.
    static const TaskStateCalls calls{
        [](Handle) {
            ShowAll(true);
            ShowScreenSprite(g_screen.sprites[OPT_NOTE], g_screen.cursor <= 1);
        },
        [](Handle) { StopForce(); },
        &MainFrame,
    };
    return AnswerTaskState<P1>(self, calls);
}

Param OptionKeyAssignState(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            ShowAll(false);
            CreateInputAssignment();
        },
        nullptr,
        [](Handle task) {
            // Each frame polls the assignment. Any result above 0 returns to the main state, whose
            // entry shows the page again.
            if (GetInputAssignmentResult() > 0) P1::ChangeTaskProcess(task, &OptionMainState);
        },
    };
    return AnswerTaskState<P1>(self, calls);
}

}  // namespace

int OptionBarWidth(float volume) {
    // A NaN volume counts as full, and the value is clamped to 0..1 before scaling, so a volume of
    // 0.5 gives half of OPTION_BAR_WIDTH, rounded down.
    if (std::isnan(volume)) volume = 1.0f;
    volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    return static_cast<int>(static_cast<float>(OPTION_BAR_WIDTH) * volume);
}

Handle CreateOptionScreen() {
    // The result and frame counter are reset, and the screen record is rebuilt from defaults. The
    // page is built before the task starts, so the task's first frame always finds its sprites.
    g_result = 0;
    g_frameCounter = 0;
    g_edit.Assign(GetSystemCore().optionData);
    g_screen = OptionScreenWork();
    BuildPage();
    g_hTask = P1::CreateTask(&OptionMainState, OPTION_TASK_PRIORITY, nullptr);
    SendStatusViewVisible(0);
    return g_hTask;
}

int GetOptionScreenResult() { return g_result; }

void DestroyOptionScreen() {
    // Does nothing once the task has ended, for example after Close. Otherwise it also ends the
    // input assignment and applies the system's option data without copying the edit or saving.
    if (!P1::EnableTaskHandle(g_hTask)) return;
    DestroyInputAssignment();
    g_result = 3;
    P1::KillTask(g_hTask);
    g_hTask = Handle();
    FreePage();
    ApplyOptions(GetSystemCore());
}
OptionData& GetOptionEditCopy() { return g_edit; }
const OptionScreenWork& GetOptionScreenWork() { return g_screen; }
Handle GetOptionScreenTask() { return g_hTask; }
