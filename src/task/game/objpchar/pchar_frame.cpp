/*
 * The frame steps shared by the hero's action states, the module variables they share, and the
 * message dispatch of a state process. `AnswerPlayerState` sends create, destroy, frame and
 * state-event messages to a state's calls, but only while the hero's work and the game run exist.
 * Event answers refuse transitions through `Refuse`. The push counter, run latch and push request
 * are module state that `ResetPlayerModuleVariables` zeroes at the start of each run. Several
 * steps raise event bits that the predicates read on the next transition check.
 */
#include "task/game/objpchar/pchar_frame.h"

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_itemuse.h"
#include "task/game/objpchar/pchar_lift.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_objprobe.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_events.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_effect.h"
#include "task/game/task_scripttalk.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {
// Handed by address to `MsgPush`, which writes `moved` back into it.
PushParam s_cPushParam;
constexpr int RIPPLE_FRAMES = 10;
constexpr float RIPPLE_RING_SIZE = 0.96f;
constexpr int RIPPLE_RING_FRAMES = 30;
}  // namespace

void ResetPlayerModuleVariables() {
    s_fMotionPhase = 0.0f;
    s_nStateCounter = 0;
    s_fSecondClock = 0.0f;
    s_fWobble = 0.0f;
    s_fFallSpeed = 0.0f;
    s_nPushFrames = 0;
    s_nRunLatch = 0;
    s_hTalkScript = Handle();
    s_cPushParam = PushParam{};
    s_fThrowPower = 0.0f;
}

int RunTriggerLatch::Update() {
    // Overwritten on every call, so the latch holds only this frame's trigger.
    s_nRunLatch = GetSystemCore().IsTriggeredRun() != 0 ? 1 : 0;
    return s_nRunLatch;
}
int RunTriggerLatch::UpdateAgain() { return Update(); }
void RunTriggerLatch::Clear() { s_nRunLatch = 0; }

void PushFrames::Reset() { s_nPushFrames = 0; }

int PushFrames::Count() {
    // Counts consecutive frames touching category 3; a frame without that touch resets the count
    // to 0. `IsEvent_PushLong` compares it with `PUSH_LONG_FRAMES`.
    if (s_pPlayerWork != nullptr && s_pPlayerWork->cEntry.hitCategories.IsOn(1u << 3) != 0) return ++s_nPushFrames;
    s_nPushFrames = 0;
    return 0;
}

int PushAhead(Handle hSender) {
    PlayerWork& work = *s_pPlayerWork;
    SpaceEntry* entry = FindPushable(*s_pGameRun, work.vPos, work.vDir);
    if (entry == nullptr) return 0;
    const Handle hObject = entry->hOwner;
    // The hero turns to face the object only when it answers with a position; otherwise he keeps
    // his facing.
    if (const Vector3* position = MsgGetPosition.Send(hObject, hSender)) {
        const Vector2 d = DirectionXZ(work.vPos, *position);
        work.vDir = {d.x, 0.0f, d.y};
        work.fYaw = YawOfDirection(d);
    }
    s_cPushParam.vDirection = work.vDir;
    s_cPushParam.fStrength = IsMask3Worn() ? 2.0f : 1.0f;
    // Cleared before sending, so a receiver that does not write it counts as not moved.
    s_cPushParam.moved = 0;
    MsgPush.Send(hObject, &s_cPushParam, hSender);
    return s_cPushParam.moved != 0 ? 1 : 0;
}

bool IsTouchingSolid(const PlayerWork& work) { return work.cEntry.hitCategories.IsOn(SOLID_CATEGORIES) != 0; }

bool RefuseUnbuiltRow(StateEvent& event) {
    if (event.transition == nullptr) return false;
    // Only the first target is checked; a target state without a process counts as unbuilt.
    const StateDesc* target = event.transition->targets[0];
    if (target == nullptr || target->process != nullptr) return false;
    Refuse(event);
    return true;
}

bool RefuseWithoutEquipment(StateEvent& event) {
    if (s_pGameData == nullptr) return false;
    const GameStatus& status = s_pGameData->status;
    if ((IsFrom(event, &IsEvent_Attack) && status.sword.equip == OUTFIT_EQUIP_NONE) ||
        (IsFrom(event, &IsEvent_DefendHeld) && status.shield.equip == OUTFIT_EQUIP_NONE)) {
        Refuse(event);
        return true;
    }
    return false;
}

bool RefuseJumpStanding(StateEvent& event) {
    if ((IsFrom(event, &IsEvent_HopOrDrop) || IsFrom(event, &IsEvent_Jump2)) && IsEvent_Stand() != 0) {
        Refuse(event);
        return true;
    }
    return false;
}

bool RefusePushUnlessMoved(StateEvent& event, Handle self) {
    // Checking a long push calls `PushAhead`, so the push message is actually sent while the event
    // is answered.
    if (IsFrom(event, &IsEvent_PushLong) && PushAhead(self) == 0) {
        Refuse(event);
        return true;
    }
    return false;
}

