/*
 * Predicates the hero's state rows test, each giving exactly 1 or 0. They read three sources: the
 * event bits states raise through `RaiseEvent` into the state system's flags, the control system's
 * pressed and held words, and the movement record `s_cMoveProcResult` with its look-ahead probe
 * `chk`. Some predicates also write shared state when they fire: `IsEvent_SuddenSlope` stores the
 * slip direction that `GetSlipDirection` returns, and `IsEvent_LedgeGrab` and `IsEvent_AboveLedge`
 * fill `s_cClimbArc` for the climb code. Combined predicates join 0/1 results with `&` and `^`.
 */
#include "task/game/objpchar/pchar_events.h"

#include "orvcore.h"
#include "task/game/game_run.h"
#include "task/game/lockon_target.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/task_scripttalk.h"
#include "task/game/task_useitem.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Written only when `IsEvent_SuddenSlope` returns 1; between firings it keeps the last direction
// stored.
Vector3 s_vSlipDirection;

std::uint32_t Pressed() { return GetSystemCore().controlSystem.pressed; }
std::uint32_t Held() { return GetSystemCore().controlSystem.held; }
// Turns the masked flags into 0 or 1 so that results can be joined with `&` and `^`.
int Bit(std::int32_t mask) { return (s_cStateSystem.GetEventFlags() & mask) != 0 ? 1 : 0; }
// Makes `&` between two tests work: `Pressed() & PCTL_RUN` gives 0x20 and `Held() & PCTL_UP` gives
// 0x1, and 0x20 & 0x1 is 0, but `Is` turns both into 1.
int Is(std::uint32_t word) { return word != 0 ? 1 : 0; }
const MoveProcResult& Chk() { return s_cMoveProcResult.chk; }

}  // namespace

void RaiseEvent(std::int32_t bits) { s_cStateSystem.SetEventFlags(bits); }
const Vector3& GetSlipDirection() { return s_vSlipDirection; }

