// The data select: the resident screen task "DATASELECT" in P0 at priority 14, registered with the
// P1 service and started by "@GAMEN DATASELECT". A main menu lists the three save files with their
// play times; a file opens a confirmation panel with a preview of it (hearts, gold, two gauges,
// play time), and yes loads it as the current game; the last row opens a delete menu, whose
// panel resets a file to a new game. The screen ends with the number of the slot it has loaded.
// It talks to "GAMEDATA" only through `MsgReadSlot`, `MsgLoadSlot` and `MsgResetAndSaveSlot`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "task/game/sub_statusview.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class GamenManager;

constexpr const char* DATASELECT_TASK_NAME = "DATASELECT";
constexpr const char* DATASELECT_MUSIC_FILE = "bgm\\ah1_rrm.mid";
constexpr int DATASELECT_MAIN_ROWS = 5;    // three files, an inactive row, delete
constexpr int DATASELECT_DELETE_ROWS = 4;  // three files, back
constexpr int DATASELECT_INACTIVE_ROW = 3;
constexpr int DATASELECT_DELETE_ROW = 4;
// Sounds: cursor move, open or choose, back or no, yes.
constexpr int DATASELECT_SOUND_MOVE = 10;
constexpr int DATASELECT_SOUND_OPEN = 11;
constexpr int DATASELECT_SOUND_BACK = 12;
constexpr int DATASELECT_SOUND_YES = 13;

// A file's preview: the slot and the record read from it (a new game when none could be read).
using SlotPreview = ReadSlotParam;

// What the screen takes from P1's memory while it runs: the three previews and the widgets of
// the panel's preview.
struct DataSelectWork {
    SlotPreview previews[GAMEDATAFILE_NUM];
    HeartRow hearts;
    GaugeView gaugeB{GaugeKind::B};
    GaugeView gaugeA{GaugeKind::A};
    CounterView counter;
    std::int32_t previewBuilt = 0;
};
constexpr std::size_t DATASELECT_WORK_SIZE = 1024;
static_assert(sizeof(DataSelectWork) <= DATASELECT_WORK_SIZE, "the data select's work fits its area");

// What both file menus hold: a title, their rows, a cursor and the three files' play times.
class FileMenu {
public:
    void Release();
    // Title, rows, cursor and play times shown or hidden.
    void Show();
    void Hide();
    void PlaceCursor();
    void UpdatePlayTimes(const SlotPreview* previews);

    std::int32_t s_nCursol = 0;
    Sprite2D* title = nullptr;
    Sprite2D* rows[DATASELECT_MAIN_ROWS] = {};
    std::int32_t rowNum = 0;
    Sprite2D* cursor = nullptr;
    PlayTimeText times[GAMEDATAFILE_NUM];

protected:
    // The play times of the previews, one under another.
    void BuildTimes(const SlotPreview* previews);
};

class MainMenu : public FileMenu {
public:
    void Build(const SlotPreview* previews);
    void Release();
    // `Show` leaves the note of the inactive row as it is; `Hide` hides it too.
    void Hide();

    Sprite2D* note = nullptr;
};

class DelFileMenu : public FileMenu {
public:
    void Build(const SlotPreview* previews);
};

enum class PanelKind { Load, Delete };

class ConfirmPanel {
public:
    // Built hidden, choice 0, not busy; its task in P1 (priority 4), idle.
    void Build(const SlotPreview& preview);
    void Release();
    // Stops on "nFileNo<3"; the title of the kind, the file's label, its play time, the cursor's
    // colour, choice 0, not busy.
    void SetUp(PanelKind kind, int nFileNo, const GameData& game);
    void Show();
    void Hide();
    // The panel's task takes the input until a choice or a cancel.
    void StartInput();
    void PlaceCursor();

    Sprite2D* title = nullptr;
    Sprite2D* fileLabel = nullptr;
    PlayTimeText time;
    Sprite2D* choices[2] = {};
    Sprite2D* cursor = nullptr;
    std::int32_t choice = 0;  // 0 yes, 1 no, 3 cancelled
    std::int32_t busy = 0;
    Handle hTask;
};

extern MainMenu cMainMenu;
extern DelFileMenu cDelFileMenu;
extern ConfirmPanel cConfirmPanel;

// Creates the resident task in P0 at priority 14 and returns its handle.
Handle CreateDataSelectTask();
// 1, 2, 3 and 10 answer 0; `MsgGamenStart` starts the screen, `MsgGamenEnd` takes it down;
// `MsgDelete` ends the task; `MsgIsName` answers 1 for "DATASELECT"; `MsgFindCommand` and
// `MsgFindFlag` answer null; `MsgServiceNotice` 0; anything else is reported "Invalid State".
Param DataSelectProc(Handle self);

// The screen's shared parts (its source files and tests).
DataSelectWork* GetDataSelectWork();  // null while the screen is not running
GamenManager* GetDataSelectManager();
Handle GetDataSelectMenuTask();
Handle GetDataSelectGameData();
// The preview widgets of a file, built and shown; released again (either is safe to repeat).
void BuildPreviewWidgets(DataSelectWork& work, int slot);
void ReleasePreviewWidgets(DataSelectWork& work);
// Loads the slot as the current game; true when it became current. A slot that does not load (no
// file, a folder in the file's place, or a file rejected) is made a new game first: a rejected
// file is kept beside it as "NN.dat.bad", reported, and the slot is written afresh and loaded.
// A slot whose stage script cannot be started (missing, or a path outside the world folder) is
// not loaded at all: reported, false, the record and the slot file left as they were. False as
// well, reported, when the new game cannot be written or loaded back.
bool LoadChosenSlot(int slot);

// The menu task's states.
Param DataSelectFadeInState(Handle self);
Param DataSelectMainState(Handle self);
Param DataSelectLoadState(Handle self);
Param DataSelectEndState(Handle self);
Param DataSelectDeleteMenuState(Handle self);
Param DataSelectDeleteState(Handle self);