Param AnswerPlayerState(Handle self, const PlayerStateCalls& calls, void (*heldLost)(Handle self)) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // A hero whose run has ended (or is not known) only answers.
    const bool live = s_pPlayerWork != nullptr && s_pGameRun != nullptr;
    if (type == TASKMSG_CREATE) {
        if (live && calls.enter != nullptr) calls.enter(self);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        if (live && calls.leave != nullptr) calls.leave(self);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        if (live && calls.frame != nullptr) calls.frame(self);
        return 0;
    }
    if (type == MsgStateEvent.GetId()) {
        StateEvent& event = *MsgStateEvent.FromParam(message);
        // The unbuilt-row refusal happens even when the hero is not live.
        if (!RefuseUnbuiltRow(event) && live && calls.event != nullptr) calls.event(event, self);
        return 0;
    }
    // Spell messages are accepted and ignored.
    if (type == MsgSpell.GetId()) return 0;
    if (type == MsgHeldLost.GetId()) {
        if (live && heldLost != nullptr) heldLost(self);
        return 0;
    }
    // Commands reach the state even when it is not live. A state without `command` falls through
    // to the assertion.
    if ((type == TASKMSG_NUMBER || type == TASKMSG_NUMBER2) && calls.command != nullptr) {
        calls.command(static_cast<int>(type), static_cast<int>(message.GetParam1()), self);
        return 0;
    }
    // Any unhandled message is answered with -1.
    VM_ASSERT(!"Invalid State");
    return -1;
}

void RippleStep(const PlayerWork& work) {
    // Example: a counter of 11 at surface depth or deeper spreads a ring and resets the counter,
    // so the next ring comes after 11 more frames.
    if (s_pGameRun->GetWaterDepthClass(work.vPos.y) < WATER_SURFACE || s_nStateCounter <= RIPPLE_FRAMES) return;
    s_nStateCounter = 0;
    CreateFlatRingEffect(work.vPos.x, work.vPos.y, work.vPos.z, RIPPLE_RING_SIZE, RIPPLE_RING_FRAMES, 0);
}

void AdvanceLoopingPhase(float step) {
    s_fMotionPhase += step;
    // The phase wraps to 0 instead of subtracting 1: 0.95 + 0.1 becomes 0, not 0.05, while exactly
    // 1.0 is kept for one frame.
    if (s_fMotionPhase > 1.0f) s_fMotionPhase = 0.0f;
}

bool IsMask3Worn() { return s_pGameData != nullptr && s_pGameData->status.mask.equip == 3; }

void FaceSavedDirectionTurned(float angle) {
    // Only the x and z of the saved direction are turned; the result's y is 0.
    const Vector3 before = s_cMoveProcResult.vWork1;
    const Vector2 turned = RotateXZ({before.x, before.z}, angle);
    s_pPlayerWork->vDir = {turned.x, 0.0f, turned.y};
}

void WalkAlongFacingStep(float speed, int motion) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    record.LoadFromPcb(work, *s_pGameRun);
    record.fSpeed = speed;
    MoveWalking(record, *s_pGameRun);
    // The walked position is snapped to the ground height found under it before the record is
    // stored.
    GetGroundHeight(record.vPos.x, record.vPos.y, record.vPos.z, s_pGameRun->GetSpaceSystem());
    record.vPos.y = GetLastGroundData().fHeight;
    record.StoreToPcb(work, *s_pGameRun, 1);
    PosePlayer(work, s_fMotionPhase, motion);
    PlacePlayerModel(work);
    FootstepEffects(work, record, *s_pGameRun, s_nStateCounter, 0);
    EquipReadyTimers::Tick(2);
}

bool DamageStep(int ignoreFloor) {
    PlayerWork& work = *s_pPlayerWork;
    if (DamageTest(work, s_cMoveProcResult, ignoreFloor) == 0) return false;
    // Any hit returns true; only the `ApplyDamage` answer 2 also raises the big-damage bit.
    if (ApplyDamage(work, s_cMoveProcResult, s_pGameData, s_pGameDataField, *s_pGameRun) == 2)
        RaiseEvent(EVENT_BIGDAMAGE);
    return true;
}

void DamageStepIgnoringResult(int ignoreFloor) {
    PlayerWork& work = *s_pPlayerWork;
    if (DamageTest(work, s_cMoveProcResult, ignoreFloor) != 0)
        ApplyDamage(work, s_cMoveProcResult, s_pGameData, s_pGameDataField, *s_pGameRun);
}

bool RaiseLiftEvent(int result) {
    // 1 raises the light lift bit and 2 the heavy one; any other result raises nothing.
    if (result != 1 && result != 2) return false;
    RaiseEvent(result == 1 ? EVENT_LIFT : EVENT_LIFTHEAVY);
    return true;
}

bool IsReleaseEvent(const StateEvent& event) {
    return IsFrom(event, &IsEvent_LifeOut) || IsFrom(event, &IsEvent_Damage) || IsFrom(event, &IsEvent_BigDamage) ||
           IsFrom(event, &IsEvent_DeepWater);
}

void RaiseEndBit(Handle) { RaiseEvent(EVENT_END); }
void RaiseLiftBit(Handle) { RaiseEvent(EVENT_LIFT); }

void StartTalkEvent(const char* label) {
    ScriptTalk::Cancel(s_hTalkScript);  // one whose talk state never came (another event won)
    s_hTalkScript = StartScriptTalk(label, s_pGameRun, 0);
    RaiseEvent(EVENT_TALK);
}

void ItemUseStep(Handle self, bool liftOnly) {
    const int result = UseItem(*s_pPlayerWork, s_cDirections, s_pGameRun, s_pItemUse, s_pGameDataField, s_pGameData, self);
    // After a lift, or in lift-only mode, the magic and drink results are not checked.
    if (RaiseLiftEvent(result) || liftOnly) return;
    if (result == 3) RaiseEvent(EVENT_MAGIC);
    if (result == 4) RaiseEvent(EVENT_DRINK);
}
