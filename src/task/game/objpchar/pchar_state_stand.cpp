// The standing states: waiting (with its camera phase), standing through a look or telescope
// camera work, standing through a talk, and the talk pose task.
#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "platform/debug_output.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_objprobe.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/task_scripttalk.h"

// Handle of the talk pose task, set by TalkPoseTask::Start and killed by Stop while still valid.
Handle s_hTalkPoseTask;

namespace {

constexpr float STAND_PHASE_STEP = 0.02f;
// The idle event is raised on every frame once the wait's counter passes 90.
constexpr int IDLE_FRAMES = 90;

// Declared here because WaitFrame switches to it before its definition.
Param PlayerStateWaitCamera(Handle self);

// Run/hold pressed while standing: lift what is ahead, then talk to what is ahead.
void ActionButton(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    RaiseLiftEvent(TryLift(work, *s_pGameRun, self));
    if (const char* label = TryTalk(work, *s_pGameRun, self)) StartTalkEvent(label);
}

void PoseStanding(int equipMode) {
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, MOTION_WAIT);
    PlacePlayerModel(*s_pPlayerWork);
    RippleStep(*s_pPlayerWork);
    EquipReadyTimers::Tick(equipMode);
}

// The move direction is rebuilt from the yaw so the standing hero faces the way he turned.
void WaitEnter(Handle) {
    s_nStateCounter = 0;
    s_pPlayerWork->vDir = DirectionFromYaw(s_pPlayerWork->fYaw);
}

void WaitFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    const SystemCore& core = GetSystemCore();
    // WaitFrame never resets the counter; only WaitEnter does, so the idle event repeats every
    // frame after the 90th.
    if (++s_nStateCounter > IDLE_FRAMES) RaiseEvent(EVENT_IDLE);
    AdvanceLoopingPhase(STAND_PHASE_STEP);
    DamageStep(0);
    if (IsTouchingSolid(work)) RaiseEvent(EVENT_BUMP);
    if (core.IsTriggeredCameraBehind()) GetPlayerCameraRequest().RequestBack(false);
    if (core.IsTriggeredRun()) {
        ActionButton(self);
        // The action button both tries its actions and passes the wait to the camera-holding wait,
        // whose enter takes camera control.
        PG::ChangeTaskProcess(self, &PlayerStateWaitCamera);
    }
    if (core.IsTriggeredPutDown())
        DebugPrintf("@@@@@ @PCHR ITEM PCHR\t%f\t%f\t%f   %f\n", work.vPos.x, work.vPos.y, work.vPos.z, work.fYaw);
    ItemUseStep(self, false);
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(work, *s_pGameRun);
    // A held direction only sets the move direction; no speed is set and nothing moves while
    // waiting.
    if (CameraRelativeDirection(s_cDirections)) SetMoveDirectionFromInput(record, s_cDirections);
    record.vPos.y = record.cGround.fHeight;  // the ground the load found under the feet
    record.StoreToPcb(work, *s_pGameRun, 1);
    PoseStanding(2);
}

void WaitEvent(StateEvent& event, Handle) {
    if (RefuseWithoutEquipment(event)) return;
    CameraWorkRequest& camera = GetPlayerCameraRequest();
    // Look and telescope events are refused when the camera request returns 0.
    if (IsFrom(event, &IsEvent_View) && camera.RequestLook() == 0) Refuse(event);
    if (IsFrom(event, &IsEvent_Telescope) && camera.RequestTelescope() == 0) Refuse(event);
}

void WaitCameraEnter(Handle) {
    s_nStateCounter = 0;
    GetPlayerCameraRequest().RequestControl();
    RunTriggerLatch::Update();
}

void WaitCameraLeave(Handle) {
    RunTriggerLatch::Clear();
    GetPlayerCameraRequest().RequestDefault();
}

// Run is held to keep this state; releasing it or losing camera control goes back to the plain
// wait, whose leave restores the default camera.
void WaitCameraFrame(Handle self) {
    RunTriggerLatch::Update();
    ++s_nStateCounter;
    AdvanceLoopingPhase(STAND_PHASE_STEP);
    DamageStep(0);
    if (!GetSystemCore().IsHeldRun() || !IsControlWorkActive()) {
        PG::ChangeTaskProcess(self, &PlayerStateWait);
        return;
    }
    // Loading and storing with no change keeps the record in step with the work while the hero
    // stands.
    s_cMoveProcResult.LoadFromPcb(*s_pPlayerWork, *s_pGameRun);
    s_cMoveProcResult.StoreToPcb(*s_pPlayerWork, *s_pGameRun, 1);
    PoseStanding(2);
}

