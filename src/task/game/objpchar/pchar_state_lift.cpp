// Taking an object up: the light lift (the object follows the hands until the motion ends) and the
// heavy lift, which strains without mask 3 and with it raises the object overhead, holds it while
// the hero turns on the spot, and throws it.
#include "orvcore.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_lift.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"

namespace {

// A normal lift reaches 1.0 from 0 in 12 frames (0.09 × 12 = 1.08). With run held it takes 112
// frames (0.009 × 112 = 1.008).
constexpr float LIFT_PHASE_STEP = 0.09f, LIFT_PHASE_STEP_SLOW = 0.009f;
constexpr float LIFT_HANDS_AHEAD = 0.25f;
// The heavy lift's clock and phase both rise by 0.01 each frame. Letting the arms down rises by
// 0.02, starting from the raised phase rather than from 0.
constexpr float HEAVY_STEP = 0.01f, HEAVY_END_STEP = 0.02f;
// These are frames of the lifting motion. The clock gives up at frame 120, the strain loops
// between frames 85 and 90, and the raise ends at frame 150.
constexpr int HEAVY_CLOCK_FRAME = 120, HEAVY_STRAIN_TOP = 90, HEAVY_STRAIN_BOTTOM = 85, HEAVY_RAISED_FRAME = 150;
constexpr float HEAVY_HANDS_AHEAD = 1.0f, HEAVY_HANDS_DROP = 0.5f;
constexpr float HEAVY_TURN_STEP = 0.12f;

// These are declared ahead because the straining and raising frames switch to them before their
// definitions.
Param PlayerStateLiftHeavyRaise(Handle self);
Param PlayerStateLiftHeavyHold(Handle self);
Param PlayerStateLiftHeavyEnd(Handle self);

// Loading and storing with no change in between writes the record back as it was. He stands where
// he is, and the record stays in step with the work.
void StandStill() {
    s_cMoveProcResult.LoadFromPcb(*s_pPlayerWork, *s_pGameRun);
    s_cMoveProcResult.StoreToPcb(*s_pPlayerWork, *s_pGameRun, 1);
}

void Pose(int motion) {
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, motion);
    PlacePlayerModel(*s_pPlayerWork);
}

float Lifting(int frame) { return MotionPhaseOfFrame(MOTION_LIFTING, frame); }

// The light lift.
void LiftEnter(Handle self) {
    s_nStateCounter = 0;
    s_fMotionPhase = 0.0f;
    // The object must be both set and enabled. Otherwise LIFT is raised and the state leaves at
    // once, though the sound still plays.
    if (!s_hLiftObject.IsNull() && PG::EnableTaskHandle(s_hLiftObject))
        SendLift(self);
    else
        RaiseEvent(EVENT_LIFT);  // nothing to lift: the state leaves at once
    PlaySe(SOUND_LIFT, 0);
}

void LiftFrame(Handle self) {
    ++s_nStateCounter;
    const std::int32_t bits = s_cStateSystem.GetEventFlags();
    // Once LIFT is raised, every frame returns here without posing.
    if ((bits & EVENT_LIFT) != 0) return;
    // Damage is checked only until the motion has ended. A hit that DamageStep reports stops the
    // rest of the frame.
    if ((bits & EVENT_END) == 0 && DamageStep(0)) return;
    if ((bits & EVENT_END) == 0) {
        s_fMotionPhase += GetSystemCore().IsHeldRun() ? LIFT_PHASE_STEP_SLOW : LIFT_PHASE_STEP;
        if (s_fMotionPhase > 1.0f) {
            s_fMotionPhase = 1.0f;
            // The lift-done message is sent just once, on the frame the phase first passes 1.0.
            // After END, this branch is skipped and the phase stays clamped at 1.0 for posing.
            SendLiftDone(self);
            RaiseEvent(EVENT_END);
        }
    }
    StandStill();
    Pose(MOTION_LIFTING4);
    // The flags are read afresh here, not from bits taken at the top of the frame.
    if ((s_cStateSystem.GetEventFlags() & EVENT_LIFT) == 0) SendHandsPoint(self, LIFT_HANDS_AHEAD, 0.0f);
    EquipReadyTimers::Tick(0);
}

void LiftEvent(StateEvent& event, Handle self) {
    if (IsReleaseEvent(event)) SendDrop(self);
}

// The heavy lift: straining.
void HeavyEnter(Handle) {
    // The clock and the phase both start at 0 and rise together. The clock is never pulled back,
    // so it alone limits how long he strains.
    s_fSecondClock = 0.0f;
    s_fMotionPhase = 0.0f;
    StartVibration(0, LIFT_VIBRATION, LIFT_VIBRATION_FRAMES);
    PlaySe(SOUND_LIFT, 0);
    GetPlayerCameraRequest().RequestBack(false);
}

void HeavyLeave(Handle) { StopVibration(); }

