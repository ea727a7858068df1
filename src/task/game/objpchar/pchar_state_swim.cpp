// The hero in deep water: surfacing after he fell in, treading water, swimming slowly or fast,
// pushed back by solids, the camera turned, looking around and talking to a locked-on person from
// the water. He always floats at the water level; the swimming blend `s_fSecondClock` leans him
// from upright (treading water) to flat (swimming). The phases switch among themselves inside the
// swim row that is current; only the table takes him out of the water.
#include <cmath>

#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/lockon_target.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_heading.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_objprobe.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_swim.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/task_effect.h"
#include "task/game/task_sound.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr float SWIM_TURN_STEP = 0.16f;
constexpr float SWIM_DRIFT_SPEED = 0.04f;  // while surfacing
constexpr float SWIM_GLIDE_LOSS = 0.004f;
constexpr float SWIM_BUMP_SPEED = 0.066f;
constexpr float SURFACE_START = -0.5f, SURFACE_STEP = 0.025f;
constexpr float BLEND_GAIN = 0.1f, BLEND_LOSS = 0.05f, BLEND_FULL = 1.0f;
constexpr float LEAN_PER_BLEND = -1.5707964f;  // flat on the water at a blend of 1
constexpr float WOBBLE_STEP = 0.1f, WOBBLE_HEIGHT = 0.2f;
constexpr int RING_COUNT = 15, STROKE_COUNT = 20;
constexpr float RING_SIZE = 0.96f;
constexpr int RING_FRAMES = 30;
constexpr int SOUND_SURFACE = 29, SURFACE_SOUND_FRAMES = 30;
constexpr int SPLASH_UNDER = 0, SPLASH_HIGH = 1, SPLASH_STROKE = 2;

PlayerWork& Work() { return *s_pPlayerWork; }
MoveRecord& Record() { return s_cMoveProcResult; }
float WaterLevel() { return s_pGameRun->GetWaterLevel(); }
void Splash(int kind) { SplashEffects(kind, Work(), Record(), *s_pGameRun); }
CameraWorkRequest& Camera() { return GetPlayerCameraRequest(); }
void CameraBehindButton() {
    if (GetSystemCore().IsTriggeredCameraBehind()) Camera().RequestBack(false);
}

// A ring on the water every 16 frames.
void RingStep(float height) {
    if (s_nStateCounter <= RING_COUNT) return;
    s_nStateCounter = 0;
    const Vector3& p = Work().vPos;
    SpawnFlatRingAt({p.x, height, p.z}, RING_SIZE, RING_FRAMES, 0);
}

// The held direction becomes the move direction, which the hero faces at once.
void TakeHeldDirection(MoveRecord& record) {
    record.vMove = {s_cDirections.vInput.x, 0.0f, s_cDirections.vInput.y};
    TurnMoveDirection(record, s_cDirections, SWIM_TURN_STEP);
}

// Treading water in place: load, float at the level, store.
void TreadWaterStep() {
    MoveRecord& record = Record();
    record.LoadFromPcb(Work(), *s_pGameRun);
    record.vPos.y = WaterLevel();
    record.StoreToPcb(Work(), *s_pGameRun, 1);
}
// The end of a treading-water frame: bob with the lean, a ring now and then.
void BobStep(float lean) {
    PlayerWork& work = Work();
    AdvanceLoopingPhase(0.02f);
    PlacePlayerModelTilted(work, lean);
    PosePlayer(work, s_fMotionPhase, MOTION_SWIM_WAIT);
    s_fWobble += WOBBLE_STEP;
    RingStep(s_pGameRun->GetWaterSurfaceLevel(WATER_SURFACE) + std::sin(s_fWobble) * WOBBLE_HEIGHT);
    EquipReadyTimers::Tick(0);
}

// The end of a swimming frame: posed in the stroke, a splash every 21 counts.
void StrokeStep() {
    PosePlayer(Work(), s_fMotionPhase, MOTION_SWIM);
    PlacePlayerModel(Work());
    if (s_nStateCounter > STROKE_COUNT) {
        s_nStateCounter = 0;
        Splash(SPLASH_STROKE);
    }
    EquipReadyTimers::Tick(0);
}

// Treading water never leaves the water: the shore and the bank wait for a swimming stroke.
void StayInWater(StateEvent& event, Handle) {
    if (IsFrom(event, &IsEvent_BankClimb) || IsFrom(event, &IsEvent_Shore)) Refuse(event);
}
// Swimming catches a bank it is blocked at.
void SwimEvent(StateEvent& event, Handle) {
    if (!IsFrom(event, &IsEvent_BankClimb)) return;
    HangAtLedge();
    Splash(SPLASH_UNDER);
}

void SwitchTo(Handle self, Param (*phase)(Handle)) { PG::ChangeTaskProcess(self, phase); }

// --- surfacing -------------------------------------------------------------------------------

void SwimEnterEnter(Handle) {
    Splash(SPLASH_HIGH);
    Record().fSpeed = SWIM_DRIFT_SPEED;
    Work().vPos.y = WaterLevel();
    s_fSecondClock = SURFACE_START;
}

