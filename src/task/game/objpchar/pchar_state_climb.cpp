// The hero climbing: onto a step in front of him, hanging from a ledge he caught, pulling himself
// up onto it, and up and down a ladder.
#include "orvcore.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"

namespace {

// Moves the hero through climbing states that are driven by s_fMotionPhase and share s_cClimbArc:
// climbing onto a step along a gravity arc, hanging from a ledge, pulling up onto it, and going up
// and down a ladder. ClimbOntoEnter saves both the start and the ledge point in s_cClimbArc, and
// PullUpFrame later puts the hero on that ledge point. The climb onto a step therefore has to come
// before any pull-up in the same climb. Each frame ends with PoseStill, which poses and places the
// model and then ticks the equipment.
constexpr float CLIMB_PHASE_STEP = 0.04f;
// 0.04 a frame plays MOTION_JUMP_NOBORU in 25 frames. The sounds start once its frame 22 is
// passed, and the rise starts past frame 33.
constexpr int CLIMB_SOUND_FRAME = 22, CLIMB_RISE_FRAME = 33;
constexpr int SOUND_CLIMB_TAKE_OFF = 0, SOUND_CLIMB = 34, SOUND_LEDGE = 17;
constexpr int LEDGE_VIBRATION = 2000, LEDGE_VIBRATION_FRAMES = 4;
constexpr float HANG_PHASE_STEP = 0.02f;
// The hang loops MOTION_JUMP_NOBORU between frames 40 and 60 at 0.02 a frame.
constexpr int HANG_FIRST_FRAME = 40, HANG_LAST_FRAME = 60;
constexpr float PULL_UP_PHASE_STEP = 0.055f;
// With up and down both held he climbs 0.05 - 0.025 = 0.025 a frame.
constexpr float LADDER_UP = 0.05f, LADDER_DOWN = 0.025f;
constexpr float LADDER_PHASE_STEP = 0.013f;
constexpr int LADDER_LOOP_FIRST_FRAME = 75, LADDER_LOOP_LAST_FRAME = 255;


void PoseStill(int motion, int equipMode) {
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, motion);
    PlacePlayerModel(*s_pPlayerWork);
    EquipReadyTimers::Tick(equipMode);
}

// Reads record.chk as it stands on entry: its probe x and z and the ground height found there
// become the ledge point that the pull-up later puts him on.
void ClimbOntoEnter(Handle) {
    MoveRecord& record = s_cMoveProcResult;
    const MoveProcResult& chk = record.chk;
    s_fMotionPhase = 0.0f;
    s_cClimbArc.Reset();
    s_cClimbArc.vStart = record.vPos;
    s_cClimbArc.vLedge = {chk.vProbe.x, chk.cFDat_.fHeight, chk.vProbe.z};
    record.SaveStart(*s_pPlayerWork);
}

void ClimbOntoFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ClimbArc& arc = s_cClimbArc;
    DamageStepIgnoringResult(0);
    record.LoadFromPcb(work, *s_pGameRun);
    s_fMotionPhase += CLIMB_PHASE_STEP;
    if (s_fMotionPhase > 1.0f) s_fMotionPhase = 1.0f;
    // bSoundPending is cleared after the first play, so the sounds play once per climb.
    if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_JUMP_NOBORU, CLIMB_SOUND_FRAME) && arc.bSoundPending != 0) {
        PlaySe(SOUND_CLIMB_TAKE_OFF, 0);
        PlaySe(SOUND_CLIMB, 0);
        arc.bSoundPending = 0;
    }
    // After frame 33 the arc's vertical speed goes through ApplyGravity each frame and moves him
    // up or down.
    if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_JUMP_NOBORU, CLIMB_RISE_FRAME)) {
        arc.fVy = ApplyGravity(arc.fVy);
        record.vPos.y += arc.fVy;
        // Only a fall below the start height counts as a miss, so the rising part of the arc never
        // ends the climb.
        if (arc.fVy < 0.0f && record.vPos.y < arc.vStart.y) {
            // The ledge stayed out of reach: back at the start height, nothing stored (the
            // standing state that follows puts him on the ground).
            record.vPos.y = arc.vStart.y;
            RaiseEvent(EVENT_END);
            return;
        }
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    PoseStill(MOTION_JUMP_NOBORU, 0);
}

