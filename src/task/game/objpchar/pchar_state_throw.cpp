// Letting go of a carried object: the throw (a held attack button winds up slower and throws
// harder) and the put-down, which sets the object on the ground or the step ahead.
#include "orvcore.h"
#include "system/control/control_ids.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_lift.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"

namespace {

// Frames of MOTION_THROWING, turned into phases with MotionPhaseOfFrame: before frame 7 a held
// attack button winds up, and past frame 10 the object is let go.
constexpr int THROW_CHARGE_FRAME = 7, THROW_RELEASE_FRAME = 10;
// A charging frame advances the phase by 0.009 against 0.057 otherwise, so winding up runs about
// six times slower.
constexpr float THROW_CHARGE_STEP = 0.009f, THROW_STEP = 0.057f;
// Power added per charging frame: 0.005 plainly, 0.02 with mask 3 worn; ten charging frames add
// 0.05 or 0.2.
constexpr float THROW_GROWTH = 0.005f, THROW_GROWTH_MASK3 = 0.02f;
// The put-down runs the phase down from 1; at 0.09 a frame it passes 0.8 on the third frame (0.91,
// 0.82, 0.73), and holding C slows it to 0.009.
constexpr float PUTDOWN_STEP = 0.09f, PUTDOWN_STEP_SLOW = 0.009f;
constexpr float PUTDOWN_HANDS_AHEAD = 0.25f;
// The phase the put-down motion sets the object down at, by the step class ahead.
constexpr float PUTDOWN_MOMENT_HIGH = 0.8f, PUTDOWN_MOMENT_LOW = 0.7f;

// Inside the throw state EVENT_LIFT marks that the throw was already sent; ThrowFrame raises it at
// release so the object goes out from there only once.
bool IsThrown() { return (s_cStateSystem.GetEventFlags() & EVENT_LIFT) != 0; }

// Each throw starts at phase 0 with THROW_POWER_START power, which charging in ThrowFrame then
// builds on.
void ThrowEnter(Handle) {
    s_nStateCounter = 0;
    s_fMotionPhase = 0.0f;
    s_fThrowPower = THROW_POWER_START;
    GetPlayerCameraRequest().RequestBack(false);
}

// A release event before the throw went out and before the object was lost sends it at once with
// the power charged so far.
void ThrowEvent(StateEvent& event, Handle self) {
    if (IsReleaseEvent(event) && !IsThrown() && (s_cStateSystem.GetEventFlags() & EVENT_END) == 0)
        SendThrow(self, s_fThrowPower);
}

void ThrowFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    ++s_nStateCounter;
    DamageStep(0);
    // Decided afresh each frame: only while the phase is short of frame 7 and attack is held do
    // the slow step and the power growth apply.
    if (s_fMotionPhase < MotionPhaseOfFrame(MOTION_THROWING, THROW_CHARGE_FRAME) && GetSystemCore().IsHeldAttack()) {
        s_fMotionPhase += THROW_CHARGE_STEP;
        s_fThrowPower += IsMask3Worn() ? THROW_GROWTH_MASK3 : THROW_GROWTH;
    } else {
        s_fMotionPhase += THROW_STEP;
    }
    const bool lost = (s_cStateSystem.GetEventFlags() & EVENT_END) != 0;  // the object is gone
    if (!IsThrown() && !lost) {
        // EVENT_LIFT is raised before the send so later frames and ThrowEvent see the object as
        // thrown.
        if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_THROWING, THROW_RELEASE_FRAME)) {
            RaiseEvent(EVENT_LIFT);
            PlaySe(SOUND_THROW, 0);
            PlaySe(SOUND_THROW_VOICE, 0);
            SendThrow(self, s_fThrowPower);
        } else {
            SendHandsPoint(self, 0.0f, 0.0f);
        }
    }
    // Clamped so the pose never runs past the motion's end; EVENT_END lets the table leave for
    // DescWait or DescLockOn.
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 1.0f;
        RaiseEvent(EVENT_END);
    }
    PosePlayer(work, s_fMotionPhase, MOTION_THROWING);
    EquipReadyTimers::Tick(0);
}

// The put-down plays MOTION_LIFTING4 backwards, so it starts at phase 1.
void PutDownEnter(Handle) {
    s_nStateCounter = 0;
    s_fMotionPhase = 1.0f;
}

void PutDownLeave(Handle) {
    s_hLiftObject = Handle();
    PlaySe(SOUND_LIFT, 0);
}

void PutDownEvent(StateEvent& event, Handle self) {
    if (IsReleaseEvent(event) && (s_cStateSystem.GetEventFlags() & EVENT_END) == 0) SendThrow(self, s_fThrowPower);
}

// The phase below which the object is set down: sooner in front of a step it is set onto.
float SetDownMoment(int stepClass) {
    if (stepClass == 3) return PUTDOWN_MOMENT_HIGH;
    if (stepClass == 2) return PUTDOWN_MOMENT_LOW;
    // Any other class waits until the phase drops below 0: from 1 at 0.09 a frame that is the
    // twelfth frame.
    return 0.0f;
}

void PutDownFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    const std::int32_t bits = s_cStateSystem.GetEventFlags();
    // Once EVENT_END or EVENT_LIFT is up the frame does nothing more, so the object is put down at
    // most once.
    if ((bits & (EVENT_END | EVENT_LIFT)) != 0) return;  // set down, or the object is gone
    DamageStep(0);
    record.LoadFromPcb(work, *s_pGameRun);
    const bool slow = (GetSystemCore().controlSystem.held & ControlBit(CTLID_C)) != 0;
    s_fMotionPhase -= slow ? PUTDOWN_STEP_SLOW : PUTDOWN_STEP;
    if (s_fMotionPhase < SetDownMoment(s_cProbeAhead.nStepClass)) {
        s_fMotionPhase = 0.0f;
        // Set down CARRY_PROBE_DISTANCE along the facing from the hero's position; the return then
        // skips the store and pose below.
        SendPutAt(self, work.vPos + work.vDir * CARRY_PROBE_DISTANCE);
        RaiseEvent(EVENT_END);
        return;
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    PlacePlayerModel(work);
    PosePlayer(work, s_fMotionPhase, MOTION_LIFTING4);
    SendHandsPoint(self, PUTDOWN_HANDS_AHEAD, 0.0f);
    EquipReadyTimers::Tick(0);
}

}  // namespace

Param PlayerStateThrow(Handle self) {
    static const PlayerStateCalls calls{&ThrowEnter, nullptr, &ThrowFrame, &ThrowEvent, nullptr};
    return AnswerPlayerState(self, calls, &RaiseEndBit);
}

Param PlayerStatePutDown(Handle self) {
    static const PlayerStateCalls calls{&PutDownEnter, &PutDownLeave, &PutDownFrame, &PutDownEvent, nullptr};
    return AnswerPlayerState(self, calls, &RaiseLiftBit);
}