void SwimEnterLeave(Handle) {
    PlaySeForFrames(SOUND_SURFACE, SURFACE_SOUND_FRAMES);
    Splash(SPLASH_HIGH);
}

void SwimEnterFrame(Handle self) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    ++s_nStateCounter;
    s_fSecondClock += SURFACE_STEP;
    if (s_fSecondClock > 0.0f) {
        s_fSecondClock = 0.0f;
        SwitchTo(self, &PlayerStateSwimWait);
        return;
    }
    record.LoadFromPcb(work, *s_pGameRun);
    MoveSwimming(record, *s_pGameRun);  // drifting on as he fell in
    record.StoreToPcb(work, *s_pGameRun, 1);
    AdvanceLoopingPhase(0.04f);
    PosePlayer(work, s_fMotionPhase, MOTION_SWIM_WAIT);
    PlacePlayerModelRaised(work, s_fSecondClock);  // rising from under the surface
    RingStep(work.vPos.y);
    EquipReadyTimers::Tick(0);
}

// --- treading water --------------------------------------------------------------------------

void SwimWaitEnter(Handle) { s_fSecondClock = 0.0f; }

void SwimWaitFrame(Handle self) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    const SystemCore& core = GetSystemCore();
    ++s_nStateCounter;
    if (IsTouchingSolid(work)) {
        SwitchTo(self, &PlayerStateSwimBump);
        return;
    }
    DamageStep(0);
    CameraBehindButton();
    record.LoadFromPcb(work, *s_pGameRun);
    if (CameraRelativeDirection(s_cDirections) == 0) {
        s_fSecondClock = std::fmax(s_fSecondClock - BLEND_LOSS, 0.0f);
        if (core.IsHeldRun()) {
            SwitchTo(self, &PlayerStateSwimCamera);
            return;
        }
        if (core.IsTriggeredView()) {
            SwitchTo(self, &PlayerStateSwimLook);
            return;
        }
    } else {
        TakeHeldDirection(record);
        MoveSwimming(record, *s_pGameRun);  // at the speed the last phase left
        s_fSecondClock += BLEND_GAIN;
    }
    record.vPos.y = WaterLevel();
    record.StoreToPcb(work, *s_pGameRun, 1);
    if (s_fSecondClock > BLEND_FULL) {
        SwitchTo(self, &PlayerStateSwim);
        return;
    }
    BobStep(s_fSecondClock * LEAN_PER_BLEND);
}

// --- swimming --------------------------------------------------------------------------------

void SwimEnter(Handle) { Record().fSpeed = SWIM_SLOW_SPEED; }

void SwimFrame(Handle self) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    const SystemCore& core = GetSystemCore();
    ++s_nStateCounter;
    if (IsNewTouch(work) != 0) {
        work.vPos = record.vStartPos;
    } else if (IsTouchingSolid(work)) {
        SwitchTo(self, &PlayerStateSwimBump);
        return;
    }
    DamageStep(0);
    if (record.fSpeed <= 0.0f) {
        SwitchTo(self, &PlayerStateSwimWait);
        s_fSecondClock = BLEND_FULL;  // treading water leans back upright from flat
        return;
    }
    CameraBehindButton();
    record.LoadFromPcb(work, *s_pGameRun);
    const bool held = CameraRelativeDirection(s_cDirections) != 0;
    if (!core.IsHeldRun()) {
        if (held) {
            TakeHeldDirection(record);
            record.fSpeed = SWIM_SLOW_SPEED;
            ++s_nStateCounter;
        } else {
            record.fSpeed -= SWIM_GLIDE_LOSS;
        }
    } else {
        if (held) {
            TakeHeldDirection(record);
            s_nStateCounter += 2;
        }
        record.fSpeed = SWIM_FAST_SPEED;
        s_fMotionPhase += 0.02f;
    }
    MoveSwimming(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    AdvanceLoopingPhase(0.025f);
    StrokeStep();
}

// --- the camera turned -----------------------------------------------------------------------

void SwimCameraEnter(Handle) {
    s_fSecondClock = 0.0f;
    Camera().RequestControl();
}
void CameraDefault(Handle) { Camera().RequestDefault(); }

void SwimCameraFrame(Handle self) {
    ++s_nStateCounter;
    DamageStep(0);
    if (!GetSystemCore().IsHeldRun()) {
        SwitchTo(self, &PlayerStateSwimWait);
        return;
    }
    TreadWaterStep();
    BobStep(0.0f);
}

// --- pushed back by a solid ------------------------------------------------------------------

void SwimBumpEnter(Handle) { Record().SaveStart(Work()); }
void SwimBumpLeave(Handle) { Work().vDir = Record().vWork1; }

