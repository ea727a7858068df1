// The acrobatics: the front flip (a somersault along the ground, then a landing half that strikes
// what it lands on), the back flip (backwards while facing forward, chained while run/hold is
// held) and the side flips around a lock-on target (chained while run/hold and the side are held).
#include "orvcore.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/lockon_target.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_flip.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/task_effect.h"
#include "orvservice.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr float FLIP_STEP = 0.16f;
constexpr float FRONT_FLIP_PHASE_STEP = 0.04f, FRONT_LAND_PHASE_STEP = 0.03f, BACK_FLIP_PHASE_STEP = 0.04f;
constexpr int FRONT_FLIP_START = 12, FRONT_FLIP_LAND = 24;
constexpr int BACK_FLIP_START = 10, BACK_FLIP_MOVE_FROM = 20, BACK_FLIP_AGAIN = 21, BACK_FLIP_LAND = 50;
constexpr int SOUND_FLIP = 0, SOUND_THUMP = 2, SOUND_FLIP_WHOOSH = 19, SOUND_LAND_CRY = 35;
constexpr int FLIP_WHOOSH_EVERY = 6;
constexpr int WALL_STEP_CLASS = 2;  // a rise of 0.7 or more ahead
constexpr int SPLASH_UNDER = 0, SPLASH_HIGH = 1;
constexpr std::uint32_t LANDING_STRIKE_FLAG = 1u;  // the hero's body strikes what it touches
constexpr const char* MAIN_SCREEN = "::MainScreen";
constexpr int MAIN_SCREEN_SHAKE_SHORT = 4;

int s_nBackFlipLanded = 0;  // the landing of the current back flip has been made

PlayerWork& Work() { return *s_pPlayerWork; }
MoveRecord& Record() { return s_cMoveProcResult; }

// One ground step of the flips: on walkable ground 0.16 along the direction at its height; else
// back to the frame's start in x and z. True when it stepped.
bool FlipGroundStep(MoveRecord& record, float dx, float dz) {
    const Vector3 p = record.vPos;
    ProbeAlong(record.chk, *s_pGameRun, p.x, p.y, p.z, dx, dz, FLIP_STEP, &IsWalkable);
    if (record.chk.bOk) {
        record.vPos = {record.chk.vProbe.x, record.chk.cFDat_.fHeight, record.chk.vProbe.z};
        return true;
    }
    record.vPos.x = record.vStartPos.x;
    record.vPos.z = record.vStartPos.z;
    return false;
}

// Leaving a flip in water: a splash in shallow water, a high one in wading water.
void SplashByDepth(Handle) {
    const int depth = Record().nDepthClass;
    if (depth == WATER_SURFACE) SplashEffects(SPLASH_UNDER, Work(), Record(), *s_pGameRun);
    if (depth == WATER_WADE) SplashEffects(SPLASH_HIGH, Work(), Record(), *s_pGameRun);
}

// Leaving a back or side flip: his direction follows his facing again, so that what he probes
// (lift, talk, push) and what he answers for his direction lie before him. A flip that leaps over
// an edge keeps its direction: the jump carries it on and faces him along it when it lands.
void FaceForwardAgain(Handle) {
    const StateDesc* next = s_cStateSystem.GetCurrent();
    if (next != nullptr && next->process == &PlayerStateJump) return;
    Work().vDir = DirectionFromYaw(Work().fYaw);
}

// The hit steps of a flip frame: a hit goes on with the flip; a solid puts him back.
void FlipHitSteps() {
    DamageStep(0);
    if (IsTouchingSolid(Work())) Work().vPos = Record().vStartPos;
}

// --- the front flip --------------------------------------------------------------------------

void FrontFlipEnter(Handle) {
    s_fMotionPhase = MotionPhaseOfFrame(MOTION_ZENNCYUU, FRONT_FLIP_START);
    s_nStateCounter = 0;
}

