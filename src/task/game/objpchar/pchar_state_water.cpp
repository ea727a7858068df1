// The water's edge: stepping down into deep water (the feet sink under the level as he wades in)
// and climbing out onto a shore (from the shore's height, sitting up as he walks out). Both walk
// with the stick for ten steps of the sit-down motion, then let the table go on.
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_swim.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"

namespace {

constexpr float EDGE_STEP = 0.11f;
constexpr float EDGE_TURN_STEP = 0.16f;
constexpr float EDGE_PHASE_STEP = 0.1f;

// One step along the stick with the test; accepted, the hero stands at `y` (or at the ground
// height when `onGround`).
void EdgeStep(ProbeTest test, bool onGround, float y) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(work, *s_pGameRun);
    CameraRelativeDirection(s_cDirections);
    TurnMoveDirection(record, s_cDirections, EDGE_TURN_STEP);
    record.fSpeed = EDGE_STEP;
    ProbeAlong(record.chk, *s_pGameRun, record.vPos.x, record.vPos.y, record.vPos.z, record.vMove.x, record.vMove.z,
               EDGE_STEP, test);
    if (record.chk.bOk) {
        record.bMoved = 1;
        record.vPos = {record.chk.vProbe.x, onGround ? record.chk.cFDat_.fHeight : y, record.chk.vProbe.z};
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    PosePlayer(work, s_fMotionPhase, MOTION_SITDOWN);
    PlacePlayerModel(work);
    EquipReadyTimers::Tick(0);
}

void EntryEnter(Handle) { s_fMotionPhase = 0.0f; }

void EntryFrame(Handle) {
    ++s_nStateCounter;
    if (s_fMotionPhase == 1.0f) {
        RaiseEvent(EVENT_END);  // in: the table swims on
        return;
    }
    s_fMotionPhase = s_fMotionPhase + EDGE_PHASE_STEP > 1.0f ? 1.0f : s_fMotionPhase + EDGE_PHASE_STEP;
    EdgeStep(&IsSwimmable, false, s_pGameRun->GetWaterLevel() - WATER_ENTRY_DEPTH);
}

// Out of the water at the height of the shore the swim found.
void ExitEnter(Handle) {
    s_fMotionPhase = 1.0f;
    s_pPlayerWork->vPos.y = s_cMoveProcResult.chk.cFDat_.fHeight;
}

void ExitFrame(Handle) {
    ++s_nStateCounter;
    if (s_fMotionPhase == 0.0f) {
        RaiseEvent(EVENT_END);  // out: the table stands him up
        return;
    }
    s_fMotionPhase = s_fMotionPhase - EDGE_PHASE_STEP < 0.0f ? 0.0f : s_fMotionPhase - EDGE_PHASE_STEP;
    EdgeStep(&IsWalkable, true, 0.0f);  // the sit-down motion played backwards
}

}  // namespace

Param PlayerStateWaterEntry(Handle self) {
    static const PlayerStateCalls calls{&EntryEnter, nullptr, &EntryFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateWaterExit(Handle self) {
    static const PlayerStateCalls calls{&ExitEnter, nullptr, &ExitFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}