// While the camera is held, moving, attacking and the view or telescope are all refused.
void WaitCameraEvent(StateEvent& event, Handle) {
    if (IsFrom(event, &IsEvent_Move) || IsFrom(event, &IsEvent_Attack) || IsFrom(event, &IsEvent_View) ||
        IsFrom(event, &IsEvent_Telescope))
        Refuse(event);
}

Param PlayerStateWaitCamera(Handle self) {
    static const PlayerStateCalls calls{&WaitCameraEnter, &WaitCameraLeave, &WaitCameraFrame, &WaitCameraEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

void CameraViewFrame(Handle self) {
    // The task parameter is read as the item-use behaviour; a null or inactive one raises the lift
    // event and nothing else runs this frame.
    const auto* behaviour = static_cast<const ItemUseBehaviour*>(PG::GetTaskParam(self));
    if (behaviour == nullptr || behaviour->IsActive() == 0) {
        RaiseEvent(EVENT_LIFT);
        return;
    }
    DamageStep(0);
    if (GetSystemCore().IsTriggeredView()) RaiseEvent(EVENT_END);
    AdvanceLoopingPhase(STAND_PHASE_STEP);
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, MOTION_WAIT);
    EquipReadyTimers::Tick(0);
}

void CameraViewEvent(StateEvent& event, Handle) {
    // The camera goes back to default on the end, on big damage and on running out of life.
    if (IsFrom(event, &IsEvent_End) || IsFrom(event, &IsEvent_BigDamage) || IsFrom(event, &IsEvent_LifeOut))
        GetPlayerCameraRequest().RequestDefault();
}

// The talk has no frame call, so the pose task started here keeps the hero posed on the ground
// during the talk.
void TalkEnter(Handle) {
    s_nStateCounter = 0;
    ScriptTalk::RunNow(s_hTalkScript);
    GetPlayerCameraRequest().RequestTalk();
    TalkPoseTask::Start();
}

void TalkLeave(Handle) {
    TalkPoseTask::Stop();
    GetPlayerCameraRequest().RequestDefault();
}

void ResetCounter(Handle) { s_nStateCounter = 0; }

}  // namespace

// Puts the hero's feet on the ground height the load found, with no horizontal move.
void StandOnGround() {
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(*s_pPlayerWork, *s_pGameRun);
    record.vPos.y = record.cGround.fHeight;
    record.StoreToPcb(*s_pPlayerWork, *s_pGameRun, 1);
}

Param PlayerStateWait(Handle self) {
    static const PlayerStateCalls calls{&WaitEnter, nullptr, &WaitFrame, &WaitEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateCameraView(Handle self) {
    static const PlayerStateCalls calls{&ResetCounter, nullptr, &CameraViewFrame, &CameraViewEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateTalk(Handle self) {
    static const PlayerStateCalls calls{&TalkEnter, &TalkLeave, nullptr, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

// The handle is overwritten without checking for a task already running.
void TalkPoseTask::Start() { s_hTalkPoseTask = PG::CreateTask(&TalkPoseTaskProc, TALK_POSE_TASK_PRIORITY, nullptr); }

// The handle is not cleared, so Stop relies on EnableTaskHandle to skip a task already gone.
void TalkPoseTask::Stop() {
    if (!s_hTalkPoseTask.IsNull() && PG::EnableTaskHandle(s_hTalkPoseTask)) PG::KillTask(s_hTalkPoseTask);
}

Param TalkPoseTaskProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        s_nStateCounter = 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        // Frames arriving without the player work or game run set do nothing.
        if (s_pPlayerWork == nullptr || s_pGameRun == nullptr) return 0;
        ++s_nStateCounter;
        AdvanceLoopingPhase(STAND_PHASE_STEP);
        StandOnGround();
        PoseStanding(2);
        return 0;
    }
    // Any other message type fails the assert and answers -1.
    VM_ASSERT(!"Invalid State");
    return -1;
}
