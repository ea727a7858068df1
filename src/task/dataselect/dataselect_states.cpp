// The data select's menu task: fade in, the main menu, the load panel, the delete menu, the
// delete panel and the end.
#include "common/report.h"
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/dataselect/dataselect.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

Param Unexpected() {
    VM_ASSERT(!"Invalid State");
    return -1;
}

// Up moves back and down forward, both tested, wrapping within the rows; true when either moved.
bool MoveMenuCursor(std::int32_t& cursor, int rows) {
    const SystemCore& core = GetSystemCore();
    bool moved = false;
    if (core.IsTriggeredUp()) {
        cursor = (cursor + rows - 1) % rows;
        PlaySe(DATASELECT_SOUND_MOVE, 0);
        moved = true;
    }
    if (core.IsTriggeredDown()) {
        cursor = (cursor + 1) % rows;
        PlaySe(DATASELECT_SOUND_MOVE, 0);
        moved = true;
    }
    return moved;
}

DataSelectWork& Work() { return *GetDataSelectWork(); }

}  // namespace

Param DataSelectFadeInState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        SendMainScreen(1);
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return Unexpected();
    PlaySe(DATASELECT_SOUND_OPEN, 0);
    cMainMenu.Show();
    P1::ChangeTaskProcess(self, &DataSelectMainState);
    return 0;
}

Param DataSelectMainState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        cMainMenu.Show();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        cMainMenu.Hide();
        return 0;
    }
    if (type != TASKMSG_FRAME) return Unexpected();
    if (GetSystemCore().IsTriggeredAttack()) {
        PlaySe(DATASELECT_SOUND_OPEN, 0);
        if (cMainMenu.s_nCursol < GAMEDATAFILE_NUM) {
            P1::ChangeTaskProcess(self, &DataSelectLoadState);
        } else if (cMainMenu.s_nCursol == DATASELECT_DELETE_ROW) {
            P1::ChangeTaskProcess(self, &DataSelectDeleteMenuState);
        }
        return 0;
    }
    if (MoveMenuCursor(cMainMenu.s_nCursol, DATASELECT_MAIN_ROWS)) {
        cMainMenu.PlaceCursor();
        ShowScreenSprite(cMainMenu.note, cMainMenu.s_nCursol == DATASELECT_INACTIVE_ROW);
    }
    GlowCursor(cMainMenu.cursor);
    return 0;
}

Param DataSelectLoadState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        VM_VERIFY(cMainMenu.s_nCursol<3);
        const int slot = cMainMenu.s_nCursol;
        PlaySe(DATASELECT_SOUND_OPEN, 0);
        cConfirmPanel.SetUp(PanelKind::Load, slot, Work().previews[slot].data);
        cConfirmPanel.Show();
        cConfirmPanel.StartInput();
        BuildPreviewWidgets(Work(), slot);
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return Unexpected();
    if (cConfirmPanel.busy) return 0;
    // "No", or a slot that cannot be played (reported by the load): back to the menu.
    const bool loaded = cConfirmPanel.choice == 0 && LoadChosenSlot(cMainMenu.s_nCursol);
    if (!loaded) {
        PlaySe(DATASELECT_SOUND_BACK, 0);
        cConfirmPanel.Hide();
        ReleasePreviewWidgets(Work());
        P1::ChangeTaskProcess(self, &DataSelectMainState);
        return 0;
    }
    PlaySe(DATASELECT_SOUND_YES, 0);
    P1::ChangeTaskProcess(self, &DataSelectEndState);
    return 0;
}

Param DataSelectEndState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        SendMainScreen(0);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        if (GetDataSelectWork() != nullptr) ReleasePreviewWidgets(Work());
        return 0;
    }
    if (type != TASKMSG_FRAME) return Unexpected();
    GamenManager* pManager = GetDataSelectManager();
    if (pManager != nullptr && pManager->IsRunning()) pManager->Finish(static_cast<std::uint8_t>(cMainMenu.s_nCursol));
    return 0;
}

Param DataSelectDeleteMenuState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        cDelFileMenu.Show();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        cDelFileMenu.Hide();
        return 0;
    }
    if (type != TASKMSG_FRAME) return Unexpected();
    const SystemCore& core = GetSystemCore();
    if (core.IsTriggeredAttack()) {
        if (cDelFileMenu.s_nCursol < GAMEDATAFILE_NUM) {
            PlaySe(DATASELECT_SOUND_OPEN, 0);
            P1::ChangeTaskProcess(self, &DataSelectDeleteState);
        } else {
            PlaySe(DATASELECT_SOUND_BACK, 0);
            P1::ChangeTaskProcess(self, &DataSelectMainState);
        }
        return 0;
    }
    if (core.IsTriggeredRun()) {
        PlaySe(DATASELECT_SOUND_BACK, 0);
        P1::ChangeTaskProcess(self, &DataSelectMainState);
        return 0;
    }
    if (MoveMenuCursor(cDelFileMenu.s_nCursol, DATASELECT_DELETE_ROWS)) cDelFileMenu.PlaceCursor();
    GlowCursor(cDelFileMenu.cursor);
    return 0;
}

Param DataSelectDeleteState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        PlaySe(DATASELECT_SOUND_OPEN, 0);
        VM_VERIFY(cDelFileMenu.s_nCursol<3);
        const int slot = cDelFileMenu.s_nCursol;
        cConfirmPanel.SetUp(PanelKind::Delete, slot, Work().previews[slot].data);
        cConfirmPanel.Show();
        cConfirmPanel.StartInput();
        BuildPreviewWidgets(Work(), slot);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        cConfirmPanel.Hide();
        ReleasePreviewWidgets(Work());
        return 0;
    }
    if (type != TASKMSG_FRAME) return Unexpected();
    if (cConfirmPanel.busy) return 0;
    if (cConfirmPanel.choice != 0) {
        PlaySe(DATASELECT_SOUND_BACK, 0);
        P1::ChangeTaskProcess(self, &DataSelectDeleteMenuState);
        return 0;
    }
    PlaySe(DATASELECT_SOUND_YES, 0);
    const int slot = cDelFileMenu.s_nCursol;
    MsgResetAndSaveSlot.Send(GetDataSelectGameData(), slot, Handle());
    ResetGameData(Work().previews[slot].data);
    cMainMenu.UpdatePlayTimes(Work().previews);
    cDelFileMenu.UpdatePlayTimes(Work().previews);
    P1::ChangeTaskProcess(self, &DataSelectDeleteState);
    return 0;
}
