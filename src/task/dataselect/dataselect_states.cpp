// The data select's menu task: fade in, the main menu, the load panel, the delete menu, the
// delete panel and the end.
#include "common/report.h"
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/dataselect/dataselect.h"
#include "task/screen_cursor.h"
#include "task/screen_cursor.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Up moves back and down forward, both tested, wrapping within the rows; true when either moved.
bool MoveMenuCursor(std::int32_t& cursor, int rows) {
    // Up and down are both tested in one frame; pressing both moves back then forward, leaving the
    // cursor where it was but still returning true and playing two move sounds.
    const SystemCore& core = GetSystemCore();
    bool moved = false;
    if (core.IsTriggeredUp()) {
        cursor = WrapIndex(cursor - 1, rows);
        PlaySe(DATASELECT_SOUND_MOVE, 0);
        moved = true;
    }
    if (core.IsTriggeredDown()) {
        cursor = WrapIndex(cursor + 1, rows);
        PlaySe(DATASELECT_SOUND_MOVE, 0);
        moved = true;
    }
    return moved;
}

// No null check here; of the callers, only the end state's exit checks GetDataSelectWork before
// use.
DataSelectWork& Work() { return *GetDataSelectWork(); }

// The fade-in frame finishes on its first run: it shows the main menu and hands over to the main
// state.
void FadeInFrame(Handle self) {
    PlaySe(DATASELECT_SOUND_OPEN, 0);
    cMainMenu.Show();
    P1::ChangeTaskProcess(self, &DataSelectMainState);
}

void MainFrame(Handle self) {
    if (GetSystemCore().IsTriggeredAttack()) {
        PlaySe(DATASELECT_SOUND_OPEN, 0);
        // Slot rows open the load panel and the delete row opens the delete menu. Any other row
        // plays the open sound and leaves the state unchanged.
        if (cMainMenu.s_nCursol < GAMEDATAFILE_NUM) {
            P1::ChangeTaskProcess(self, &DataSelectLoadState);
        } else if (cMainMenu.s_nCursol == DATASELECT_DELETE_ROW) {
            P1::ChangeTaskProcess(self, &DataSelectDeleteMenuState);
        }
        return;
    }
    if (MoveMenuCursor(cMainMenu.s_nCursol, DATASELECT_MAIN_ROWS)) {
        cMainMenu.PlaceCursor();
        // The note is shown only while the cursor is on the inactive row, and is refreshed only
        // when the cursor moves.
        ShowScreenSprite(cMainMenu.note, cMainMenu.s_nCursol == DATASELECT_INACTIVE_ROW);
    }
    GlowCursor(cMainMenu.cursor);
}

// The load and delete panels open on the slot the menu's cursor stands on.
void OpenPanel(PanelKind kind, int slot) {
    // SetUp runs before Show, so the panel first appears with the chosen slot's label, title and
    // time; StartInput then puts the panel's task into its input state.
    cConfirmPanel.SetUp(kind, slot, Work().previews[slot].data);
    cConfirmPanel.Show();
    cConfirmPanel.StartInput();
    // The preview widgets built here are released on the load panel's "no" path, when the delete
    // state exits, and when the end state exits.
    BuildPreviewWidgets(Work(), slot);
}

void LoadEnter(Handle) {
    VM_VERIFY(cMainMenu.s_nCursol<3);
    const int slot = cMainMenu.s_nCursol;
    PlaySe(DATASELECT_SOUND_OPEN, 0);
    OpenPanel(PanelKind::Load, slot);
}

void LoadFrame(Handle self) {
    // While the panel is still answering, nothing happens. The && means LoadChosenSlot runs only
    // when the left choice was confirmed.
    if (cConfirmPanel.busy) return;
    // "No", or a slot that cannot be played (reported by the load): back to the menu.
    const bool loaded = cConfirmPanel.choice == 0 && LoadChosenSlot(cMainMenu.s_nCursol);
    if (!loaded) {
        PlaySe(DATASELECT_SOUND_BACK, 0);
        cConfirmPanel.Hide();
        ReleasePreviewWidgets(Work());
        P1::ChangeTaskProcess(self, &DataSelectMainState);
        return;
    }
    // On success the panel is not hidden here, and the preview widgets stay until the end state's
    // exit releases them.
    PlaySe(DATASELECT_SOUND_YES, 0);
    P1::ChangeTaskProcess(self, &DataSelectEndState);
}

void EndFrame(Handle) {
    GamenManager* pManager = GetDataSelectManager();
    // The main cursor is the chosen slot, since the end state is reached only from a load
    // confirmed on a slot row. Finish is called on every frame while the manager reports it is
    // running.
    if (pManager != nullptr && pManager->IsRunning()) pManager->Finish(static_cast<std::uint8_t>(cMainMenu.s_nCursol));
}

