// Carrying an object: standing, walking, turning the camera, pushed back by a solid, strafing round
// a lock-on target, and hopping down a step with it. Every frame the object is told where the hands
// are; an interruption throws it out of the hands.
#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/tools/geometry_vector.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_fight.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_lift.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

// Keeps the hero holding an object through six states: standing, walking, camera control, bumped
// back by a solid, strafing round a lock-on target, and hopping down a step. All six share
// s_cMoveProcResult, s_nStateCounter and s_fMotionPhase, and they hand control to each other with
// PG::ChangeTaskProcess. Each frame, while the state has not raised EVENT_END, the object is sent
// the hands point. Release events and sudden slopes throw the object out with THROW_FORCED. Speeds
// are in world units a frame, and phase steps are fractions of MOTION_LIFT_WALK a frame.
constexpr float CARRY_WALK_SPEED = 0.11f, CARRY_RUN_SPEED = 0.16f, CARRY_TURN_STEP = 0.16f;
// The walk phase steps are per frame: 0.04 plays the whole motion in 25 frames, and with mask 3
// worn it takes 50.
constexpr float CARRY_WALK_PHASE = 0.04f, CARRY_WALK_PHASE_MASK3 = 0.02f;
// The bump pushes him out at 0.066 a frame, and on leaving he faces the saved direction turned by
// 0.25.
constexpr float CARRY_BUMP_SPEED = 0.066f, CARRY_BUMP_PHASE = 0.06f, CARRY_BUMP_LEAVE_TURN = 0.25f;
constexpr float CARRY_STRAFE_SPEED = 0.11f, CARRY_STRAFE_PHASE = 0.03f;
constexpr float HOP_START_SPEED = 0.28f, HOP_GRAVITY = 0.035f, HOP_FALL_LIMIT = -0.56f;
constexpr int HOP_FRAMES = 35;

// Declared ahead of their use because CarryFrame, WalkFrame and BumpFrame switch to these states
// before they are defined further down.
Param PlayerStateCarryWalk(Handle self);
Param PlayerStateCarryCamera(Handle self);
Param PlayerStateCarryBump(Handle self);

// Reads the event bit raised this frame, so a state can tell that it is already ending.
bool IsEnded() { return (s_cStateSystem.GetEventFlags() & EVENT_END) != 0; }

bool IsJumpEvent(const StateEvent& event) {
    return IsFrom(event, &IsEvent_Jump2) || IsFrom(event, &IsEvent_HopOrDrop) || IsFrom(event, &IsEvent_RunHopOrDrop) ||
           IsFrom(event, &IsEvent_RunJump2) || IsFrom(event, &IsEvent_RunDescentSuddenSlope) ||
           IsFrom(event, &IsEvent_DescentSuddenSlope);
}

// The pose of a carry frame, the hands point while the state goes on, the equipment step.
void PoseCarrying(Handle self, bool footsteps) {
    PlayerWork& work = *s_pPlayerWork;
    PlacePlayerModel(work);
    PosePlayer(work, s_fMotionPhase, MOTION_LIFT_WALK);
    // Once EVENT_END is up the hands point is no longer sent, so an object being put down or
    // thrown is not pulled back into the hands.
    if (!IsEnded()) SendHandsPoint(self, 0.0f, 0.0f);
    if (footsteps) FootstepEffects(work, s_cMoveProcResult, *s_pGameRun, s_nStateCounter, 0);
    EquipReadyTimers::Tick(0);
}

// The answers of the standing, walking and bumped carry: put-down and throw need room ahead; an
// interruption throws the object out of the hands; no hop or drop while standing.
void CarryEvent(StateEvent& event, Handle self) {
    // Attack while carrying means throw. Put-down and throw are both refused when ProbeCarryAhead
    // finds no room ahead; when there is room the event goes through unchanged.
    if (IsFrom(event, &IsEvent_PutDown) || IsFrom(event, &IsEvent_Attack)) {
        if (!ProbeCarryAhead()) Refuse(event);
        return;
    }
    if (IsReleaseEvent(event) || IsFrom(event, &IsEvent_SuddenSlope)) {
        SendThrow(self, THROW_FORCED);
        return;
    }
    // Any of the six jump or drop events is refused only while standing. While walking the same
    // event is left alone.
    if (IsJumpEvent(event) && IsEvent_Stand() != 0) Refuse(event);
}

