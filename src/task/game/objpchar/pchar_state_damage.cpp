// The states of a hero who is hurt: the tumble after a hard landing, the knock-back of a heavy hit
// (a slide away from what hit him, facing it) and death, in the tumble pose or in the pose the
// knock-back left, under a half-transparent red screen.
#include <cmath>

#include "orvcore_direction.h"
#include "orvservice.h"
#include "system/control/systemcore_input.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/task_effect.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr float TUMBLE_PHASE_STEP = 0.02f;
constexpr float KNOCKBACK_PHASE_STEP = 0.02f;
constexpr float KNOCKBACK_SPEED = -0.11f;
constexpr int KNOCKBACK_START_FRAME = 25, KNOCKBACK_SLIDE_END_FRAME = 70;
constexpr float KNOCKBACK_LEAVE_TURN = 0.25f;
constexpr float DEATH_PHASE_STEP = 0.004f;
constexpr int DEATH_HOLD_FRAME = 50;
constexpr float FLOAT_WOBBLE_STEP = 0.1f, FLOAT_WOBBLE = 0.2f, FLOAT_SINK = 0.05f;
constexpr int FLOAT_RING_FRAMES = 15;
constexpr int DEATH_VIBRATION = 10000, DEATH_VIBRATION_FRAMES = 1000;
constexpr const char* MAIN_SCREEN = "::MainScreen";

void TumbleEnter(Handle) {
    s_nStateCounter = 0;
    s_fMotionPhase = 0.0f;
}

void TumbleFrame(Handle) {
    ++s_nStateCounter;
    s_fMotionPhase += TUMBLE_PHASE_STEP;
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 1.0f;
        RaiseEvent(EVENT_END);
    }
    PosePlayer(*s_pPlayerWork, s_fMotionPhase, MOTION_KOROBU);
    EquipReadyTimers::Tick(0);
}

void KnockBackEnter(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    s_nStateCounter = 0;
    record.fSpeed = 0.0f;
    record.SaveStart(work);
    s_fMotionPhase = MotionPhaseOfFrame(MOTION_BIGDAMAGE, KNOCKBACK_START_FRAME);
    // Toward what hit him. A push-out straight up or down has no direction on the ground: he keeps
    // his facing (a zero direction would turn him to a yaw of pi/2 with no facing at all).
    const Vector3 out = work.cEntry.vPushOut;
    const Vector2 d = NormalizeXZ({-out.x, 0.0f, -out.z});
    if (d.x != 0.0f || d.y != 0.0f) {
        work.vDir = {d.x, 0.0f, d.y};
        work.fYaw = YawOfDirection(d);
    }
    record.fSpeed = KNOCKBACK_SPEED;
}

void KnockBackLeave(Handle) { FaceSavedDirectionTurned(KNOCKBACK_LEAVE_TURN); }

void KnockBackFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    s_fMotionPhase += KNOCKBACK_PHASE_STEP;
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 0.0f;
        RaiseEvent(EVENT_END);
    }
    if (IsTouchingSolid(work)) work.vPos = record.vStartPos;
    record.LoadFromPcb(work, *s_pGameRun);
    if (s_fMotionPhase < MotionPhaseOfFrame(MOTION_BIGDAMAGE, KNOCKBACK_SLIDE_END_FRAME)) {
        MoveWalking(record, *s_pGameRun);  // backwards, facing the hit
    } else if (IsEvent_LifeOut() != 0) {
        RaiseEvent(EVENT_LIFT);  // to the death in this pose
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    PosePlayer(work, s_fMotionPhase, MOTION_BIGDAMAGE);
    PlacePlayerModel(work);
    EquipReadyTimers::Tick(2);
}

void SendMainScreenColour(float red, int code) {
    const Handle hScreen = gServiceP0.FindSubTask(MAIN_SCREEN, false);
    if (hScreen.IsNull()) return;
    const ColorParam colour{red, 0.0f, 0.0f, 255.0f};
    MsgSetColor.Send(hScreen, &colour, s_pPlayerWork != nullptr ? s_pPlayerWork->hState : Handle());
    SendTaskMessage(hScreen, TASKMSG_NUMBER, code, Handle());
}

void DeathEnter(Handle) {
    s_nStateCounter = 0;
    s_fMotionPhase = 0.0f;
    SendMainScreenColour(255.0f, POSTEFFECT_HALF);
    StartVibration(0, DEATH_VIBRATION, DEATH_VIBRATION_FRAMES);
    GetPlayerCameraRequest().RequestGameOver();
}

void DeathLeave(Handle) { SendMainScreenColour(0.0f, POSTEFFECT_OPAQUE); }

// In deep water the body floats 0.05 under a bobbing surface, with a ring every 16 frames.
void FloatStep(PlayerWork& work) {
    if (s_cMoveProcResult.nDepthClass <= WATER_WADE) return;
    ++s_nStateCounter;
    s_fWobble += FLOAT_WOBBLE_STEP;
    work.vPos.y = s_pGameRun->GetWaterLevel() + std::sin(s_fWobble) * FLOAT_WOBBLE - FLOAT_SINK;
    PlacePlayerModel(work);
    if (s_nStateCounter > FLOAT_RING_FRAMES) {
        s_nStateCounter = 0;
        CreateFlatRingEffect(work.vPos.x, work.vPos.y, work.vPos.z, 0.96f, 30, 0);
    }
}

void DeathFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    FloatStep(work);
    const float hold = MotionPhaseOfFrame(MOTION_KOROBU, DEATH_HOLD_FRAME);
    s_fMotionPhase += DEATH_PHASE_STEP;
    if (s_fMotionPhase > hold) s_fMotionPhase = hold;
    PosePlayer(work, s_fMotionPhase, MOTION_KOROBU);
    EquipReadyTimers::Tick(0);
}

}  // namespace

Param PlayerStateTumble(Handle self) {
    static const PlayerStateCalls calls{&TumbleEnter, nullptr, &TumbleFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateBigDamage(Handle self) {
    static const PlayerStateCalls calls{&KnockBackEnter, &KnockBackLeave, &KnockBackFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateDeath(Handle self) {
    static const PlayerStateCalls calls{&DeathEnter, &DeathLeave, &DeathFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateDeathStill(Handle self) {
    static const PlayerStateCalls calls{&DeathEnter, &DeathLeave, nullptr, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}