void DeleteMenuFrame(Handle self) {
    const SystemCore& core = GetSystemCore();
    if (core.IsTriggeredAttack()) {
        // Slot rows open the delete panel; the back row and run both return to the main menu.
        if (cDelFileMenu.s_nCursol < GAMEDATAFILE_NUM) {
            PlaySe(DATASELECT_SOUND_OPEN, 0);
            P1::ChangeTaskProcess(self, &DataSelectDeleteState);
        } else {
            PlaySe(DATASELECT_SOUND_BACK, 0);
            P1::ChangeTaskProcess(self, &DataSelectMainState);
        }
        return;
    }
    if (core.IsTriggeredRun()) {
        PlaySe(DATASELECT_SOUND_BACK, 0);
        P1::ChangeTaskProcess(self, &DataSelectMainState);
        return;
    }
    if (MoveMenuCursor(cDelFileMenu.s_nCursol, DATASELECT_DELETE_ROWS)) cDelFileMenu.PlaceCursor();
    GlowCursor(cDelFileMenu.cursor);
}

void DeleteEnter(Handle) {
    PlaySe(DATASELECT_SOUND_OPEN, 0);
    VM_VERIFY(cDelFileMenu.s_nCursol<3);
    OpenPanel(PanelKind::Delete, cDelFileMenu.s_nCursol);
}

void DeleteFrame(Handle self) {
    if (cConfirmPanel.busy) return;
    // A "no" or a cancel (choice 1 or 3) returns to the delete menu, and the delete state's exit
    // hides the panel and releases the widgets.
    if (cConfirmPanel.choice != 0) {
        PlaySe(DATASELECT_SOUND_BACK, 0);
        P1::ChangeTaskProcess(self, &DataSelectDeleteMenuState);
        return;
    }
    PlaySe(DATASELECT_SOUND_YES, 0);
    const int slot = cDelFileMenu.s_nCursol;
    // The slot is reset and saved through the message first; the preview copy is then reset too,
    // so both menus redraw that slot's time from the cleared preview.
    MsgResetAndSaveSlot.Send(GetDataSelectGameData(), slot, Handle());
    ResetGameData(Work().previews[slot].data);
    cMainMenu.UpdatePlayTimes(Work().previews);
    cDelFileMenu.UpdatePlayTimes(Work().previews);
    // After a confirmed delete the task is switched to the delete state again, not back to the
    // delete menu.
    P1::ChangeTaskProcess(self, &DataSelectDeleteState);
}

}  // namespace

Param DataSelectFadeInState(Handle self) {
    // The fade-in's entry sends 1 to the main screen, and the end state's entry sends 0.
    static const TaskStateCalls calls{[](Handle) { SendMainScreen(1); }, nullptr, &FadeInFrame};
    return AnswerTaskState<P1>(self, calls);
}

Param DataSelectMainState(Handle self) {
    // The main menu is hidden whenever this state is left, so the load panel and the delete menu
    // never draw over it.
    static const TaskStateCalls calls{[](Handle) { cMainMenu.Show(); }, [](Handle) { cMainMenu.Hide(); }, &MainFrame};
    return AnswerTaskState<P1>(self, calls);
}

Param DataSelectLoadState(Handle self) {
    static const TaskStateCalls calls{&LoadEnter, nullptr, &LoadFrame};
    return AnswerTaskState<P1>(self, calls);
}

Param DataSelectEndState(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) { SendMainScreen(0); },
        [](Handle) {
            // This is the one exit that checks the work for null before releasing the preview
            // widgets.
            if (GetDataSelectWork() != nullptr) ReleasePreviewWidgets(Work());
        },
        &EndFrame,
    };
    return AnswerTaskState<P1>(self, calls);
}

Param DataSelectDeleteMenuState(Handle self) {
    static const TaskStateCalls calls{[](Handle) { cDelFileMenu.Show(); }, [](Handle) { cDelFileMenu.Hide(); },
                                      &DeleteMenuFrame};
    return AnswerTaskState<P1>(self, calls);
}

Param DataSelectDeleteState(Handle self) {
    static const TaskStateCalls calls{
        &DeleteEnter,
        [](Handle) {
            // The panel is hidden and the widgets are released on every way out of the delete
            // state, "no" and confirmed delete alike.
            cConfirmPanel.Hide();
            ReleasePreviewWidgets(Work());
        },
        &DeleteFrame,
    };
    return AnswerTaskState<P1>(self, calls);
}
