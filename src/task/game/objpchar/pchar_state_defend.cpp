// The shield defence: raised on the spot (motion "defense" to its frame 15, held while defend is
// held, then lowered), walked with (motion "defense2"), and strafing round a lock-on target. The
// shield's sphere guards (command 1) from the entry of a defence state until it is left; in the
// standing defence the lowering phase is a state of its own, so the guard ends as it starts.
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_fight.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr float DEFEND_PHASE_STEP = 0.08f;
constexpr int DEFEND_HOLD_FRAME = 15;
constexpr float DEFEND_WALK_TURN = 0.16f;
constexpr float DEFEND_WALK_SPEED = 0.11f;

// Sends the guard command to the shield and holds the shield's ready timers. Each of the three
// defence enter calls runs it, so the guard starts on entry however the defence was reached.
void Guard(Handle self) {
    SendEquipmentCommand(s_pPlayerWork->hShield, SHIELD_GUARD, self);
    EquipReadyTimers::HoldShield();
}
// Unguard is the leave call of the standing, walking and lock-on defences but not of the lowering
// state, so the shield is idle for the whole of the lowering motion.
void Unguard(Handle self) { SendEquipmentCommand(s_pPlayerWork->hShield, SHIELD_IDLE, self); }

// The model is placed before it is posed here, while the walking and lock-on frames pose first and
// place afterwards.
void PoseDefence(int motion) {
    PlacePlayerModel(*s_pPlayerWork);
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, motion);
    EquipReadyTimers::Tick(1);
}

void DefendEnter(Handle self) {
    // The phase starts at 0 so the raise always plays from the start of "defense". LowerEnter does
    // not reset it, and the lowering continues from wherever this state leaves it.
    s_fMotionPhase = 0.0f;
    s_nStateCounter = 0;
    PlaySe(SOUND_DEFEND, 0);
    Guard(self);
}

void DefendFrame(Handle self) {
    ++s_nStateCounter;
    DamageStep(0);
    // At 0.08 a frame, a run from 0 past 1.0 takes 13 frames (0.08 × 13 = 1.04).
    s_fMotionPhase += DEFEND_PHASE_STEP;
    const float hold = MotionPhaseOfFrame(MOTION_DEFENSE, DEFEND_HOLD_FRAME);
    // The phase is clamped to the frame 15 phase and stays there each frame while defend is held.
    if (s_fMotionPhase > hold) {
        s_fMotionPhase = hold;
        // The button is checked only once the raise has reached the hold phase, so even a short
        // tap raises the shield fully before it lowers.
        if (GetSystemCore().IsHeldDefend() == 0) {
            // This returns before posing, so this frame is not posed. PlayerStateDefendLower takes
            // over with the phase still at the hold phase.
            PG::ChangeTaskProcess(self, &PlayerStateDefendLower);
            return;
        }
    }
    PoseDefence(MOTION_DEFENSE);
}

void DefendEvent(StateEvent& event, Handle) { SplashIntoDeepWater(event); }

void LowerEnter(Handle) { s_nStateCounter = 0; }

void LowerFrame(Handle) {
    ++s_nStateCounter;
    DamageStep(0);
    s_fMotionPhase += DEFEND_PHASE_STEP;
    // Once the phase passes 1.0 it is clamped there and END is raised. The frame still poses at
    // 1.0 on every following frame until the state is left.
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 1.0f;
        RaiseEvent(EVENT_END);
    }
    PoseDefence(MOTION_DEFENSE);
}

// The shield is coming down: no walking on with it, no lock-on from it.
void LowerEvent(StateEvent& event, Handle) {
    // Any other event goes on to the deep-water check.
    if (IsFrom(event, &IsEvent_Move) || IsFrom(event, &IsEvent_LockOn)) {
        Refuse(event);
        return;
    }
    SplashIntoDeepWater(event);
}