// Every carry state uses this entry except the hop. Setting the speed to 0 and saving the start
// position gives IsTouchingSolid handling and the bump a fixed point to return to.
void CarryEnter(Handle) {
    s_nStateCounter = 0;
    s_cMoveProcResult.fSpeed = 0.0f;
    s_cMoveProcResult.SaveStart(*s_pPlayerWork);
    SetEntryFlags(*s_pPlayerWork, CARRY_ENTRY_FLAGS);
}

void CarryLeave(Handle) { ClearEntryFlags(*s_pPlayerWork, CARRY_ENTRY_FLAGS); }

void CarryFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    const SystemCore& core = GetSystemCore();
    ++s_nStateCounter;
    // Touching a solid hands the frame to the bump state at once, before damage or input is read.
    if (IsTouchingSolid(work)) {
        PG::ChangeTaskProcess(self, &PlayerStateCarryBump);
        return;
    }
    // Only a damage result of 2 (a heavy hit) ends the carry here. Lighter results let the frame
    // go on.
    if (DamageTest(work, record, 0) != 0 &&
        ApplyDamage(work, record, s_pGameData, s_pGameDataField, *s_pGameRun) == 2) {
        RaiseEvent(EVENT_BIGDAMAGE);
        return;
    }
    if (core.IsTriggeredCameraBehind()) GetPlayerCameraRequest().RequestBack(false);
    // A run press while standing gives the camera to the player (PlayerStateCarryCamera). The hero
    // does not start running.
    if (core.IsTriggeredRun()) {
        PG::ChangeTaskProcess(self, &PlayerStateCarryCamera);
        return;
    }
    record.LoadFromPcb(work, *s_pGameRun);
    const bool moving = CameraRelativeDirection(s_cDirections) != 0;
    // The first frame with a direction held already moves him, so the switch to walking costs no
    // frame of standing still.
    if (moving) {
        SetMoveDirectionFromInput(record, s_cDirections);
        MoveWalking(record, *s_pGameRun);
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    if (moving) {
        PG::ChangeTaskProcess(self, &PlayerStateCarryWalk);
        return;
    }
    // Footsteps are off because he stands still.
    PoseCarrying(self, false);
}

void WalkFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    DamageStep(0);
    // A solid ahead turns him away but does not stop the walk. Only CarryFrame and BumpFrame hand
    // over to the bump state.
    if (IsTouchingSolid(work)) BumpTurnAway(work, record);
    record.LoadFromPcb(work, *s_pGameRun);
    const bool direction = CameraRelativeDirection(s_cDirections) != 0;
    // With run held he goes at 0.16 even when no direction is held, and keeps his last heading.
    // Only a frame with neither run nor a direction returns to standing.
    if (GetSystemCore().IsHeldRun()) {
        if (direction) TurnMoveDirection(record, s_cDirections, CARRY_TURN_STEP);
        record.fSpeed = CARRY_RUN_SPEED;  // straight on, whether or not a direction is held
    } else if (direction) {
        TurnMoveDirection(record, s_cDirections, CARRY_TURN_STEP);
        record.fSpeed = CARRY_WALK_SPEED;
    } else {
        record.fSpeed = 0.0f;
        PG::ChangeTaskProcess(self, &PlayerStateCarry);
        return;
    }
    AdvanceLoopingPhase(IsMask3Worn() ? CARRY_WALK_PHASE_MASK3 : CARRY_WALK_PHASE);
    MoveWalking(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    PoseCarrying(self, true);
}

// Run/hold keeps the camera under the player's control; the hero stands.
void CameraEnter(Handle self) {
    // The camera state reuses the standing entry and leave, so the entry flags and the saved start
    // match the other carry states.
    CarryEnter(self);
    GetPlayerCameraRequest().RequestControl();
}

void CameraLeave(Handle self) {
    CarryLeave(self);
    GetPlayerCameraRequest().RequestDefault();
}

void CameraEvent(StateEvent& event, Handle self) {
    // Put-down and every jump are refused, and attack is let through. Unlike CarryEvent, a sudden
    // slope does not throw the object here.
    if (IsFrom(event, &IsEvent_PutDown) || IsJumpEvent(event)) {
        Refuse(event);
        return;
    }
    if (IsReleaseEvent(event)) SendThrow(self, THROW_FORCED);
}