int IsEvent_End() { return Bit(EVENT_END); }
int IsEvent_Lift() { return Bit(EVENT_LIFT); }
int IsEvent_LiftHeavy() { return Bit(EVENT_LIFTHEAVY); }
int IsEvent_Talk() { return Bit(EVENT_TALK); }
int IsEvent_Bump() { return Bit(EVENT_BUMP); }
int IsEvent_Damage() { return Bit(EVENT_DAMAGE); }
int IsEvent_Magic() { return Bit(EVENT_MAGIC); }
int IsEvent_Drink() { return Bit(EVENT_DRINK); }
int IsEvent_Idle() { return Bit(EVENT_IDLE); }
int IsEvent_BigDamage() { return Bit(EVENT_BIGDAMAGE); }
// Without game data the life cannot be read, so the answer is 0.
int IsEvent_LifeOut() { return s_pGameData != nullptr && s_pGameData->status.life == 0 ? 1 : 0; }
int IsEvent_Attack() { return Is(Pressed() & PCTL_ATTACK); }
int IsEvent_RunPressed() { return Is(Pressed() & PCTL_RUN); }
int IsEvent_RunHeld() { return Is(Held() & PCTL_RUN); }
// `~Held() & PCTL_RUN` is non-zero on every frame the run bit is not held, not only on the frame
// it is let go.
int IsEvent_RunReleased() { return Is(~Held() & PCTL_RUN); }
// The run must be pressed this frame while the direction is held; holding run alone is not enough.
int IsEvent_RunUp() { return Is(Pressed() & PCTL_RUN) & Is(Held() & PCTL_UP); }
int IsEvent_RunDown() { return Is(Pressed() & PCTL_RUN) & Is(Held() & PCTL_DOWN); }
int IsEvent_RunLeft() { return Is(Pressed() & PCTL_RUN) & Is(Held() & PCTL_LEFT); }
int IsEvent_RunRight() { return Is(Pressed() & PCTL_RUN) & Is(Held() & PCTL_RIGHT); }
int IsEvent_RunHeldView() { return Is(Pressed() & PCTL_VIEW) & Is(Held() & PCTL_RUN); }
int IsEvent_View() { return Is(Pressed() & PCTL_VIEW); }
int IsEvent_DefendHeld() { return Is(Held() & PCTL_DEFEND); }
int IsEvent_DefendReleased() { return Is(~Held() & PCTL_DEFEND); }
int IsEvent_UpHeld() { return Is(Held() & PCTL_UP); }
int IsEvent_PutDown() { return Is(Pressed() & PCTL_PUTDOWN); }
int IsEvent_Move() { return Is(Held() & PCTL_DIRECTIONS); }
// The complement of `IsEvent_Move` over the four direction bits.
int IsEvent_Stand() { return (Held() & PCTL_DIRECTIONS) == 0 ? 1 : 0; }
int IsEvent_LockOn() { return LiveLockOnTarget().IsNull() ? 0 : 1; }
// Reads the item-use record's `previous` word; without a record the answer is 0.
int IsEvent_Telescope() { return s_pItemUse != nullptr ? Is(s_pItemUse->previous & ITEM_TELESCOPE_BIT) : 0; }
int IsEvent_DeepWater() { return s_cMoveProcResult.nDepthClass == WATER_DEEP ? 1 : 0; }
// Unlike `IsEvent_DeepWater`, this tests the probe's depth class ahead, not the class at the
// hero's position.
int IsEvent_DeepWaterAhead() { return Chk().nDepthClass == WATER_DEEP ? 1 : 0; }
int IsEvent_SwimAhead() {
    const MoveProcResult& c = Chk();
    // Needs the probe point on the field, a step class below 2 and a depth class above 2.
    return IsOnField(c.vProbe.x, c.vProbe.z) && c.nStepClass < 2 && c.nDepthClass > 2 ? 1 : 0;
}
// Fires only for step class exactly 2; `IsEvent_HopOrDrop` also accepts negative classes.
int IsEvent_HopUp() { return !IsSlopeGround(Chk().cFDat_) && Chk().nStepClass == 2 ? 1 : 0; }
int IsEvent_HopOrDrop() {
    const MoveProcResult& c = Chk();
    return !IsSlopeGround(c.cFDat_) && (c.nStepClass == 2 || c.nStepClass < 0) ? 1 : 0;
}
// A class of -3 makes both this and `IsEvent_HopOrDrop` (class < 0) true, so the rows' order
// decides which one wins.
int IsEvent_Jump2() { return Chk().nStepClass < -2 ? 1 : 0; }
int IsEvent_Climb() {
    const MoveProcResult& c = Chk();
    // The hero must not have moved this frame, and the level ground ahead must be of step class 3
    // or 4.
    return s_cMoveProcResult.bMoved == 0 && !IsSlopeGround(c.cFDat_) && (c.nStepClass == 3 || c.nStepClass == 4) ? 1 : 0;
}
// These combinations test a held run, not a run pressed this frame.
int IsEvent_RunHopOrDrop() { return IsEvent_RunHeld() & IsEvent_HopOrDrop(); }
int IsEvent_RunJump2() { return IsEvent_RunHeld() & IsEvent_Jump2(); }
int IsEvent_PushLong() { return s_nPushFrames > PUSH_LONG_FRAMES ? 1 : 0; }
int IsEvent_SuddenSlope() {
    const MoveRecord& r = s_cMoveProcResult;
    // Fires only when the probe failed and the ground under the hero is a slope. The slip
    // direction is stored as a side effect.
    if (r.chk.bOk != 0 || !IsSlopeGround(r.cGround)) return 0;
    // The slope direction at the hero's x and z in the height field of his sector's slot. Without
    // a sector or game run it is the zero vector, and the event still fires.
    s_vSlipDirection = r.pSector != nullptr && s_pGameRun != nullptr
                           ? s_pGameRun->GetSlopeDirection(r.pSector->nHeightFieldSlot, r.vPos.x, r.vPos.z)
                           : Vector3{};
    return 1;
}
int IsEvent_DescentSuddenSlope() {
    const MoveRecord& r = s_cMoveProcResult;
    // The probe failed on sloped ground ahead that lies lower than the ground under the hero (a
    // negative height difference).
    return r.chk.bOk == 0 && IsSlopeGround(r.chk.cFDat_) && r.chk.cFDat_.fHeight - r.cGround.fHeight < 0.0f ? 1 : 0;
}
int IsEvent_RunDescentSuddenSlope() { return IsEvent_RunHeld() & IsEvent_DescentSuddenSlope(); }
int IsEvent_SlopeEnd() { return Chk().nStepClass <= 2 && !IsSlopeGround(Chk().cFDat_) ? 1 : 0; }
int IsEvent_Never() { return 0; }
int IsEvent_Ladder() {
    const Space* space = s_pPlayerWork != nullptr ? s_pPlayerWork->pSector : nullptr;
    // Tests the lowest bit of the flags of the hero's current sector; without player work or a
    // sector the answer is 0.
    return space != nullptr && (space->dwFlags & 1u) != 0 ? 1 : 0;
}
// XOR with 1 flips the answer, which works only because `IsEvent_Ladder` returns exactly 0 or 1.
int IsEvent_LadderEnd() { return IsEvent_Ladder() ^ 1; }
// The way ahead is blocked by level ground 0.7 or more above the probe but within his reach: the
// ledge is kept for the hang and the pull-up.
int IsEvent_LedgeGrab() {
    const MoveProcResult& c = Chk();
    if (c.bOk != 0 || IsSlopeGround(c.cFDat_) || c.nStepClass < 3) return 0;
    // Example: probe y 1.0 and reach 1.5 give 2.5, so a ledge at 2.2 is grabbed and one at 2.6 is
    // not.
    if (!(c.vProbe.y + GetPlayerSize().fReach > c.cFDat_.fHeight)) return 0;
    // The stored ledge point is what `IsEvent_AboveLedge` later compares against, so this
    // predicate must fire first.
    s_cClimbArc.vLedge = {c.vProbe.x, c.cFDat_.fHeight, c.vProbe.z};
    return 1;
}
int IsEvent_AboveLedge() {
    // Compares the hero's current height plus reach with the ledge height stored by
    // `IsEvent_LedgeGrab`. `bAboveLedge` is set here but never cleared here.
    if (!(s_cMoveProcResult.vPos.y + GetPlayerSize().fReach > s_cClimbArc.vLedge.y)) return 0;
    s_cClimbArc.bAboveLedge = 1;
    return 1;
}
// `s_bLadderTop` is only read here; it is set elsewhere.
int IsEvent_LadderTop() { return s_bLadderTop != 0 ? 1 : 0; }
// (The swim states' shore and bank tests live with them.)
int IsEvent_TalkDone() { return ScriptTalk::IsScriptDone(s_hTalkScript) ? 1 : 0; }
