// The hero sliding down slope ground: from where the probe found the slope, downhill at 0.16 a
// frame with dust every sixth frame and the pad rumbling, until the ground ahead is level again.
#include "orvcore_direction.h"
#include "platform/debug_output.h"
#include "common/report.h"
#include "system/control/systemcore_input.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_effect.h"

namespace {

constexpr float SLIDE_SPEED = 0.16f;
constexpr float SLIDE_PHASE_STEP = 0.5f;
constexpr int SLIDE_VIBRATION = 5000;
constexpr int SLIDE_DUST_FRAMES = 6;
constexpr float SLIDE_DUST_SCALE = 0.32f;
constexpr std::uint32_t SLIDE_DUST_COLOUR = 0xFFFFFFFF;
constexpr std::uint8_t SLIDE_DUST_ALPHA = 128;

// The slide's debug line from the feet along the direction.
void SetDebugLine(const Vector3& from, const Vector3& direction) {
    if (LineSprite* line = s_cDebugText.pLine) {
        line->rec.pointA = from;
        line->rec.pointB = from + direction;
    }
}

void SlideEnter(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    work.vPos = record.chk.vProbe;
    record.SaveStart(work);
    s_fMotionPhase = 0.0f;
    s_nStateCounter = 0;
    StartVibration(0, SLIDE_VIBRATION, 0);
    // Ground that gives no downhill direction (no triangle there, or a level one marked as
    // slope) keeps the facing: a zero direction would hold him in place, rumbling, for ever.
    const Vector2 downhill = NormalizeXZ(GetSlipDirection());
    if (downhill.x != 0.0f || downhill.y != 0.0f) work.vDir = {downhill.x, 0.0f, downhill.y};
    SetDebugLine(work.vPos, work.vDir);
    record.fSpeed = SLIDE_SPEED;
}

void SlideLeave(Handle) { StopVibration(); }

void SlideFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(work, *s_pGameRun);
    MoveOnSlope(record, *s_pGameRun);
    AdvanceLoopingPhase(SLIDE_PHASE_STEP);
    if (record.bMoved != 0) {
        const Vector2 downhill = NormalizeXZ(record.chk.vSlope);
        if (downhill.x != 0.0f || downhill.y != 0.0f) {  // else on along the last direction
            record.vMove = {downhill.x, 0.0f, downhill.y};
            record.fYaw = YawOfDirection(downhill);
        }
        SetDebugLine(record.vPos, record.vMove);
    }
    record.fSpeed = SLIDE_SPEED;
    record.StoreToPcb(work, *s_pGameRun, 1);
    PosePlayer(work, s_fMotionPhase, MOTION_JUMP2);
    PlacePlayerModel(work);
    if (++s_nStateCounter % SLIDE_DUST_FRAMES == 0)
        SpawnDustAt(work.vPos, SLIDE_DUST_SCALE, 0, SLIDE_DUST_COLOUR, SLIDE_DUST_ALPHA);
    EquipReadyTimers::Tick(0);
}

// Level ground ahead: he is put on the probed point (the check of its height only reports).
void SlideEvent(StateEvent& event, Handle) {
    if (IsFrom(event, &IsEvent_SlopeEnd)) {
        VM_ASSERT((s_cMoveProcResult.chk.cFDat_.fHeight - s_cMoveProcResult.vPos.y) < 1.0f);
        PlayerWork& work = *s_pPlayerWork;
        MoveRecord& record = s_cMoveProcResult;
        const Vector3 probe = record.chk.vProbe;
        record.LoadFromPcb(work, *s_pGameRun);
        record.vPos = probe;
        record.StoreToPcb(work, *s_pGameRun, 1);
    } else if (IsFrom(event, &IsEvent_Jump2)) {
        DebugPrintf("task_slipDown::IsEvent_Jump2\n");
    }
}

}  // namespace

Param PlayerStateSlipDown(Handle self) {
    static const PlayerStateCalls calls{&SlideEnter, &SlideLeave, &SlideFrame, &SlideEvent, nullptr};
    return AnswerPlayerState(self, calls);
}