void CameraFrame(Handle self) {
    ++s_nStateCounter;
    DamageStep(0);
    // Letting go of run, rather than a fresh press, hands control back to the standing carry and,
    // through CameraLeave, restores the default camera.
    if (!GetSystemCore().IsHeldRun()) {
        PG::ChangeTaskProcess(self, &PlayerStateCarry);
        return;
    }
    // The record is loaded and stored with no move in between, so the hero stays where he is while
    // he turns the camera.
    s_cMoveProcResult.LoadFromPcb(*s_pPlayerWork, *s_pGameRun);
    s_cMoveProcResult.StoreToPcb(*s_pPlayerWork, *s_pGameRun, 1);
    PoseCarrying(self, false);
}

// Pushed back by a solid.
void BumpLeave(Handle self) {
    CarryLeave(self);
    FaceSavedDirectionTurned(CARRY_BUMP_LEAVE_TURN);
}

void BumpFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    DamageStep(0);
    // The bump lasts only while the hero touches the solid, and ends the first frame he is clear
    // of it.
    if (!IsTouchingSolid(work)) {
        PG::ChangeTaskProcess(self, &PlayerStateCarry);
        return;
    }
    record.LoadFromPcb(work, *s_pGameRun);
    // He is moved along the push-out flattened to x and z, away from the solid, whatever direction
    // is held.
    const Vector2 out = NormalizeXZ(work.cEntry.vPushOut);
    record.vMove = {out.x, 0.0f, out.y};
    record.fSpeed = CARRY_BUMP_SPEED;
    MoveWalking(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    AdvanceLoopingPhase(CARRY_BUMP_PHASE);
    PoseCarrying(self, true);
}