void FrontFlipFrame(Handle self) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    ++s_nStateCounter;
    s_fMotionPhase += FRONT_FLIP_PHASE_STEP;
    DamageStep(0);
    if (IsTouchingSolid(work)) {
        work.vPos = record.vStartPos;
        RaiseEvent(EVENT_BUMP);
    }
    if (s_fMotionPhase >= MotionPhaseOfFrame(MOTION_ZENNCYUU, FRONT_FLIP_LAND)) {
        PG::ChangeTaskProcess(self, &PlayerStateFrontFlipLand);
        return;
    }
    record.LoadFromPcb(work, *s_pGameRun);
    if (!FlipGroundStep(record, record.vMove.x, record.vMove.z)) RaiseEvent(EVENT_END);  // stopped at the obstacle
    record.StoreToPcb(work, *s_pGameRun, 1);
    PlacePlayerModel(work);
    PosePlayer(work, s_fMotionPhase, MOTION_ZENNCYUU);
    if (s_nStateCounter % FLIP_WHOOSH_EVERY == 0) PlaySe(SOUND_FLIP_WHOOSH, 0);
    EquipReadyTimers::Tick(0);
}

void FrontLandEnter(Handle) {
    s_nStateCounter = 0;
    PlaySe(SOUND_FLIP, 0);
    PlaySe(SOUND_LAND_CRY, 0);
    SetEntryFlags(Work(), LANDING_STRIKE_FLAG);
}

void FrontLandLeave(Handle self) {
    ClearEntryFlags(Work(), LANDING_STRIKE_FLAG);
    SplashByDepth(self);
}

// Landing against a wall: a thump and a rumble, with mask 3 a stronger one and a short shake.
void LandAgainstWall() {
    PlaySe(SOUND_THUMP, 0);
    if (IsMask3Worn()) {
        StartVibration(0, 2000, 4);
        const Handle hScreen = gServiceP0.FindSubTask(MAIN_SCREEN, false);
        if (!hScreen.IsNull()) SendTaskMessage(hScreen, TASKMSG_NUMBER, MAIN_SCREEN_SHAKE_SHORT, Handle());
    } else {
        StartVibration(0, 1500, 1);
    }
}

void FrontLandFrame(Handle) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    ++s_nStateCounter;
    FlipHitSteps();
    s_fMotionPhase += FRONT_LAND_PHASE_STEP;
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 1.0f;
        RaiseEvent(EVENT_END);
    }
    record.LoadFromPcb(work, *s_pGameRun);
    if ((s_cStateSystem.GetEventFlags() & EVENT_FLIPLANDING) == 0) {
        RaiseEvent(EVENT_FLIPLANDING);  // its first frame
        PlaySe(SOUND_FLIP, 0);
    }
    if (!FlipGroundStep(record, record.vMove.x, record.vMove.z) && record.chk.nStepClass > WALL_STEP_CLASS)
        LandAgainstWall();
    record.StoreToPcb(work, *s_pGameRun, 1);
    PlacePlayerModel(work);
    PosePlayer(work, s_fMotionPhase, MOTION_ZENNCYUU);
    EquipReadyTimers::Tick(0);
}

// Deep water: a high splash first.
void FlipEvent(StateEvent& event, Handle self) {
    if (!IsFrom(event, &IsEvent_DeepWater)) return;
    SplashEffects(SPLASH_HIGH, Work(), Record(), *s_pGameRun);
    if (auto* front = FrontFlipParameter(self)) front->OnEvent(WATER_DEEP);
    if (auto* back = BackFlipParameter(self)) back->OnEvent(WATER_DEEP);
}

// --- the back flip ---------------------------------------------------------------------------

void BackFlipEnter(Handle) {
    PlayerWork& work = Work();
    s_fMotionPhase = MotionPhaseOfFrame(MOTION_BAKUTEN, BACK_FLIP_START);
    work.vDir = DirectionFromYaw(work.fYaw) * -1.0f;  // backwards, still facing forward
    s_nStateCounter = 0;
    s_nBackFlipLanded = 0;
    PlaySe(SOUND_FLIP, 0);
}

// The landing: a ring and puffs on the water in shallow or wading water, else dust and a rumble.
void BackFlipLanding() {
    PlayerWork& work = Work();
    if (WaterLandingEffects(Record().nDepthClass, work, *s_pGameRun)) return;
    CreateDustEffect(work.vPos.x, work.vPos.y, work.vPos.z, 0.32f, 0, 0xFFFFFFFF, 128);
    PlaySe(SOUND_THUMP, 0);
    StartVibration(0, 2000, 4);
}