void HeavyFrame(Handle self) {
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(*s_pPlayerWork, *s_pGameRun);
    s_fSecondClock += HEAVY_STEP;
    // Without mask 3 the strain loops, but the clock keeps climbing until it passes the phase of
    // frame 120. END is then raised, and the frame returns before storing or posing.
    if (s_fSecondClock > Lifting(HEAVY_CLOCK_FRAME)) {
        RaiseEvent(EVENT_END);
        return;
    }
    s_fMotionPhase += HEAVY_STEP;
    if (s_fMotionPhase > Lifting(HEAVY_STRAIN_TOP)) {
        if (IsMask3Worn()) {
            PG::ChangeTaskProcess(self, &PlayerStateLiftHeavyRaise);
            return;
        }
        // Without mask 3 the phase falls back from the frame 90 phase to the frame 85 phase, so
        // the straining repeats that stretch.
        s_fMotionPhase = Lifting(HEAVY_STRAIN_BOTTOM);
    }
    record.StoreToPcb(*s_pPlayerWork, *s_pGameRun, 1);
    Pose(MOTION_LIFTING);
    EquipReadyTimers::Tick(0);
}

// Raising the object overhead (mask 3 only).
void RaiseEnter(Handle self) {
    // The phase is not reset, so the raise continues from just past the frame 90 phase.
    s_nStateCounter = 0;
    SendLift(self);
    StartVibration(0, LIFT_VIBRATION, LIFT_VIBRATION_FRAMES);
}

void RaiseFrame(Handle self) {
    ++s_nStateCounter;
    DamageStep(0);
    s_fMotionPhase += HEAVY_STEP;
    if (s_fMotionPhase > Lifting(HEAVY_RAISED_FRAME)) {
        s_fMotionPhase = Lifting(HEAVY_RAISED_FRAME);
        // The phase stays clamped at the frame 150 phase. If the lift-done message is refused, the
        // state stays here and the frame returns unposed, asking again on each later frame.
        if (SendLiftDone(self)) PG::ChangeTaskProcess(self, &PlayerStateLiftHeavyHold);
        return;
    }
    StandStill();
    Pose(MOTION_LIFTING);
    SendHandsPoint(self, HEAVY_HANDS_AHEAD, HEAVY_HANDS_DROP);
    EquipReadyTimers::Tick(0);
}

void RaiseEvent_(StateEvent& event, Handle self) {
    if (IsFrom(event, &IsEvent_Damage) || IsFrom(event, &IsEvent_BigDamage)) SendDrop(self);
}

// Holding it overhead: the hero turns on the spot; attack or a hit throws it.
void ResetCounter(Handle) { s_nStateCounter = 0; }

void HoldFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    // A hit throws the object, but the frame only returns; the state is not changed here.
    if (DamageStep(0)) {
        SendThrow(self, THROW_HEAVY);
        return;
    }
    record.LoadFromPcb(work, *s_pGameRun);
    if (CameraRelativeDirection(s_cDirections)) {
        // The stick becomes the facing at once: the hero turns on the spot.
        record.vMove = {s_cDirections.vInput.x, 0.0f, s_cDirections.vInput.y};
        TurnMoveDirection(record, s_cDirections, HEAVY_TURN_STEP);
    }
    if (GetSystemCore().IsTriggeredAttack()) {
        // Thrown along the facing he had when the frame began.
        SendThrow(self, THROW_HEAVY);
        GetPlayerCameraRequest().RequestBack(false);
        PG::ChangeTaskProcess(self, &PlayerStateLiftHeavyEnd);
        return;
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    Pose(MOTION_LIFTING);
    SendHandsPoint(self, HEAVY_HANDS_AHEAD, HEAVY_HANDS_DROP);
    EquipReadyTimers::Tick(0);
}

// Letting the arms down after the throw.
void EndFrame(Handle) {
    ++s_nStateCounter;
    DamageStep(0);
    s_fMotionPhase += HEAVY_END_STEP;
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 1.0f;
        RaiseEvent(EVENT_END);
    }
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, MOTION_LIFTING);
    EquipReadyTimers::Tick(0);
}

Param PlayerStateLiftHeavyRaise(Handle self) {
    static const PlayerStateCalls calls{&RaiseEnter, nullptr, &RaiseFrame, &RaiseEvent_, nullptr};
    // Both the raise and the hold pass RaiseEndBit, which the end state and the straining state do
    // not.
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

Param PlayerStateLiftHeavyHold(Handle self) {
    static const PlayerStateCalls calls{&ResetCounter, nullptr, &HoldFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

Param PlayerStateLiftHeavyEnd(Handle self) {
    static const PlayerStateCalls calls{&ResetCounter, nullptr, &EndFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

}  // namespace

Param PlayerStateLift(Handle self) {
    static const PlayerStateCalls calls{&LiftEnter, nullptr, &LiftFrame, &LiftEvent, nullptr};
    // Only the light lift passes RaiseLiftBit.
    return AnswerPlayerState(self, calls, &RaiseLiftBit);
}

Param PlayerStateLiftHeavy(Handle self) {
    static const PlayerStateCalls calls{&HeavyEnter, &HeavyLeave, &HeavyFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}