Param PlayerStateCarryWalk(Handle self) {
    static const PlayerStateCalls calls{&CarryEnter, &CarryLeave, &WalkFrame, &CarryEvent, nullptr};
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

Param PlayerStateCarryCamera(Handle self) {
    static const PlayerStateCalls calls{&CameraEnter, &CameraLeave, &CameraFrame, &CameraEvent, nullptr};
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

Param PlayerStateCarryBump(Handle self) {
    static const PlayerStateCalls calls{&CarryEnter, &BumpLeave, &BumpFrame, &CarryEvent, nullptr};
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

// Round a lock-on target: each held direction replaces the one before (up, down, right, left).
void LockOnEvent(StateEvent& event, Handle self) {
    if (IsReleaseEvent(event)) SendThrow(self, THROW_FORCED);
}

// Expects record.fSpeed to be 0 on entry, as LockOnFrame sets it, since the return value depends
// on it. Each held direction overwrites the one before in the order up, down, right, left. With
// right and left both held he strafes left, and with up and down both held he backs away. For
// example, d = (1, 0, 0) and right held give a move of (0, 0, -1).
bool StrafeCarrying(MoveRecord& record, const Vector3& d) {
    const SystemCore& core = GetSystemCore();
    const Vector3 moves[4] = {{d.x, 0.0f, d.z}, {-d.x, 0.0f, -d.z}, {d.z, 0.0f, -d.x}, {-d.z, 0.0f, d.x}};
    const std::uint32_t held[4] = {core.IsHeldUp(), core.IsHeldDown(), core.IsHeldRight(), core.IsHeldLeft()};
    for (int i = 0; i < 4; ++i) {
        if (held[i] == 0) continue;
        record.vMove = moves[i];
        record.fSpeed = CARRY_STRAFE_SPEED;
    }
    return record.fSpeed > 0.0f;
}

void LockOnFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    Vector3 d;
    // No step toward the target leaves this frame without moving, posing or pointing the hands.
    if (!LockOnTargetStep(self, d)) return;
    record.LoadFromPcb(work, *s_pGameRun);
    record.fYaw = YawOfDirection(NormalizeXZ(d));
    record.fSpeed = 0.0f;
    if (StrafeCarrying(record, d)) MoveWalking(record, *s_pGameRun);
    // The move direction is set only after MoveWalking, so the record stores him facing the target
    // while the strafe went sideways.
    record.vMove = {d.x, 0.0f, d.z};  // he faces the target
    record.StoreToPcb(work, *s_pGameRun, 1);
    AdvanceLoopingPhase(CARRY_STRAFE_PHASE);
    PoseCarrying(self, true);
}

// The hop down a step with the object.
const CarryBehaviour& Hop(Handle self) { return *static_cast<const CarryBehaviour*>(PG::GetTaskParam(self)); }

void HopEnter(Handle) {
    s_fMotionPhase = 0.0f;
    s_nStateCounter = 0;
    s_fFallSpeed = HOP_START_SPEED;
    PlaySe(SOUND_THROW, 0);
}

void HopLeave(Handle) {
    // Landing in depth class 1 or 2 splashes with effect 0 or 1. Other depths make no splash.
    const int depth = s_cMoveProcResult.nDepthClass;
    if (depth == 1 || depth == 2) SplashEffects(depth - 1, *s_pPlayerWork, s_cMoveProcResult, *s_pGameRun);
}

void HopEvent(StateEvent& event, Handle self) {
    // A lift event during the hop (HopFrame raises EVENT_LIFT after 35 frames in the air) throws
    // the object as a fallen hop.
    if (IsFrom(event, &IsEvent_Lift)) SendThrow(self, THROW_HOP_FALL);
    if (IsFrom(event, &IsEvent_DeepWater)) {
        SplashEffects(1, *s_pPlayerWork, s_cMoveProcResult, *s_pGameRun);
        SendThrow(self, THROW_FORCED);
    }
}

void RaiseLiftHeavyBit(Handle) { RaiseEvent(EVENT_LIFTHEAVY); }

void HopFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    GameRun& run = *s_pGameRun;
    // The counter is raised before the test, so the 36th frame without landing ends the hop as a
    // fall, with the object let go.
    if (++s_nStateCounter > HOP_FRAMES) {
        RaiseEvent(EVENT_LIFT);  // not down yet: a fall, the object let go
        return;
    }
    DamageStepIgnoringResult(1);
    record.LoadFromPcb(work, run);
    const Vector3 p = record.vPos;
    // Probes forward from the position along the direction saved at the start, at the hop
    // behaviour's speed. The result is in record.chk.
    ProbeAlong(record.chk, run, p.x, p.y, p.z, record.vStartMove.x, record.vStartMove.z, Hop(self).GetSpeed(),
               &IsAboveGround);
    s_fFallSpeed -= HOP_GRAVITY;
    if (s_fFallSpeed < HOP_FALL_LIMIT) s_fFallSpeed = HOP_FALL_LIMIT;
    record.vPos = record.chk.vProbe;
    record.vPos.y = p.y + s_fFallSpeed;
    // When the probe fails he keeps his start x and z and only rises or falls.
    if (record.chk.bOk == 0) {
        record.vPos.x = record.vStartPos.x;
        record.vPos.z = record.vStartPos.z;
    }
    // The ground is looked for only once he is falling, so the rising part of the arc cannot land
    // him on the step he leaves.
    if (s_fFallSpeed < 0.0f) {
        GetGroundHeight(record.vPos.x, record.vPos.y, record.vPos.z, run.GetSpaceSystem());
        const float ground = GetLastGroundData().fHeight;
        // The landing frame snaps to the ground and raises EVENT_END. It sends no pose and no
        // hands point.
        if (record.vPos.y < ground) {
            record.vPos.y = ground;
            record.StoreToPcb(work, run, 1);
            PlacePlayerModel(work);
            RaiseEvent(EVENT_END);
            return;
        }
    }
    record.StoreToPcb(work, run, 1);
    PlacePlayerModel(work);
    PosePlayer(work, 0.0f, MOTION_LIFT_WALK);
    SendHandsPoint(self, 0.0f, 0.0f);
    EquipReadyTimers::Tick(0);
}

}  // namespace

Param PlayerStateCarry(Handle self) {
    static const PlayerStateCalls calls{&CarryEnter, &CarryLeave, &CarryFrame, &CarryEvent, nullptr};
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

Param PlayerStateCarryLockOn(Handle self) {
    static const PlayerStateCalls calls{&CarryEnter, &CarryLeave, &LockOnFrame, &LockOnEvent, nullptr};
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

Param PlayerStateCarryJump(Handle self) {
    static const PlayerStateCalls calls{&HopEnter, &HopLeave, &HopFrame, &HopEvent, nullptr};
    // Unlike the other carry states, this one passes RaiseLiftHeavyBit where they pass
    // RaiseEndBit.
    return AnswerPlayerState(self, calls, &RaiseLiftHeavyBit);
}
