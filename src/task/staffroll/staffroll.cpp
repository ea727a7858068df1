/*
 * Runs the staff-roll screen. The start records the manager, starts the music and creates a P1
 * scroll task. That task builds the roll, scrolls it each frame and kills itself once the roll is
 * finished. Its leave releases the roll and finishes the screen through the recorded manager. The
 * end clears that pointer before killing the task, so a scroll task taken down by the end does not
 * finish the screen again.
 */
#include "task/staffroll/staffroll.h"

#include "common/report.h"
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int STAFFROLL_TASK_PRIORITY = 14;
constexpr int STAFFROLL_SCROLL_PRIORITY = 4;
constexpr char STAFFROLL_TASK_NAME[] = "STAFFROLL";

// The start, the end and the scroll task's leave all share this pointer.
GamenManager* g_pManager = nullptr;  // null while the screen does not run
StaffRoll g_roll;
// This flag keeps the close of "::MainScreen" to a single message.
std::int32_t g_fadeFlag = 0;
Handle g_hScroll;

void StartStaffRoll(GamenManager* pManager) {
    g_pManager = pManager;
    GetSystemCore().musicPlayer.LoadMusic(STAFFROLL_MUSIC_FILE);
    PlayBgm(1);
    g_hScroll = P1::CreateTask(&StaffRollScrollTaskProc, STAFFROLL_SCROLL_PRIORITY, nullptr);
}

// The scroll task has normally ended itself by now; one still running is ended without
// finishing the screen a second time.
void EndStaffRoll() {
    g_pManager = nullptr;
    P1::KillTask(g_hScroll);
    g_hScroll = Handle();
    GetSystemCore().musicPlayer.StopMusic();
}

}  // namespace

const StaffRoll& GetStaffRollScreenRoll() { return g_roll; }
Handle GetStaffRollScrollTask() { return g_hScroll; }

Handle CreateStaffRollTask() { return P0::CreateTask(&StaffRollTaskProc, STAFFROLL_TASK_PRIORITY, nullptr); }

Param StaffRollTaskProc(Handle self) {
    static constexpr ScreenTaskCalls calls = {STAFFROLL_TASK_NAME, &StartStaffRoll, &EndStaffRoll};
    return AnswerScreenTask(self, calls);
}

Param StaffRollScrollTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        g_fadeFlag = 0;
        g_roll.Init();
        SendMainScreen(1);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        g_roll.Release();
        FinishScreenOnce(g_pManager);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        g_roll.Scroll();
        // The origin falls as the roll scrolls up. The close is sent on the first frame it is
        // below -250.
        if (g_fadeFlag == 0 && g_roll.GetY() < STAFFROLL_FADE_Y) {
            g_fadeFlag = 1;
            SendMainScreen(0);
        }
        // Killing the task leads to its leave, which releases the roll and finishes the screen
        // with 0.
        if (g_roll.IsFinished()) P1::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
