// The moving states on level ground: walking, running, moving around a lock-on target, and being
// pushed back by a solid.
#include "orvcore.h"
#include "orvcore_direction.h"
#include "platform/debug_output.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_fight.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_objprobe.h"
#include "task/game/objpchar/pchar_table.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

// Walking sets fSpeed to 0.11 each frame and turns its move direction by steps of 0.16; running
// sets 0.16 but turns by only 0.12, so a run curves wider than a walk.
constexpr float WALK_SPEED = 0.11f;
constexpr float WALK_TURN_STEP = 0.16f;
constexpr float RUN_SPEED = 0.16f;
constexpr float RUN_TURN_STEP = 0.12f;
// BumpFrame moves along the push-out at this speed; BUMP_LEAVE_TURN goes to
// FaceSavedDirectionTurned when the bump state is left.
constexpr float BUMP_SPEED = 0.066f;
constexpr float BUMP_LEAVE_TURN = 0.25f;

// Shared tail of the walk, run and moving lock-on frames, called after the record is stored so the
// pose and footsteps use this frame's position; running selects the footstep kind and equipMode
// the timer mode.
void PoseMoving(int motion, int running, int equipMode) {
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, motion);
    PlacePlayerModel(*s_pPlayerWork);
    FootstepEffects(*s_pPlayerWork, s_cMoveProcResult, *s_pGameRun, s_nStateCounter, running);
    EquipReadyTimers::Tick(equipMode);
}

// Used as the run's enter as it stands and called by the other enters, so every moving state
// starts with a zero counter and a saved start.
void StartMoving(Handle) {
    s_nStateCounter = 0;
    s_cMoveProcResult.SaveStart(*s_pPlayerWork);
}

// Walk also clears the push-frame count and the speed before saving the start; the run keeps
// whatever speed was left until its first frame sets 0.16.
void WalkEnter(Handle self) {
    PushFrames::Reset();
    s_cMoveProcResult.fSpeed = 0.0f;
    StartMoving(self);
}

// Order per frame: damage, turning away from a touched solid, push counting, then load, move,
// store and pose.
void WalkFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    DamageStep(0);
    // The turn is made before the load, so the record loads the turned facing.
    if (IsTouchingSolid(work)) BumpTurnAway(work, record);
    PushFrames::Count();
    record.LoadFromPcb(work, *s_pGameRun);
    // With no direction held the end event is raised, but this frame still stores and poses
    // without moving.
    if (CameraRelativeDirection(s_cDirections) == 0) {
        RaiseEvent(EVENT_END);  // back to standing
    } else {
        TurnMoveDirection(record, s_cDirections, WALK_TURN_STEP);
        record.fSpeed = WALK_SPEED;
        MoveWalking(record, *s_pGameRun);
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    // Wearing mask 3 halves the walk's animation rate, from 0.06 to 0.03 of phase per frame.
    AdvanceLoopingPhase(IsMask3Worn() ? 0.03f : 0.06f);
    PoseMoving(MOTION_WALK2, 0, 2);
}

// The walk's and the lock-on's answers.
void MovingEvent(StateEvent& event, Handle self) {
    // A refusal for missing equipment or a standing jump ends the answer; only otherwise is a push
    // refused unless the hero moved.
    if (RefuseWithoutEquipment(event) || RefuseJumpStanding(event)) return;
    RefusePushUnlessMoved(event, self);
}

// Unlike walking, no push frames are counted and releasing the direction does not end the run.
void RunFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    DamageStep(0);
    if (IsTouchingSolid(work)) BumpTurnAway(work, record);
    record.LoadFromPcb(work, *s_pGameRun);
    if (CameraRelativeDirection(s_cDirections)) TurnMoveDirection(record, s_cDirections, RUN_TURN_STEP);
    record.fSpeed = RUN_SPEED;  // straight on while run is held, whether or not a direction is
    MoveWalking(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    // The stride slows from 0.085 to 0.06 of phase per frame with mask 3 worn or in wading water.
    AdvanceLoopingPhase(IsMask3Worn() || record.nDepthClass == WATER_WADE ? 0.06f : 0.085f);
    PoseMoving(MOTION_RUN4, 1, 1);
}

void RunEvent(StateEvent& event, Handle) {
    if (RefuseWithoutEquipment(event)) return;
    // A sudden slope is only logged here and is not refused.
    if (IsFrom(event, &IsEvent_SuddenSlope)) DebugPrintf("task_run::CEvent_SuddenSlope::On\n");
}

