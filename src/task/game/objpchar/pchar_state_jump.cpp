// The hero in the air: the one jump of the six jump rows (the row's parameter sets how fast it
// rises and how far it carries) and the plain fall that a jump of 36 frames becomes, with their
// landings. There is no steering in the air.
#include "orvcore_direction.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_effect.h"

ClimbArc s_cClimbArc;
std::int32_t s_bLadderTop = 0;

void ClimbArc::Reset() {
    fVy = 0.36f;
    bSoundPending = 1;
    bAboveLedge = 0;
}

float ApplyGravity(float speed) {
    speed -= PLAYER_GRAVITY;
    return speed < PLAYER_FALL_SPEED_LIMIT ? PLAYER_FALL_SPEED_LIMIT : speed;
}

namespace {

constexpr int JUMP_FLIGHT_FRAMES = 35;  // the 36th frame is a fall
constexpr float JUMP_PHASE_STEP = 0.06f;
constexpr int JUMP_PHASE_HOLD_FRAME = 14;
constexpr float FALL_PHASE_STEP = 0.08f, FALL_PHASE_LIMIT = 0.322034f;
constexpr int FALL_DAMAGE = -6;
constexpr int SOUND_TAKE_OFF = 0, SOUND_LEDGE = 17;
constexpr int LEDGE_VIBRATION = 2000, LEDGE_VIBRATION_FRAMES = 4;
constexpr float LANDING_DUST_SCALE = 0.32f;
constexpr std::uint32_t LANDING_DUST_COLOUR = 0xFFFFFFFF;
constexpr std::uint8_t LANDING_DUST_ALPHA = 128;

JumpBehaviour& Jump(Handle self) { return *static_cast<JumpBehaviour*>(PG::GetTaskParam(self)); }


// Where the hero came down: a ring and puffs in shallow or wading water, else dust.
void LandingEffects() {
    PlayerWork& work = *s_pPlayerWork;
    if (WaterLandingEffects(s_cMoveProcResult.nDepthClass, work, *s_pGameRun)) return;
    SpawnDustAt(work.vPos, LANDING_DUST_SCALE, 0, LANDING_DUST_COLOUR, LANDING_DUST_ALPHA);
}

void JumpEnter(Handle self) {
    s_fMotionPhase = 0.0f;
    s_nStateCounter = 0;
    Jump(self).Begin(s_cMoveProcResult.chk);
    PlaySe(SOUND_TAKE_OFF, 0);
}

void JumpLeave(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    work.fYaw = YawOfDirection(NormalizeXZ(work.vDir));
}

void JumpFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    GameRun& run = *s_pGameRun;
    JumpBehaviour& jump = Jump(self);
    if (++s_nStateCounter > JUMP_FLIGHT_FRAMES) {
        RaiseEvent(EVENT_LIFT);  // too long in the air: a fall
        return;
    }
    DamageStepIgnoringResult(1);
    record.LoadFromPcb(work, run);
    jump.fUpSpeed = ApplyGravity(jump.fUpSpeed);
    record.vPos.y += jump.fUpSpeed;
    const Vector3 p = record.vPos;
    ProbeAhead(record.chk, run, p.x, p.y, p.z, &IsAboveGround);
    if (record.chk.bOk == 0) {  // down on the ground
        record.vPos.y = record.chk.cFDat_.fHeight;
        record.StoreToPcb(work, run, 1);
        PlacePlayerModel(work);
        RaiseEvent(EVENT_END);
        return;
    }
    // A wall ahead stops the forward motion, not the fall.
    ProbeAlong(record.chk, run, p.x, p.y, p.z, record.vMove.x, record.vMove.z, jump.GetForwardSpeed(), &IsAboveGround);
    if (record.chk.bOk != 0) record.vPos = record.chk.vProbe;
    record.StoreToPcb(work, run, 1);
    const float hold = MotionPhaseOfFrame(MOTION_JUMP2, JUMP_PHASE_HOLD_FRAME);
    s_fMotionPhase += JUMP_PHASE_STEP;
    if (s_fMotionPhase > hold) s_fMotionPhase = hold;
    PosePlayer(work, s_fMotionPhase, MOTION_JUMP2);
    PlacePlayerModel(work);
    EquipReadyTimers::Tick(1);
}

void JumpEvent(StateEvent& event, Handle self) {
    if (IsFrom(event, &IsEvent_End)) {
        LandingEffects();
    } else if (IsFrom(event, &IsEvent_DeepWater)) {
        SplashEffects(1, *s_pPlayerWork, s_cMoveProcResult, *s_pGameRun);
    } else if (IsFrom(event, &IsEvent_Lift)) {
        Jump(self).OnFall();
    } else if (IsFrom(event, &IsEvent_LedgeGrab)) {
        PlaySe(SOUND_LEDGE, 0);
        StartVibration(0, LEDGE_VIBRATION, LEDGE_VIBRATION_FRAMES);
    }
}

void FallEnter(Handle) {
    s_fMotionPhase = 0.0f;
    s_fFallSpeed = 0.0f;
}

void FallFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(work, *s_pGameRun);
    s_fFallSpeed = ApplyGravity(s_fFallSpeed);
    record.vPos.y += s_fFallSpeed;
    MoveFalling(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    if (record.bMoved == 0) {  // on the ground (or under the water's surface)
        PlacePlayerModel(work);
        RaiseEvent(EVENT_END);
        return;
    }
    s_fMotionPhase += FALL_PHASE_STEP;
    if (s_fMotionPhase > FALL_PHASE_LIMIT) s_fMotionPhase = FALL_PHASE_LIMIT;
    PosePlayer(work, s_fMotionPhase, MOTION_JUMP);
    PlacePlayerModel(work);
    EquipReadyTimers::Tick(1);
}

// The landing hurts, on flat ground and on a slope alike.
void FallEvent(StateEvent& event, Handle) {
    if (IsFrom(event, &IsEvent_SuddenSlope) || IsFrom(event, &IsEvent_End)) {
        ApplyDamageAmount(*s_pPlayerWork, s_pGameDataField, FALL_DAMAGE);
    } else if (IsFrom(event, &IsEvent_DeepWater)) {
        SplashEffects(0, *s_pPlayerWork, s_cMoveProcResult, *s_pGameRun);
    }
}

}  // namespace

Param PlayerStateJump(Handle self) {
    static const PlayerStateCalls calls{&JumpEnter, &JumpLeave, &JumpFrame, &JumpEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateFall(Handle self) {
    static const PlayerStateCalls calls{&FallEnter, nullptr, &FallFrame, &FallEvent, nullptr};
    return AnswerPlayerState(self, calls);
}
