/*
 * Drives the data select screen's lifetime. The P0 screen task's start call loads the music,
 * creates the work block, reads each slot's preview from GAMEDATA, builds the menus and the panel,
 * and creates the view and menu tasks in P1; the end call undoes these steps. g_run ties the
 * screen to its manager, work block and tasks, so the menu states reach them through the getters.
 * Loading a chosen slot falls back to a new game when the stored file is rejected.
 */
#include "task/dataselect/dataselect.h"

#include <cstdio>
#include <string>

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/file.h"
#include "render_camera.h"
#include "system/sound/sound_calls.h"
#include "task/game/stage_controller.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int DATASELECT_TASK_PRIORITY = 14;
constexpr int DATASELECT_WORK_PRIORITY = 4;
constexpr int BAD_NAME_TRIES = 10;  // "NN.dat.bad", then "NN.dat.bad1" .. "NN.dat.bad9"

using DataSelectPcb = PcbClass<DataSelectWork, P1>;

struct DataSelectRun {
    GamenManager* pManager = nullptr;
    DataSelectPcb* pPcb = nullptr;
    Handle hViewTask;
    Handle hMenuTask;
};
DataSelectRun g_run;

Handle GameDataTask() { return gServiceP0.FindTask("GAMEDATA", true); }

Param DataSelectViewTask(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) { gRenderCamera.SetViewParams({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}); }, nullptr, nullptr};
    return AnswerTaskState<P1>(self, calls);
}

void StartDataSelect(GamenManager* pManager) {
    g_run.pManager = pManager;
    GetSystemCore().musicPlayer.LoadMusic(DATASELECT_MUSIC_FILE);
    PlayBgm(1);
    // The work block must exist before GetDataSelectWork can return it, so it is created before
    // any preview is read.
    g_run.pPcb = DataSelectPcb::Create();
    VM_VERIFY(g_run.pPcb);
    DataSelectWork& work = *GetDataSelectWork();
    const Handle hData = GameDataTask();
    for (int s = 0; s < GAMEDATAFILE_NUM; ++s) {
        // A file that is missing or rejected leaves the record alone: it shows as a new game.
        ResetGameData(work.previews[s].data);
        // nFileNo tells GAMEDATA which slot to read into this record.
        work.previews[s].nFileNo = s;
        MsgReadSlot.Send(hData, &work.previews[s], Handle());
    }
    // The menus take their play times from the previews, so they are built only after all the
    // reads.
    cMainMenu.Build(work.previews);
    cConfirmPanel.Build(work.previews[0]);
    cDelFileMenu.Build(work.previews);
    g_run.hViewTask = P1::CreateTask(&DataSelectViewTask, DATASELECT_WORK_PRIORITY, nullptr);
    // The menu task starts in the fade-in state.
    g_run.hMenuTask = P1::CreateTask(&DataSelectFadeInState, DATASELECT_WORK_PRIORITY, nullptr);
}

void EndDataSelect() {
    g_run.pManager = nullptr;
    cMainMenu.Release();
    cConfirmPanel.Release();
    cDelFileMenu.Release();
    P1::KillTask(g_run.hViewTask);
    P1::KillTask(g_run.hMenuTask);
    g_run.hViewTask = g_run.hMenuTask = Handle();
    if (g_run.pPcb != nullptr) {
        // The widgets live inside the work block, so they are released before the block is
        // destroyed.
        ReleasePreviewWidgets(*GetDataSelectWork());
        DataSelectPcb::Destroy(g_run.pPcb);
    }
    g_run.pPcb = nullptr;
    GetSystemCore().musicPlayer.StopMusic();
}

// Moves a rejected slot file aside under a name that is not taken yet; false when none was free
// or the rename failed (the file then stays where it is).
bool SetAsideRejectedFile(const char* fileName) {
    for (int n = 0; n < BAD_NAME_TRIES; ++n) {
        std::string badName = std::string(fileName) + ".bad";
        if (n > 0) badName += std::to_string(n);
        if (HostFileExists(badName.c_str())) continue;
        // A failed rename ends the search at once instead of trying the next name.
        if (!HostRenameFile(fileName, badName.c_str())) break;
        char text[96];
        std::snprintf(text, sizeof text, "was rejected (version or checksum); kept as %s, the slot starts a new game",
                      badName.c_str());
        ReportFileError(fileName, text);
        return true;
    }
    ReportFileError(fileName, "was rejected and could not be set aside; the slot is left as it is");
    return false;
}

}  // namespace

DataSelectWork* GetDataSelectWork() { return g_run.pPcb != nullptr ? g_run.pPcb->GetWork(Handle()) : nullptr; }
GamenManager* GetDataSelectManager() { return g_run.pManager; }
Handle GetDataSelectMenuTask() { return g_run.hMenuTask; }
Handle GetDataSelectGameData() { return GameDataTask(); }

void BuildPreviewWidgets(DataSelectWork& work, int slot) {
    // Releasing first means a rebuild for another slot replaces the old widgets instead of
    // stacking them.
    ReleasePreviewWidgets(work);
    const GameData& game = work.previews[slot].data;
    work.hearts.Create(100, 100);
    work.hearts.SetMaxLife(game);
    work.hearts.SetLife(game);
    work.hearts.Show();
    work.counter.Create(32, 116);
    work.counter.SetValue(game);
    work.counter.Show();
    work.gaugeA.Create(100, 116);
    work.gaugeA.Show(game);
    work.gaugeB.Create(100, 132);
    work.gaugeB.Show(game);
    // This flag lets ReleasePreviewWidgets run any number of times while releasing only what was
    // built.
    work.previewBuilt = 1;
}

void ReleasePreviewWidgets(DataSelectWork& work) {
    if (!work.previewBuilt) return;
    work.hearts.Release();
    work.counter.Release();
    work.gaugeA.Release();
    work.gaugeB.Release();
    work.previewBuilt = 0;
}

bool LoadChosenSlot(int slot) {
    const Handle hData = GameDataTask();
    const char* fileName = kGameDataFileNames[slot];
    // The slot as it stands: its stage script must be one the game can start.
    ReadSlotParam stored;
    stored.nFileNo = slot;
    // The stored stage script is checked only when the read answers nonzero. An unusable script
    // blocks the load with nothing changed.
    if (MsgReadSlot.Send(hData, &stored, Handle()) != 0 && !IsStageScriptUsable(stored.data.szStagePath, fileName))
        return false;
    if (MsgLoadSlot.Send(hData, slot, Handle()) != 0) return true;
    // A folder in the file's place is left alone: the slot reads as missing.
    if (HostFileExists(fileName) && !HostIsFolder(fileName) && !SetAsideRejectedFile(fileName)) return false;
    // The reset writes a new-game record into the slot, which is then loaded once more.
    MsgResetAndSaveSlot.Send(hData, slot, Handle());
    if (MsgLoadSlot.Send(hData, slot, Handle()) != 0) return true;
    ReportFileError(fileName, "cannot hold a new game; the slot is not used");
    return false;
}

Handle CreateDataSelectTask() { return P0::CreateTask(&DataSelectProc, DATASELECT_TASK_PRIORITY, nullptr); }

Param DataSelectProc(Handle self) {
    static constexpr ScreenTaskCalls calls = {DATASELECT_TASK_NAME, &StartDataSelect, &EndDataSelect};
    return AnswerScreenTask(self, calls);
}