void SwimBumpFrame(Handle self) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    ++s_nStateCounter;
    if (!IsTouchingSolid(work)) {
        SwitchTo(self, &PlayerStateSwim);
        return;
    }
    DamageStep(0);
    CameraBehindButton();
    record.LoadFromPcb(work, *s_pGameRun);
    record.vMove = PushOutDirection(work.cEntry.vPushOut, record.vMove);
    record.fSpeed = SWIM_BUMP_SPEED;
    AdvanceLoopingPhase(0.06f);
    MoveSwimming(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    AdvanceLoopingPhase(0.02f);
    StrokeStep();
}

// --- looking around, and at a lock-on target -------------------------------------------------

Vector3 s_vLockOnDirection;  // hero to target, kept while the target stands at his own point

void SwimLookEnter(Handle) {
    s_fSecondClock = 0.0f;
    Camera().RequestLook();
}

void SwimLookFrame(Handle self) {
    ++s_nStateCounter;
    if (!LiveLockOnTarget().IsNull()) {
        SwitchTo(self, &PlayerStateSwimLockOn);
        return;
    }
    DamageStep(0);
    if (GetSystemCore().IsTriggeredView()) {
        SwitchTo(self, &PlayerStateSwimWait);
        return;
    }
    TreadWaterStep();
    BobStep(0.0f);
}

void SwimLockOnEnter(Handle self) {
    SwimLookEnter(self);
    s_vLockOnDirection = DirectionFromYaw(Work().fYaw);
}

void SwimLockOnFrame(Handle self) {
    PlayerWork& work = Work();
    const SystemCore& core = GetSystemCore();
    ++s_nStateCounter;
    const Handle hTarget = LiveLockOnTarget();
    if (hTarget.IsNull()) {
        SwitchTo(self, &PlayerStateSwimWait);
        return;
    }
    if (const Vector3* target = MsgGetPosition.Send(hTarget, self))
        s_vLockOnDirection = AimDirection(work.vPos, *target, s_vLockOnDirection);
    DamageStep(0);
    if (core.IsTriggeredView()) {
        SwitchTo(self, &PlayerStateSwimWait);
        return;
    }
    const Vector3& d = s_vLockOnDirection;
    if (core.IsTriggeredRun() && IsEvent_Stand() != 0 && MsgLockOn.Send(hTarget, 2, self) != 0) {
        if (const char* label = GetTalkLabel({d.x, 0.0f, d.z}, hTarget, self)) {
            StartTalkEvent(label);
            FaceObject(work, hTarget);
            return;
        }
    }
    TreadWaterStep();  // he does not turn to the target in the water
    BobStep(0.0f);
}

}  // namespace

void HangAtLedge() {
    const MoveProcResult& chk = s_cMoveProcResult.chk;
    s_cClimbArc.vLedge = {chk.vProbe.x, chk.cFDat_.fHeight, chk.vProbe.z};
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(*s_pPlayerWork, *s_pGameRun);
    record.vPos.y = s_cClimbArc.vLedge.y - GetPlayerSize().fBodyHeight;
    record.StoreToPcb(*s_pPlayerWork, *s_pGameRun, 1);
}

int IsEvent_Shore() {
    const MoveProcResult& c = s_cMoveProcResult.chk;
    return c.nStepClass >= -1 && c.nStepClass <= 1 && c.nDepthClass <= WATER_WADE &&
                   c.cFDat_.attributes.Test(FIELDATR_FLOOR)
               ? 1
               : 0;
}

int IsEvent_BankClimb() {
    const MoveProcResult& c = s_cMoveProcResult.chk;
    // The bank's class from the probed ground itself: a probe cut short (a push straight up out
    // of a solid) leaves the class of a cleared probe, which would read the pool's floor as a bank.
    const int shore = WaterStepClass(c.cFDat_.fHeight - s_pGameRun->GetWaterLevel());
    return s_cMoveProcResult.bMoved == 0 && !IsSlopeGround(c.cFDat_) && (shore == 0 || shore == 1) ? 1 : 0;
}

Param PlayerStateSwimEnter(Handle self) {
    static const PlayerStateCalls calls{&SwimEnterEnter, &SwimEnterLeave, &SwimEnterFrame, &StayInWater, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateSwimWait(Handle self) {
    static const PlayerStateCalls calls{&SwimWaitEnter, nullptr, &SwimWaitFrame, &StayInWater, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateSwim(Handle self) {
    static const PlayerStateCalls calls{&SwimEnter, nullptr, &SwimFrame, &SwimEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateSwimCamera(Handle self) {
    static const PlayerStateCalls calls{&SwimCameraEnter, &CameraDefault, &SwimCameraFrame, &StayInWater, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateSwimBump(Handle self) {
    static const PlayerStateCalls calls{&SwimBumpEnter, &SwimBumpLeave, &SwimBumpFrame, &SwimEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateSwimLook(Handle self) {
    static const PlayerStateCalls calls{&SwimLookEnter, &CameraDefault, &SwimLookFrame, &StayInWater, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateSwimLockOn(Handle self) {
    static const PlayerStateCalls calls{&SwimLockOnEnter, &CameraDefault, &SwimLockOnFrame, &StayInWater, nullptr};
    return AnswerPlayerState(self, calls);
}