// Unlike walking, the speed is not reset here; StrafeAround decides the movement each frame.
void LockOnEnter(Handle self) {
    PushFrames::Reset();
    StartMoving(self);
}

// Run/hold pressed beside the target: talk to it, else lift or talk to what is ahead. True when
// one of them raised its bit (the frame ends there).
bool LockOnActionButton(Handle self, Handle hTarget, Vector3 d) {
    PlayerWork& work = *s_pPlayerWork;
    // The target is offered the talk only when IsEvent_Stand is nonzero and it answers the lock-on
    // message with 2; the label is looked up with d flattened onto the ground.
    if (IsEvent_Stand() != 0 && MsgLockOn.Send(hTarget, 2, self) != 0) {
        if (const char* label = GetTalkLabel({d.x, 0.0f, d.z}, hTarget, self)) {
            FaceObject(work, hTarget);
            StartTalkEvent(label);
            return true;
        }
    }
    // The lift is tried before the talk ahead, and either one ends the search.
    if (RaiseLiftEvent(TryLift(work, *s_pGameRun, self))) return true;
    if (const char* label = TryTalk(work, *s_pGameRun, self)) {
        StartTalkEvent(label);
        return true;
    }
    return false;
}

void LockOnFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    const SystemCore& core = GetSystemCore();
    ++s_nStateCounter;
    PushFrames::Count();
    Vector3 d;
    // Without a live target step the hero only faces his yaw, and this frame neither moves nor
    // poses.
    if (!LockOnTargetStep(self, d)) {
        work.vDir = DirectionFromYaw(work.fYaw);
        return;
    }
    ItemUseStep(self, true);
    // An action that raised its event ends the frame before any movement.
    if (core.IsTriggeredRun() && LockOnActionButton(self, GetLockOnTarget(), d)) return;
    record.LoadFromPcb(work, *s_pGameRun);
    const bool moving = StrafeAround(record, d);  // he always faces the target
    if (moving) MoveWalking(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    AdvanceLoopingPhase(0.06f);
    // Standing still beside the target keeps the walk motion but spawns no footsteps.
    if (moving) {
        PoseMoving(MOTION_RUN4, 0, 1);
    } else {
        PosePlayer(work, s_fMotionPhase, MOTION_WALK2);
        PlacePlayerModel(work);
        EquipReadyTimers::Tick(1);
    }
}

// The bump keeps the push-frame count from the state before it, unlike walking.
void BumpEnter(Handle self) {
    s_cMoveProcResult.fSpeed = 0.0f;
    StartMoving(self);
}

void BumpLeave(Handle) { FaceSavedDirectionTurned(BUMP_LEAVE_TURN); }

void BumpFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    DamageStep(0);
    // Leaving the solid raises the end event but the frame still moves and poses once more.
    if (!IsTouchingSolid(work)) RaiseEvent(EVENT_END);
    if (GetSystemCore().IsTriggeredRun()) RaiseLiftEvent(TryLift(work, *s_pGameRun, self));
    record.LoadFromPcb(work, *s_pGameRun);
    const Vector2 out = NormalizeXZ(work.cEntry.vPushOut);
    record.vMove = {out.x, 0.0f, out.y};
    record.fSpeed = BUMP_SPEED;
    // The phase is advanced before moving here, while walk and run move first.
    AdvanceLoopingPhase(0.06f);
    MoveWalking(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    PoseMoving(MOTION_WALK2, 0, 2);
}

void EquipmentEvent(StateEvent& event, Handle) { RefuseWithoutEquipment(event); }

}  // namespace

// Slots in order: enter, leave, frame, event, command.
Param PlayerStateWalk(Handle self) {
    static const PlayerStateCalls calls{&WalkEnter, nullptr, &WalkFrame, &MovingEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateRun(Handle self) {
    // The run uses StartMoving directly as its enter and has no leave.
    static const PlayerStateCalls calls{&StartMoving, nullptr, &RunFrame, &RunEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateLockOn(Handle self) {
    static const PlayerStateCalls calls{&LockOnEnter, nullptr, &LockOnFrame, &MovingEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateBump(Handle self) {
    static const PlayerStateCalls calls{&BumpEnter, &BumpLeave, &BumpFrame, &EquipmentEvent, nullptr};
    return AnswerPlayerState(self, calls);
}