void DefendWalkEnter(Handle self) {
    s_nStateCounter = 0;
    // The speed starts at 0, so the first frame does not carry on any earlier speed.
    s_cMoveProcResult.fSpeed = 0.0f;
    s_cMoveProcResult.SaveStart(*s_pPlayerWork);
    Guard(self);
}

void DefendWalkFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    DamageStep(0);
    if (IsTouchingSolid(work)) BumpTurnAway(work, record);
    record.LoadFromPcb(work, *s_pGameRun);
    // The speed is set back to 0 each frame and becomes 0.11 only when the stick gives a
    // camera-relative direction. Without input he stands in the walking pose, and the phase,
    // walking and footsteps all wait.
    record.fSpeed = 0.0f;
    if (CameraRelativeDirection(s_cDirections)) {
        TurnMoveDirection(record, s_cDirections, DEFEND_WALK_TURN);
        record.fSpeed = DEFEND_WALK_SPEED;
    }
    const bool moving = record.fSpeed > 0.0f;
    if (moving) {
        // The looping phase is halved from 0.06 to 0.03 in wading water or while mask 3 is worn.
        AdvanceLoopingPhase(record.nDepthClass == WATER_WADE || IsMask3Worn() ? 0.03f : 0.06f);
        MoveWalking(record, *s_pGameRun);
    }
    // The record is stored every frame, whether he moved or not.
    record.StoreToPcb(work, *s_pGameRun, 1);
    PosePlayer(work, s_fMotionPhase, MOTION_DEFENSE2);
    PlacePlayerModel(work);
    if (moving) FootstepEffects(work, record, *s_pGameRun, s_nStateCounter, 0);
    EquipReadyTimers::Tick(1);
}

void DefendWalkEvent(StateEvent& event, Handle) {
    if (RefuseWithoutEquipment(event)) return;
    if (IsFrom(event, &IsEvent_HopOrDrop) && IsEvent_Stand() != 0) {
        Refuse(event);  // a jump over a deep edge goes even while standing
        return;
    }
    SplashIntoDeepWater(event);
}

void DefendLockOnEnter(Handle self) {
    s_nStateCounter = 0;
    s_cMoveProcResult.SaveStart(*s_pPlayerWork);
    Guard(self);
}

void DefendLockOnFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    Vector3 d;
    // When the lock-on step fails, the frame ends here without storing, posing or ticking the
    // timers.
    if (!LockOnTargetStep(self, d)) return;
    record.LoadFromPcb(work, *s_pGameRun);
    // He walks only when StrafeAround says so. The phase, pose and footsteps still advance every
    // frame, unlike the walking defence, which waits for input.
    if (StrafeAround(record, d)) MoveWalking(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    AdvanceLoopingPhase(0.06f);
    PosePlayer(work, s_fMotionPhase, MOTION_DEFENSE2);
    PlacePlayerModel(work);
    FootstepEffects(work, record, *s_pGameRun, s_nStateCounter, 0);
    EquipReadyTimers::Tick(1);
}

void DefendLockOnEvent(StateEvent& event, Handle) {
    // The equipment check runs first, then the standing-jump check; deep water is handled only if
    // neither refuses.
    if (RefuseWithoutEquipment(event) || RefuseJumpStanding(event)) return;
    SplashIntoDeepWater(event);
}

}  // namespace

Param PlayerStateDefend(Handle self) {
    static const PlayerStateCalls calls{&DefendEnter, &Unguard, &DefendFrame, &DefendEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateDefendLower(Handle self) {
    // The lowering state has no leave call, so nothing is sent to the shield when it ends.
    static const PlayerStateCalls calls{&LowerEnter, nullptr, &LowerFrame, &LowerEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateDefendWalk(Handle self) {
    static const PlayerStateCalls calls{&DefendWalkEnter, &Unguard, &DefendWalkFrame, &DefendWalkEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateDefendLockOn(Handle self) {
    static const PlayerStateCalls calls{&DefendLockOnEnter, &Unguard, &DefendLockOnFrame, &DefendLockOnEvent, nullptr};
    return AnswerPlayerState(self, calls);
}
