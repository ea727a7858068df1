// The hero's start states: walking into the map with the controls locked, and resting until told
// to stand up; and the rest flags the resting states share with the master task.
#include "fieldsystem/fieldservice.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/sub_camera.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_table.h"
#include "typesafeprocess/p_system/pools.h"

int s_bRestToggle = 0;
int s_bRestPulse = 0;
int s_bWalkInLock = 0;

namespace {

constexpr float WALKIN_SPEED = 0.11f;

void WalkInEnter(Handle) {
    s_pGameRun->LockPlayState();
    s_bWalkInLock = 1;
    GetPlayerCameraRequest().RequestBack(true);  // a cut: the camera behind the hero at once
    s_nStateCounter = 0;
    s_cMoveProcResult.SaveStart(*s_pPlayerWork);
}

void WalkInLeave(Handle) {
    s_pGameRun->UnlockPlayState();
    s_bWalkInLock = 0;
}

void WalkInFrame(Handle self) {
    ++s_nStateCounter;
    const auto* behaviour = static_cast<const WalkInBehaviour*>(PG::GetTaskParam(self));
    if (behaviour != nullptr && behaviour->IsDone() != 0) RaiseEvent(EVENT_END);
    AdvanceLoopingPhase(0.06f);
    WalkAlongFacingStep(WALKIN_SPEED, MOTION_WALK2);
}

void RestStartEnter(Handle) {
    s_nStateCounter = 0;
    TalkPoseTask::Start();
}

void RestStartLeave(Handle) { TalkPoseTask::Stop(); }

// 667 with 0 ends the rest; any other command is accepted without effect.
void RestStartCommand(int message, int value, Handle) {
    if (message == TASKMSG_NUMBER2 && value == 0) RaiseEvent(EVENT_END);
}

}  // namespace

Param PlayerStateWalkIn(Handle self) {
    static const PlayerStateCalls calls{&WalkInEnter, &WalkInLeave, &WalkInFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateRestStart(Handle self) {
    static const PlayerStateCalls calls{&RestStartEnter, &RestStartLeave, nullptr, nullptr, &RestStartCommand};
    return AnswerPlayerState(self, calls);
}

void RestFlags::Clear() {
    s_bRestToggle = 0;
    s_bRestPulse = 0;
}
void RestFlags::ClearAgain() { Clear(); }
void RestFlags::Toggle() {
    s_bRestPulse = s_bRestToggle == 0 ? 1 : 0;
    s_bRestToggle = 1;
}
