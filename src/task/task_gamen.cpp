/*
 * Implements the screen manager as a two-state machine. Each public call on GamenManager delegates
 * to current_, which is idle_ or run_, and the states switch current_ between them. Message 10
 * resets the manager, which rebuilds its interpreter, and queues the flow's *init. StartGamen
 * moves to run; Finish goes back to idle and raises the finished flag; the next frame's Update
 * sends MsgGamenEnd and resets PG.
 */
#include "task/task_gamen.h"

#include <cstring>

#include "common/report.h"
#include "orvservice.h"
#include "platform/file.h"
#include "system/resource/script_resource.h"
#include "task/gamen_script.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

TypedMessage<GamenManager*, int> MsgGamenStart;
TypedMessage<GamenManager*, int> MsgGamenEnd;

namespace {

constexpr char GAMENMGR_TASK_NAME[] = "GAMENMGR";

GamenManager s_GamenManager;
// The screen flow's text, kept for the rest of the run once loaded.
ScriptTextServiceP0::ResourceHandle s_hGamenText;

// Message 10: the manager reset, "gamen.txt" loaded and its "*init" queued. A text of an earlier
// message 10 is given back first (its run went with the old serving task).
void StartScreenFlow() {
    GamenManager& manager = GetGamenManager();
    manager.Reset();
    ScriptTextServiceP0::Release(s_hGamenText);
    s_hGamenText = ScriptTextServiceP0::Create();
    if (ScriptTextServiceP0::Load(s_hGamenText, GAMEN_SCRIPT_NAME) == 0) {
        ReportFileError(GAMEN_SCRIPT_NAME, "cannot be read: the screen flow does not start");
        ScriptTextServiceP0::Release(s_hGamenText);
        // Cleared to empty so the next message 10 releases nothing.
        s_hGamenText = ScriptTextServiceP0::ResourceHandle();
        return;
    }
    // manager.Reset above has already rebuilt the interpreter and its serving task, which takes
    // this request.
    manager.RequestScript(ScriptTextServiceP0::GetData(s_hGamenText), "*init", 0);
}

}  // namespace

// ---- States ----

void GamenIdleState::Begin(GamenManager& o) { o.InitScript(); }
void GamenIdleState::Shutdown(GamenManager& o) { o.OnShutdown(); }
void GamenIdleState::Start(GamenManager& o, Handle hTask) {
    VM_VERIFY(o.hGamen_.IsNull());
    // The start message goes out before hGamen_ is set, so the screen handles it while the manager
    // still records no screen.
    MsgGamenStart.Send(hTask, &o, Handle());
    o.hGamen_ = hTask;
    o.current_ = &o.run_;
}
void GamenIdleState::Finish(GamenManager& o) { VM_STOP("0"); }

void GamenRunState::Begin(GamenManager& o) { VM_STOP("0"); }
void GamenRunState::Shutdown(GamenManager& o) {
    Finish(o);
    o.OnShutdown();
}
void GamenRunState::Start(GamenManager& o, Handle hTask) { VM_STOP("0"); }
void GamenRunState::Finish(GamenManager& o) { o.current_ = &o.idle_; }

// ---- The manager ----

void GamenManager::Reset() {
    finished_ = 0;
    current_->Begin(*this);
}

void GamenManager::Shutdown() {
    finished_ = 0;
    current_->Shutdown(*this);
}

void GamenManager::StartGamen(Handle hTask) { current_->Start(*this, hTask); }

void GamenManager::Finish(std::uint8_t n) {
    current_->Finish(*this);
    // The state's Finish runs first, so a Finish while idle stops before the result or the flag
    // changes.
    result_ = n;
    finished_ = 1;
}

void GamenManager::Update() {
    // Nothing happens until a Finish raises the flag. hGamen_ is still set then, because run's
    // Finish only switches current_.
    if (finished_ == 0 || hGamen_.IsNull()) return;
    finished_ = 1;
    MsgGamenEnd.Send(hGamen_, this, Handle());
    OnShutdown();
    // PG is reset only after the end message, so the screen can first release what it built.
    gServicePG.Reset();
    // Clearing the handle lets the idle state's next Start pass its null check.
    hGamen_ = Handle();
    finished_ = 0;
}

int GamenManager::IsRunning() const { return current_ == &run_ ? 1 : 0; }

void GamenManager::InitScript() {
    // Only an earlier runner that is still enabled is killed; a handle whose task is gone is
    // skipped.
    if (!hRunner_.IsNull() && P1::EnableTaskHandle(hRunner_)) P1::KillTask(hRunner_);
    Init();
    RegisterScriptFlag(forwarding_.FlagPart());
    RegisterScriptCommand(forwarding_.CommandPart());
    Start();
    // Kept so the next InitScript can end this serving task.
    hRunner_ = GetTask();
}

void GamenManager::ForgetRun() {
    finished_ = 0;
    hGamen_ = Handle();
    result_ = 0;
    current_ = &idle_;
    hRunner_ = Handle();
    // Cleared without Release, so StartScreenFlow's next Release sees an empty handle.
    s_hGamenText = ScriptTextServiceP0::ResourceHandle();
}

GamenManager& GetGamenManager() { return s_GamenManager; }

// ---- The task ----

Handle CreateGamenManagerTask() {
    // Runs before the task exists, so the first message 10 starts from idle.
    GetGamenManager().ForgetRun();
    return P0::CreateTask(&GamenManagerTaskProc, GAMENMGR_TASK_PRIORITY, nullptr);
}

Param GamenManagerTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();

    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        GetGamenManager().Update();
        return 0;
    }
    if (type == TASKMSG_RESET) {
        StartScreenFlow();
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        GetGamenManager().Shutdown();
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        // A null name never matches.
        return asked != nullptr && std::strcmp(asked, GAMENMGR_TASK_NAME) == 0 ? 1 : 0;
    }
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindGamenCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(FindGamenFlag(MsgFindFlag.FromParam(message)));
    if (type == MsgServiceNotice.GetId()) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}