void BackFlipFrame(Handle self) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    ++s_nStateCounter;
    FlipHitSteps();
    s_fMotionPhase += BACK_FLIP_PHASE_STEP;
    if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_BAKUTEN, BACK_FLIP_LAND) && s_nBackFlipLanded == 0) {
        s_nBackFlipLanded = 1;
        if (GetSystemCore().IsHeldRun()) {  // the next flip follows at once
            s_nBackFlipLanded = 0;
            s_fMotionPhase = MotionPhaseOfFrame(MOTION_BAKUTEN, BACK_FLIP_AGAIN);
            PlaySe(SOUND_FLIP, 0);
        }
        BackFlipLanding();
    }
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 1.0f;
        RaiseEvent(EVENT_END);
    }
    record.LoadFromPcb(work, *s_pGameRun);
    if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_BAKUTEN, BACK_FLIP_MOVE_FROM) &&
        s_fMotionPhase < MotionPhaseOfFrame(MOTION_BAKUTEN, BACK_FLIP_LAND)) {
        const BackFlipBehaviour* behaviour = BackFlipParameter(self);
        const float scale = behaviour != nullptr ? behaviour->GetDirectionScale() : 1.0f;
        FlipGroundStep(record, record.vStartMove.x * scale, record.vStartMove.z * scale);
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    PlacePlayerModel(work);
    PosePlayer(work, s_fMotionPhase, MOTION_BAKUTEN);
    EquipReadyTimers::Tick(0);
}

// --- the side flips --------------------------------------------------------------------------

SideFlipBehaviour* SideFlipParameter(Handle self) { return static_cast<SideFlipBehaviour*>(PG::GetTaskParam(self)); }

void SideFlipEnter(Handle self) {
    if (SideFlipBehaviour* behaviour = SideFlipParameter(self)) behaviour->Reset();
    s_nStateCounter = 0;
    Record().SaveStart(Work());
}

void SideFlipFrame(Handle self) {
    PlayerWork& work = Work();
    MoveRecord& record = Record();
    SideFlipBehaviour* behaviour = SideFlipParameter(self);
    ++s_nStateCounter;
    const Handle hTarget = LiveLockOnTarget();
    if (behaviour == nullptr || hTarget.IsNull()) {
        RaiseEvent(EVENT_END);
        return;
    }
    FlipHitSteps();
    behaviour->Aim(hTarget, self);
    record.LoadFromPcb(work, *s_pGameRun);
    record.fYaw = behaviour->GetYaw();  // facing the target
    record.fSpeed = FLIP_STEP;
    record.vMove = behaviour->GetSideDirection();
    if (behaviour->Advance() == 0) RaiseEvent(EVENT_END);
    MoveWalking(record, *s_pGameRun);
    record.StoreToPcb(work, *s_pGameRun, 1);
    behaviour->Pose(work, s_cPlayerResources);
    FootstepEffects(work, record, *s_pGameRun, s_nStateCounter, 0);
    PlacePlayerModel(work);
    EquipReadyTimers::Tick(1);
}

void SideFlipEvent(StateEvent& event, Handle) {
    if (IsFrom(event, &IsEvent_DeepWater)) SplashEffects(SPLASH_HIGH, Work(), Record(), *s_pGameRun);
    RefuseJumpStanding(event);
}

}  // namespace

FrontFlipBehaviour* FrontFlipParameter(Handle self) {
    void* p = PG::GetTaskParam(self);
    return p == &s_cFrontFlipBehaviour1 || p == &s_cFrontFlipBehaviour2 ? static_cast<FrontFlipBehaviour*>(p) : nullptr;
}

BackFlipBehaviour* BackFlipParameter(Handle self) {
    void* p = PG::GetTaskParam(self);
    return p == &s_cBackFlipBehaviour1 || p == &s_cBackFlipBehaviour2 ? static_cast<BackFlipBehaviour*>(p) : nullptr;
}

Param PlayerStateFrontFlip(Handle self) {
    static const PlayerStateCalls calls{&FrontFlipEnter, &SplashByDepth, &FrontFlipFrame, &FlipEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateFrontFlipLand(Handle self) {
    static const PlayerStateCalls calls{&FrontLandEnter, &FrontLandLeave, &FrontLandFrame, &FlipEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateBackFlip(Handle self) {
    static const PlayerStateCalls calls{&BackFlipEnter, &FaceForwardAgain, &BackFlipFrame, &FlipEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateSideFlip(Handle self) {
    static const PlayerStateCalls calls{&SideFlipEnter, &FaceForwardAgain, &SideFlipFrame, &SideFlipEvent, nullptr};
    return AnswerPlayerState(self, calls);
}