void LedgeCaughtEvent(StateEvent& event, Handle) {
    // Every event other than IsEvent_AboveLedge passes with no answer.
    if (!IsFrom(event, &IsEvent_AboveLedge)) return;
    PlaySe(SOUND_LEDGE, 0);
    StartVibration(0, LEDGE_VIBRATION, LEDGE_VIBRATION_FRAMES);
}

void HangEnter(Handle) {
    s_fMotionPhase = MotionPhaseOfFrame(MOTION_JUMP_NOBORU, HANG_FIRST_FRAME);
    GetPlayerCameraRequest().RequestBack(false);
}

// He hangs where the catch found him; a damaging floor below does not reach him.
void HangFrame(Handle) {
    // The frame never loads or stores the record, so his position stays fixed while he hangs.
    DamageStepIgnoringResult(1);
    s_fMotionPhase += HANG_PHASE_STEP;
    // Past frame 60 the phase wraps back to frame 40, so the hang loops until another state takes
    // over.
    if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_JUMP_NOBORU, HANG_LAST_FRAME))
        s_fMotionPhase = MotionPhaseOfFrame(MOTION_JUMP_NOBORU, HANG_FIRST_FRAME);
    PoseStill(MOTION_JUMP_NOBORU, 0);
}

void PullUpEnter(Handle) { s_fMotionPhase = 0.0f; }

void PullUpFrame(Handle) {
    s_fMotionPhase += PULL_UP_PHASE_STEP;
    // At 0.055 a frame the phase first passes 1 on the 19th frame (18 steps reach 0.99). That
    // frame puts him on the saved ledge point and ends the state.
    if (s_fMotionPhase > 1.0f) {
        PlayerWork& work = *s_pPlayerWork;
        MoveRecord& record = s_cMoveProcResult;
        s_fMotionPhase = 1.0f;
        record.LoadFromPcb(work, *s_pGameRun);
        record.vPos = s_cClimbArc.vLedge;
        record.StoreToPcb(work, *s_pGameRun, 1);
        RaiseEvent(EVENT_END);
    }
    PoseStill(MOTION_JUMP_NOBORU2, 0);
}

void LadderEnter(Handle) {
    s_fMotionPhase = 0.0f;
    s_bLadderTop = 0;
    GetPlayerCameraRequest().RequestBack(false);
}

void LadderLeave(Handle) { GetPlayerCameraRequest().RequestBack(false); }

// Up and down only; with both held he climbs the difference. Down stops at the ground.
void LadderFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    const SystemCore& core = GetSystemCore();
    record.LoadFromPcb(work, *s_pGameRun);
    const float before = record.vPos.y;
    if (core.IsHeldUp() != 0) record.vPos.y += LADDER_UP;
    if (core.IsHeldDown() != 0) {
        record.vPos.y -= LADDER_DOWN;
        // Only the way down is clamped, at the ground height the record loaded. Nothing limits the
        // way up.
        if (record.vPos.y < record.cGround.fHeight) record.vPos.y = record.cGround.fHeight;
    }
    // The climb animation advances only when his height changed, so at the ground with down held
    // it stays still.
    if (record.vPos.y != before) {
        s_fMotionPhase += LADDER_PHASE_STEP;
        // Past frame 255 of MOTION_HASHIGO the phase wraps to frame 75, so frames 0 to 75 play
        // only once, from the ladder's start.
        if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_HASHIGO, LADDER_LOOP_LAST_FRAME))
            s_fMotionPhase = MotionPhaseOfFrame(MOTION_HASHIGO, LADDER_LOOP_FIRST_FRAME);
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    PoseStill(MOTION_HASHIGO, 0);
}

}  // namespace

Param PlayerStateClimbOnto(Handle self) {
    // The climb onto a step has no leave call. A miss is left to the following state, which puts
    // him on the ground.
    static const PlayerStateCalls calls{&ClimbOntoEnter, nullptr, &ClimbOntoFrame, &LedgeCaughtEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateLedgeHang(Handle self) {
    // The hang has no event answer.
    static const PlayerStateCalls calls{&HangEnter, nullptr, &HangFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateLedgeClimb(Handle self) {
    static const PlayerStateCalls calls{&PullUpEnter, nullptr, &PullUpFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateLadder(Handle self) {
    static const PlayerStateCalls calls{&LadderEnter, &LadderLeave, &LadderFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}
