/*
 * Runs one label of the stage script as a task of P1 in two phases that share one record kept in
 * the task's control block. StartScriptTalk fills the record and creates the task with the delay
 * process at the wait priority. RunNow raises its priority, and the delay process counts frames
 * until it installs the label process. The label process locks play, pauses the game pools and
 * starts the label on its create message, ends itself once the label task is gone, and on its
 * destroy message undoes both and frees the block. Cancel works only while the delay process is
 * installed.
 */
#include "task/game/task_scripttalk.h"

#include <cstring>

#include "common/report.h"
#include "runflags.h"
#include "task/game/game_run.h"
#include "task/game/stage_controller.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

using ScriptTalkCcb = CcbClass<ScriptTalk, P1>;
// The record lives inside P1's control block, so a ScriptTalk that grows past the block fails to
// build.
static_assert(CcbFits<ScriptTalk, P1>, "a talk's record fits a control block of P1");

// The task parameter is the block handed to CreateTask in StartScriptTalk; FreeBlock sets it back
// to null.
ScriptTalkCcb* CcbOf(Handle self) { return static_cast<ScriptTalkCcb*>(P1::GetTaskParam(self)); }

ScriptTalk* RecordOf(Handle self) {
    ScriptTalkCcb* pCcb = CcbOf(self);
    // Null once the block is freed, so messages that reach the task after that find no record.
    return pCcb != nullptr ? pCcb->GetWork(self) : nullptr;
}

// The live task of the handle, whichever pool it belongs to; null for a null or stale handle.
TaskRecord* LiveTask(Handle h) { return h.IsNull() ? nullptr : RESTCB::GetTask(h); }

// Clearing the parameter after Destroy makes a second call return at the null check.
void FreeBlock(Handle self) {
    ScriptTalkCcb* pCcb = CcbOf(self);
    if (pCcb == nullptr) return;
    ScriptTalkCcb::Destroy(pCcb);
    P1::SetTaskParam(self, nullptr);
}

// Message 1 of the label process: play locked, the pools paused, the label started.
void BeginLabel(Handle self, ScriptTalk* pO) {
    VM_VERIFY(pO != nullptr && pO->pGameRun != nullptr);
    pO->pGameRun->LockPlayState();
    // Undone by SetGameTaskPause(0, 0) in EndLabel.
    SetGameTaskPause(1, 1);
    // A record that already holds a script handle stops the VM, so one talk never starts two
    // labels.
    if (!pO->hScriptTalk_.IsNull()) VM_STOP("pO->hScriptTalk_.IsNull()");
    pO->hScriptTalk_ = StartStageLabelTask(pO->pGameRun->stage, pO->label);
    if (!RESTCB::EnableHandle(pO->hScriptTalk_)) VM_STOP("RESTCB::EnableHandle(pO->hScriptTalk_)");
}

// Message 2 of the label process: everything undone and the block given back.
void EndLabel(Handle self, ScriptTalk* pO) {
    // Returns without touching the pools or play when the block is already gone.
    if (pO == nullptr) return;
    SetGameTaskPause(0, 0);
    if (pO->pGameRun != nullptr) pO->pGameRun->UnlockPlayState();
    // The record sits inside the block, so it is cleared before FreeBlock hands the block back.
    pO->Clear();
    FreeBlock(self);
}

}  // namespace

void ScriptTalk::Clear() {
    label[0] = '\0';
    pGameRun = nullptr;
    hScriptTalk_ = Handle();
}

// LiveTask gives null both for a null handle and for a script task that has ended.
bool ScriptTalk::IsLabelDone() const { return LiveTask(hScriptTalk_) == nullptr; }

void ScriptTalk::RunNow(Handle hTalk) {
    const TaskRecord* task = LiveTask(hTalk);
    // Only a talk still in the delay process is moved; one in its label process or a dead handle
    // is left as is.
    if (task == nullptr || task->process != &ScriptTalkDelayProc) return;
    ScriptTalk* pO = RecordOf(hTalk);
    // The record must name this very handle, so a block reused by another talk is not touched.
    if (pO == nullptr || pO->hTask != hTalk) return;
    // With a delay of 0 or less the label process is installed now; with delay 3 the delay process
    // stays and switches after its third counted frame.
    if (pO->delay <= 0) P1::ChangeTaskProcess(hTalk, &ScriptTalkTaskProc);
    P1::ChangeTaskPriority(hTalk, SCRIPTTALK_RUN_PRIORITY);
}

bool ScriptTalk::IsScriptDone(Handle hTalk) { return LiveTask(hTalk) == nullptr; }

void ScriptTalk::Cancel(Handle hTalk) {
    const TaskRecord* task = LiveTask(hTalk);
    // A talk whose label runs keeps going, so play is never left locked with no one to unlock it.
    if (task != nullptr && task->process == &ScriptTalkDelayProc) P1::KillTask(hTalk);
}

Handle StartScriptTalk(const char* label, GameRun* run, int delay) {
    ScriptTalkCcb* pCcb = ScriptTalkCcb::Create();
    VM_VERIFY(pCcb);
    // No task exists yet, so the work is fetched with a null handle.
    ScriptTalk& o = *pCcb->GetWork(Handle());
    o.pGameRun = run;
    o.hScriptTalk_ = Handle();
    // A null label becomes empty; a 150-character label keeps its first 99 characters, and the
    // next line terminates it.
    std::strncpy(o.label, label != nullptr ? label : "", sizeof o.label - 1);
    o.label[sizeof o.label - 1] = '\0';
    o.delay = delay;
    o.count = 0;
    // The block becomes the task parameter, and the handle kept in the record is what RunNow
    // compares against.
    o.hTask = P1::CreateTask(&ScriptTalkDelayProc, SCRIPTTALK_WAIT_PRIORITY, pCcb);
    return o.hTask;
}

const ScriptTalk* FindScriptTalk(Handle hTalk) {
    const TaskRecord* task = LiveTask(hTalk);
    if (task == nullptr || (task->process != &ScriptTalkDelayProc && task->process != &ScriptTalkTaskProc))
        return nullptr;
    return RecordOf(hTalk);
}

Param ScriptTalkDelayProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) return 0;
    if (type == TASKMSG_DESTROY) {
        // Left for the label process, or the talk ended before it started: only then the block goes.
        const TaskRecord* task = LiveTask(self);
        if (task != nullptr && task->killing != 0) FreeBlock(self);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        ScriptTalk* pO = RecordOf(self);
        // count rises once per frame; with delay 2 the first frame gives 1, the second gives 2 and
        // switches. Any delay of 0 or less switches on the first frame.
        if (pO != nullptr && ++pO->count >= pO->delay) P1::ChangeTaskProcess(self, &ScriptTalkTaskProc);
        return 0;
    }
    // Any other message asserts and answers -1.
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param ScriptTalkTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        BeginLabel(self, RecordOf(self));
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        EndLabel(self, RecordOf(self));
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        const ScriptTalk* pO = RecordOf(self);
        // A missing record or a finished label kills the task; its destroy message then runs
        // EndLabel.
        if (pO == nullptr || pO->IsLabelDone()) P1::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
