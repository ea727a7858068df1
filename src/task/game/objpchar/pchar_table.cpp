/*
 * Defines the hero's state table: each row couples a state process and its parameter with a list
 * of transitions, each a predicate and the row it leads to, and kPlayerStateRows gathers the rows'
 * addresses into one array. The predicates read three sources: the state system's event flags,
 * which state processes set through RaiseEvent; the controller's pressed and held words; and the
 * last move result in s_cMoveProcResult, whose chk part is the probe ahead. Most predicates only
 * read, but IsEvent_SuddenSlope stores the slip direction that GetSlipDirection returns,
 * IsEvent_LedgeGrab stores the ledge in s_cClimbArc, and IsEvent_AboveLedge marks it as reached.
 * Every predicate defined here answers 1 or 0.
 */
#include "task/game/objpchar/pchar_table.h"

#include <iterator>

#include "orvcore.h"
#include "task/game/game_run.h"
#include "task/game/lockon_target.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/sub_camera.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/task_scripttalk.h"
#include "task/game/task_useitem.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Written only by IsEvent_SuddenSlope and read through GetSlipDirection; it keeps the last slope's
// direction until the next sudden slope overwrites it.
Vector3 s_vSlipDirection;

// Pressed serves the one-shot tests (attack, run press, view, put-down), Held the tests that last
// while a button stays down; both are read from the system core's control state on each call.
std::uint32_t Pressed() { return GetSystemCore().controlSystem.pressed; }
std::uint32_t Held() { return GetSystemCore().controlSystem.held; }
// Bit and Is fold any nonzero mask result to exactly 1, so two tests can be combined with & as in
// IsEvent_RunUp; raw bits such as 0x10 & 0x01 would give 0 even with both set.
int Bit(std::int32_t mask) { return (s_cStateSystem.GetEventFlags() & mask) != 0 ? 1 : 0; }
int Is(std::uint32_t word) { return word != 0 ? 1 : 0; }
// The probe that the last move step ran along the move direction (ProbeAlong fills record.chk),
// kept apart from the record's own position and ground.
const MoveProcResult& Chk() { return s_cMoveProcResult.chk; }

}  // namespace

// State processes raise their events through this; the flag tests below read the same flags back
// through Bit.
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
// Reads the life counter rather than an event flag, so it holds on every frame that life stays 0;
// with no game data it answers 0.
int IsEvent_LifeOut() { return s_pGameData != nullptr && s_pGameData->status.life == 0 ? 1 : 0; }
int IsEvent_Attack() { return Is(Pressed() & PCTL_ATTACK); }
int IsEvent_RunPressed() { return Is(Pressed() & PCTL_RUN); }
int IsEvent_RunHeld() { return Is(Held() & PCTL_RUN); }
// True whenever run is not held, not only on the frame it is let go: with held = 0 the complement
// has the run bit set and the test answers 1.
int IsEvent_RunReleased() { return Is(~Held() & PCTL_RUN); }
// Run pressed this frame together with a direction held; each side is 0 or 1, so & gives 1 only
// when both hold.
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
// The exact complement of IsEvent_Move: 1 when no direction bit is held.
int IsEvent_Stand() { return (Held() & PCTL_DIRECTIONS) == 0 ? 1 : 0; }
int IsEvent_LockOn() { return LiveLockOnTarget().IsNull() ? 0 : 1; }
// Tests the telescope bit of the item-use task's previous word; with no item-use task it answers
// 0.
int IsEvent_Telescope() { return s_pItemUse != nullptr ? Is(s_pItemUse->previous & ITEM_TELESCOPE_BIT) : 0; }
// Depth class at the move record's own position; IsEvent_DeepWaterAhead asks the same of the probe
// result, which is how DescWalk and DescDefendWalk reach DescWaterEntry before the hero is in.
int IsEvent_DeepWater() { return s_cMoveProcResult.nDepthClass == WATER_DEEP ? 1 : 0; }
int IsEvent_DeepWaterAhead() { return Chk().nDepthClass == WATER_DEEP ? 1 : 0; }
// Needs all three: the probe point inside the field, a step class under 2 and a depth class above
// 2; class 1 over depth 3 passes, class 2 over the same depth does not.
int IsEvent_SwimAhead() {
    const MoveProcResult& c = Chk();
    return IsOnField(c.vProbe.x, c.vProbe.z) && c.nStepClass < 2 && c.nDepthClass > 2 ? 1 : 0;
}
int IsEvent_HopUp() { return !IsSlopeGround(Chk().cFDat_) && Chk().nStepClass == 2 ? 1 : 0; }
// Step class 2 or any negative class on ground that is not a slope; a class of -1 counts here,
// while IsEvent_HopUp takes only class 2.
int IsEvent_HopOrDrop() {
    const MoveProcResult& c = Chk();
    return !IsSlopeGround(c.cFDat_) && (c.nStepClass == 2 || c.nStepClass < 0) ? 1 : 0;
}
// Classes -3 and lower also satisfy IsEvent_HopOrDrop on level ground, so row order picks the
// target: DescWalk tests HopOrDrop first, so class -3 on level ground leads to DescJump1, and this
// entry wins there only when the probe ground is a slope, which HopOrDrop rejects and this test
// does not check.
int IsEvent_Jump2() { return Chk().nStepClass < -2 ? 1 : 0; }
// Only when the last step did not move the hero (bMoved 0) and the probe met level ground of class
// 3 or 4; class 5 or more does not count.
int IsEvent_Climb() {
    const MoveProcResult& c = Chk();
    return s_cMoveProcResult.bMoved == 0 && !IsSlopeGround(c.cFDat_) && (c.nStepClass == 3 || c.nStepClass == 4) ? 1 : 0;
}
int IsEvent_RunHopOrDrop() { return IsEvent_RunHeld() & IsEvent_HopOrDrop(); }
int IsEvent_RunJump2() { return IsEvent_RunHeld() & IsEvent_Jump2(); }
// Strictly more than PUSH_LONG_FRAMES frames of pushing, so reaching the limit itself is not
// enough.
int IsEvent_PushLong() { return s_nPushFrames > PUSH_LONG_FRAMES ? 1 : 0; }
// Fires when the probe failed and the ground under the hero (cGround, not the probe's ground) is a
// slope. The slip direction is stored as a side effect before answering 1, so it is refreshed only
// in rows that reach this entry; with no sector or no game run the direction becomes the zero
// vector and the test still answers 1.
int IsEvent_SuddenSlope() {
    const MoveRecord& r = s_cMoveProcResult;
    if (r.chk.bOk != 0 || !IsSlopeGround(r.cGround)) return 0;
    s_vSlipDirection = r.pSector != nullptr && s_pGameRun != nullptr
                           ? s_pGameRun->GetSlopeDirection(r.pSector->nHeightFieldSlot, r.vPos.x, r.vPos.z)
                           : Vector3{};
    return 1;
}
// A failed probe onto sloped ground lower than the ground underfoot: with cGround.fHeight 2.0 and
// the probe ground at 1.5 the difference is -0.5 and the test answers 1; equal heights give 0.
int IsEvent_DescentSuddenSlope() {
    const MoveRecord& r = s_cMoveProcResult;
    return r.chk.bOk == 0 && IsSlopeGround(r.chk.cFDat_) && r.chk.cFDat_.fHeight - r.cGround.fHeight < 0.0f ? 1 : 0;
}
int IsEvent_RunDescentSuddenSlope() { return IsEvent_RunHeld() & IsEvent_DescentSuddenSlope(); }
// Ends a slip once the probe ahead meets ground of class 2 or less that is not a slope;
// DescSlipDown tests it after SwimAhead and Jump2, so water and deep drops come first.
int IsEvent_SlopeEnd() { return Chk().nStepClass <= 2 && !IsSlopeGround(Chk().cFDat_) ? 1 : 0; }
int IsEvent_Never() { return 0; }
// Bit 0 of the flags of the sector the hero stands in marks ladder space; with no player work or
// no sector the answer is 0.
int IsEvent_Ladder() {
    const Space* space = s_pPlayerWork != nullptr ? s_pPlayerWork->pSector : nullptr;
    return space != nullptr && (space->dwFlags & 1u) != 0 ? 1 : 0;
}
// ^ 1 turns the 0 or 1 of IsEvent_Ladder into its opposite, which holds because that test returns
// nothing else.
int IsEvent_LadderEnd() { return IsEvent_Ladder() ^ 1; }
// The way ahead is blocked by level ground 0.7 or more above the probe but within his reach: the
// ledge is kept for the hang and the pull-up.
int IsEvent_LedgeGrab() {
    const MoveProcResult& c = Chk();
    // Only a failed probe onto level ground of class 3 or more qualifies; class 2 and below are
    // left to the hop tests.
    if (c.bOk != 0 || IsSlopeGround(c.cFDat_) || c.nStepClass < 3) return 0;
    // Reach test: with the probe at y 1.0 and fReach 1.5, a ledge at 2.3 is grabbed (2.5 > 2.3)
    // and one at 2.6 is not; equal values fail because the comparison is strict.
    if (!(c.vProbe.y + GetPlayerSize().fReach > c.cFDat_.fHeight)) return 0;
    s_cClimbArc.vLedge = {c.vProbe.x, c.cFDat_.fHeight, c.vProbe.z};
    return 1;
}
// Compares the hero's current height plus reach with the ledge point last stored in s_cClimbArc
// (IsEvent_LedgeGrab writes it); on success it also sets bAboveLedge before answering 1.
int IsEvent_AboveLedge() {
    if (!(s_cMoveProcResult.vPos.y + GetPlayerSize().fReach > s_cClimbArc.vLedge.y)) return 0;
    s_cClimbArc.bAboveLedge = 1;
    return 1;
}
int IsEvent_LadderTop() { return s_bLadderTop != 0 ? 1 : 0; }
// (The swim states' shore and bank tests live with them.)
int IsEvent_TalkDone() { return ScriptTalk::IsScriptDone(s_hTalkScript) ? 1 : 0; }

// T builds one transition; the target is wrapped in braces, so nullptr is taken as a target too,
// as in DescWait's IsEvent_Stand entry.
#define T(predicate, target) StateTransition{&predicate, {target}}
// ROW defines the transition array k<name> in an anonymous namespace and the row itself at
// namespace scope; the count comes from std::size, so adding or removing a T entry needs no count
// edited by hand.
#define ROW(name, process, parameter, ...)                                                        \
    namespace {                                                                                   \
    const StateTransition k##name[] = {__VA_ARGS__};                                              \
    }                                                                                             \
    const StateDesc name = {static_cast<std::int32_t>(std::size(k##name)), k##name, process, parameter};

// Every row, in the order of the table: its state process (null until that state is built), its
// parameter and its transitions in the order they are tested.
ROW(DescWait, &PlayerStateWait, nullptr,
    T(IsEvent_Attack, &DescAttack),
    T(IsEvent_RunHeldView, &DescBackFlip1),
    T(IsEvent_DefendHeld, &DescDefend),
    T(IsEvent_View, &DescLook),
    T(IsEvent_Telescope, &DescTelescope),
    T(IsEvent_Stand, nullptr),
    T(IsEvent_Move, &DescWalk),
    T(IsEvent_LockOn, &DescLockOn),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Idle, &DescRest),
    T(IsEvent_Drink, &DescDrink),
    T(IsEvent_Magic, &DescPowerUp),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_Bump, &DescBump),
    T(IsEvent_Talk, &DescTalk),
    T(IsEvent_LiftHeavy, &DescLiftHeavy),
    T(IsEvent_Lift, &DescLift),
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescDeath, &PlayerStateDeath, nullptr,
    T(IsEvent_End, &DescWait));
ROW(DescTumble, &PlayerStateTumble, nullptr,
    T(IsEvent_End, &DescWait),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescPush, &PlayerStatePush, nullptr,
    T(IsEvent_End, &DescWait));
ROW(DescLedgeClimb, &PlayerStateLedgeClimb, nullptr,
    T(IsEvent_End, &DescWait));
// Running out of life while hanging leads to DescJump5, not DescDeath, and run pressed or up held
// moves the hang on to the pull-up.
ROW(DescLedgeHang, &PlayerStateLedgeHang, nullptr,
    T(IsEvent_RunPressed, &DescLedgeClimb),
    T(IsEvent_UpHeld, &DescLedgeClimb),
    T(IsEvent_LifeOut, &DescJump5));
ROW(DescSwim, &PlayerStateSwim, nullptr,
    T(IsEvent_BankClimb, &DescLedgeHang),
    T(IsEvent_Shore, &DescWaterExit),
    T(IsEvent_Ladder, &DescLadder),
    T(IsEvent_Talk, &DescTalkSwim),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescWaterEntry, &PlayerStateWaterEntry, nullptr,
    T(IsEvent_End, &DescSwim));
ROW(DescWaterExit, &PlayerStateWaterExit, nullptr,
    T(IsEvent_End, &DescWait),
    T(IsEvent_DeepWater, &DescWaterEntry));
// The ledge grab is tested last, so deep water, the end of the jump and the lift event all come
// before the hero catches a ledge.
ROW(DescJump1, &PlayerStateJump, &s_cJumpBehaviour1,
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_End, &DescRun),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_LedgeGrab, &DescLedgeHang));
ROW(DescSlipDown, &PlayerStateSlipDown, nullptr,
    T(IsEvent_SwimAhead, &DescSwimEnter),
    T(IsEvent_Jump2, &DescJump1),
    T(IsEvent_SlopeEnd, &DescWait));
ROW(DescTumbleLockOn, &PlayerStateTumble, nullptr,
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescBumpLockOn, &PlayerStateBump, nullptr,
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescFall, &PlayerStateFall, nullptr,
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_End, &DescTumble));
ROW(DescJump6, &PlayerStateJump, &s_cJumpBehaviour6,
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_End, &DescLockOn));
ROW(DescFrontFlip2, &PlayerStateFrontFlip, &s_cFrontFlipBehaviour2,
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_Lift, &DescLockOn),
    T(IsEvent_End, &DescBumpLockOn),
    T(IsEvent_HopOrDrop, &DescJump6),
    T(IsEvent_Jump2, &DescJump6),
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescBackFlip2, &PlayerStateBackFlip, &s_cBackFlipBehaviour2,
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_HopOrDrop, &DescJump3),
    T(IsEvent_Jump2, &DescJump3),
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescSideFlipLeft, &PlayerStateSideFlip, &s_cSideFlipBehaviourLeft,
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_HopOrDrop, &DescJump6),
    T(IsEvent_Jump2, &DescJump6),
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescSideFlipRight, &PlayerStateSideFlip, &s_cSideFlipBehaviourRight,
    T(IsEvent_Bump, &DescBumpLockOn),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_HopOrDrop, &DescJump6),
    T(IsEvent_Jump2, &DescJump6),
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescAttackLockOn, &PlayerStateAttack, &s_cAttackBehaviour2,
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_HopOrDrop, &DescJump6),
    T(IsEvent_Jump2, &DescJump6),
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescDefendLockOn, &PlayerStateDefendLockOn, nullptr,
    T(IsEvent_End, &DescWait),
    T(IsEvent_DefendReleased, &DescLockOn),
    T(IsEvent_RunUp, &DescFrontFlip2),
    T(IsEvent_RunDown, &DescBackFlip2),
    T(IsEvent_RunLeft, &DescSideFlipLeft),
    T(IsEvent_RunRight, &DescSideFlipRight),
    T(IsEvent_Attack, &DescAttackLockOn),
    T(IsEvent_DescentSuddenSlope, &DescJump6),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Never, &DescTumbleLockOn),
    T(IsEvent_Jump2, &DescJump3),
    T(IsEvent_HopOrDrop, &DescJump3),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
// ThrowFrame raises EVENT_END when the motion phase reaches 1, which returns the hero to DescWait;
// damage entries are tested after that end.
ROW(DescThrow, &PlayerStateThrow, nullptr,
    T(IsEvent_End, &DescWait),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
// PutDownFrame raises EVENT_END right after SendPutAt, and DescWait follows; the IsEvent_Lift
// entry, tested first, also leads to DescWait.
ROW(DescPutDown, &PlayerStatePutDown, nullptr,
    T(IsEvent_Lift, &DescWait),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_End, &DescWait),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescCarryJump2, &PlayerStateCarryJump, &s_cCarryBehaviour2,
    T(IsEvent_End, &DescCarry),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_LiftHeavy, &DescJump1),
    T(IsEvent_DeepWater, &DescSwimEnter));
ROW(DescCarryJump1, &PlayerStateCarryJump, &s_cCarryBehaviour1,
    T(IsEvent_End, &DescCarry),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_LiftHeavy, &DescJump1),
    T(IsEvent_DeepWater, &DescSwimEnter));
// The run-held variants come before the plain ones, so with run held a drop ahead (class -1 on
// level ground) matches IsEvent_RunHopOrDrop and leads to DescCarryJump2; without run the same
// probe reaches DescCarryJump1.
ROW(DescCarry, &PlayerStateCarry, nullptr,
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_End, &DescBump),
    T(IsEvent_Attack, &DescThrow),
    T(IsEvent_PutDown, &DescPutDown),
    T(IsEvent_RunJump2, &DescCarryJump2),
    T(IsEvent_RunHopOrDrop, &DescCarryJump2),
    T(IsEvent_HopOrDrop, &DescCarryJump1),
    T(IsEvent_Jump2, &DescCarryJump1),
    T(IsEvent_RunDescentSuddenSlope, &DescCarryJump2),
    T(IsEvent_DescentSuddenSlope, &DescCarryJump1),
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_LockOn, &DescCarryLockOn),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
// Shares PlayerStateThrow with DescThrow but ends in DescLockOn and sends damage to
// DescTumbleLockOn; it has no deep-water or big-damage entry.
ROW(DescThrowLockOn, &PlayerStateThrow, nullptr,
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescPutDownLockOn, &PlayerStatePutDown, nullptr,
    T(IsEvent_Lift, &DescWait),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_End, &DescLockOn),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescCarryLockOn, &PlayerStateCarryLockOn, nullptr,
    T(IsEvent_End, &DescCarry),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_Attack, &DescThrowLockOn),
    T(IsEvent_PutDown, &DescPutDownLockOn),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescLiftLockOn, &PlayerStateLift, nullptr,
    T(IsEvent_Lift, &DescLockOn),
    T(IsEvent_End, &DescCarryLockOn),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescLiftHeavy, &PlayerStateLiftHeavy, nullptr,
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_End, &DescBump),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescTalk, &PlayerStateTalk, nullptr,
    T(IsEvent_TalkDone, &DescWait));
// Run pressed with a direction held is tested before attack and defend, so run plus up picks
// DescFrontFlip2 even when attack is pressed on the same frame.
ROW(DescLockOn, &PlayerStateLockOn, nullptr,
    T(IsEvent_End, &DescWait),
    T(IsEvent_RunUp, &DescFrontFlip2),
    T(IsEvent_RunDown, &DescBackFlip2),
    T(IsEvent_RunLeft, &DescSideFlipLeft),
    T(IsEvent_RunRight, &DescSideFlipRight),
    T(IsEvent_Attack, &DescAttackLockOn),
    T(IsEvent_DefendHeld, &DescDefendLockOn),
    T(IsEvent_DescentSuddenSlope, &DescJump6),
    T(IsEvent_PushLong, &DescPush),
    T(IsEvent_Lift, &DescLiftLockOn),
    T(IsEvent_LiftHeavy, &DescLiftHeavy),
    T(IsEvent_Talk, &DescTalk),
    T(IsEvent_Damage, &DescTumbleLockOn),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Never, &DescTumbleLockOn),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_Jump2, &DescJump6),
    T(IsEvent_HopOrDrop, &DescJump6),
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescJump2, &PlayerStateJump, &s_cJumpBehaviour2,
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_End, &DescRun),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_LedgeGrab, &DescLedgeHang));
ROW(DescClimbOnto, &PlayerStateClimbOnto, nullptr,
    T(IsEvent_End, &DescWait),
    T(IsEvent_AboveLedge, &DescLedgeHang));
ROW(DescDefendWalk, &PlayerStateDefendWalk, nullptr,
    T(IsEvent_Bump, &DescBump),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_LockOn, &DescLockOn),
    T(IsEvent_Attack, &DescAttack),
    T(IsEvent_DefendReleased, &DescWait),
    T(IsEvent_HopUp, &DescJump2),
    T(IsEvent_HopOrDrop, &DescJump1),
    T(IsEvent_Jump2, &DescJump2),
    T(IsEvent_Climb, &DescClimbOnto),
    T(IsEvent_DescentSuddenSlope, &DescJump1),
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_Ladder, &DescLadder),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_DeepWaterAhead, &DescWaterEntry),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescDefend, &PlayerStateDefend, nullptr,
    T(IsEvent_Move, &DescDefendWalk),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_End, &DescBump),
    T(IsEvent_LockOn, &DescLockOn),
    T(IsEvent_HopOrDrop, &DescJump3),
    T(IsEvent_Jump2, &DescJump3),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescJump4, &PlayerStateJump, &s_cJumpBehaviour4,
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_End, &DescRun),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_LedgeGrab, &DescLedgeHang));
ROW(DescFrontFlip1, &PlayerStateFrontFlip, &s_cFrontFlipBehaviour1,
    T(IsEvent_Bump, &DescBump),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_End, &DescRun),
    T(IsEvent_Lift, &DescWait),
    T(IsEvent_HopOrDrop, &DescJump4),
    T(IsEvent_Jump2, &DescJump4),
    T(IsEvent_DescentSuddenSlope, &DescJump4),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
// Letting go of run drops back to DescWalk; deep water ahead, like a drop, leads to DescJump3
// rather than DescWaterEntry.
ROW(DescRun, &PlayerStateRun, nullptr,
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_DescentSuddenSlope, &DescJump3),
    T(IsEvent_Lift, &DescWait),
    T(IsEvent_Bump, &DescBump),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_LockOn, &DescLockOn),
    T(IsEvent_Attack, &DescAttack),
    T(IsEvent_DefendHeld, &DescDefend),
    T(IsEvent_View, &DescFrontFlip1),
    T(IsEvent_RunReleased, &DescWalk),
    T(IsEvent_Jump2, &DescJump3),
    T(IsEvent_HopOrDrop, &DescJump3),
    T(IsEvent_DeepWaterAhead, &DescJump3),
    T(IsEvent_Never, &DescTumble),
    T(IsEvent_LifeOut, &DescDeath));
// Unlike the other jump rows, deep water here leads straight to DescSwim instead of DescSwimEnter.
ROW(DescJump3, &PlayerStateJump, &s_cJumpBehaviour3,
    T(IsEvent_DeepWater, &DescSwim),
    T(IsEvent_End, &DescRun),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_LedgeGrab, &DescLedgeHang));
// Leaving ladder space is tested before the top, so a frame that is both outside ladder space and
// at the top leads to DescJump3.
ROW(DescLadder, &PlayerStateLadder, nullptr,
    T(IsEvent_LadderEnd, &DescJump3),
    T(IsEvent_LadderTop, &DescWait),
    T(IsEvent_RunPressed, &DescJump3));
ROW(DescSwimWait, &PlayerStateSwimWait, nullptr,
    T(IsEvent_BankClimb, &DescLedgeHang),
    T(IsEvent_Shore, &DescWaterExit),
    T(IsEvent_Ladder, &DescLadder),
    T(IsEvent_Talk, &DescTalkSwim),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescTalkSwim, &PlayerStateTalk, nullptr,
    T(IsEvent_TalkDone, &DescSwimWait));
ROW(DescSwimEnter, &PlayerStateSwimEnter, nullptr,
    T(IsEvent_BankClimb, &DescLedgeHang),
    T(IsEvent_Shore, &DescWaterExit),
    T(IsEvent_Ladder, &DescLadder),
    T(IsEvent_Talk, &DescTalkSwim),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescJump5, &PlayerStateJump, &s_cJumpBehaviour5,
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_End, &DescRun),
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_LedgeGrab, &DescLedgeHang));
ROW(DescLift, &PlayerStateLift, nullptr,
    T(IsEvent_Lift, &DescWait),
    T(IsEvent_End, &DescCarry),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescBump, &PlayerStateBump, nullptr,
    T(IsEvent_HopOrDrop, &DescJump5),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_LiftHeavy, &DescLiftHeavy),
    T(IsEvent_Lift, &DescLift),
    T(IsEvent_Attack, &DescAttack),
    T(IsEvent_DefendHeld, &DescDefend),
    T(IsEvent_End, &DescWalk),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescWalk, &PlayerStateWalk, nullptr,
    T(IsEvent_PushLong, &DescPush),
    T(IsEvent_Bump, &DescBump),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_LockOn, &DescLockOn),
    T(IsEvent_Attack, &DescAttack),
    T(IsEvent_DefendHeld, &DescDefend),
    T(IsEvent_RunHeld, &DescRun),
    T(IsEvent_End, &DescWait),
    T(IsEvent_HopUp, &DescJump2),
    T(IsEvent_HopOrDrop, &DescJump1),
    T(IsEvent_Jump2, &DescJump2),
    T(IsEvent_Climb, &DescClimbOnto),
    T(IsEvent_DeepWaterAhead, &DescWaterEntry),
    T(IsEvent_DescentSuddenSlope, &DescJump2),
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_Ladder, &DescLadder),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescDeathStill, &PlayerStateDeathStill, nullptr,
    T(IsEvent_End, &DescWait));
// IsEvent_End wins over IsEvent_Lift when both flags are up on the same frame.
ROW(DescBigDamage, &PlayerStateBigDamage, nullptr,
    T(IsEvent_End, &DescWalk),
    T(IsEvent_Lift, &DescDeathStill));
ROW(DescAttack, &PlayerStateAttack, &s_cAttackBehaviour1,
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_End, &DescWait),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescBackFlip1, &PlayerStateBackFlip, &s_cBackFlipBehaviour1,
    T(IsEvent_Lift, &DescFall),
    T(IsEvent_HopOrDrop, &DescJump3),
    T(IsEvent_Jump2, &DescJump3),
    T(IsEvent_End, &DescWait),
    T(IsEvent_DeepWater, &DescSwimEnter),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_LifeOut, &DescDeath));
// DescLook and DescTelescope share PlayerStateCameraView and differ only in the behaviour
// parameter passed with it.
ROW(DescLook, &PlayerStateCameraView, &s_cItemUseBehaviour1,
    T(IsEvent_End, &DescWait),
    T(IsEvent_Lift, &DescWait),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_LifeOut, &DescDeath),
    T(IsEvent_LockOn, &DescLockOn));
ROW(DescTelescope, &PlayerStateCameraView, &s_cItemUseBehaviour2,
    T(IsEvent_End, &DescWait),
    T(IsEvent_Lift, &DescWait),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_LifeOut, &DescDeath),
    T(IsEvent_LockOn, &DescLockOn));
ROW(DescRest, &PlayerStateRest, nullptr,
    T(IsEvent_End, &DescWait));
ROW(DescDrink, &PlayerStateDrink, nullptr,
    T(IsEvent_End, &DescWait));
ROW(DescPowerUp, &PlayerStatePowerUp, nullptr,
    T(IsEvent_End, &DescWait),
    T(IsEvent_Move, &DescWalk),
    T(IsEvent_LockOn, &DescLockOn),
    T(IsEvent_Bump, &DescBump),
    T(IsEvent_BigDamage, &DescBigDamage),
    T(IsEvent_Damage, &DescTumble),
    T(IsEvent_SuddenSlope, &DescSlipDown),
    T(IsEvent_DeepWater, nullptr),
    T(IsEvent_LifeOut, &DescDeath));
ROW(DescWalkIn1, &PlayerStateWalkIn, &s_cWalkInBehaviour1,
    T(IsEvent_End, &DescWait),
    T(IsEvent_DeepWater, &DescSwimEnter));
ROW(DescWalkIn2, &PlayerStateWalkIn, &s_cWalkInBehaviour2,
    T(IsEvent_End, &DescWait),
    T(IsEvent_DeepWater, &DescSwimEnter));
ROW(DescRestStart, &PlayerStateRestStart, nullptr,
    T(IsEvent_End, &DescWait));

// Lists the rows in the order they are defined above, starting with DescWait; an entry's position
// is its row's index here, so inserting a row in the middle moves every later index.
const StateDesc* const kPlayerStateRows[PLAYER_STATE_ROW_NUM] = {
    &DescWait, &DescDeath, &DescTumble, &DescPush, &DescLedgeClimb, &DescLedgeHang, &DescSwim, &DescWaterEntry, &DescWaterExit, &DescJump1, &DescSlipDown, &DescTumbleLockOn, &DescBumpLockOn, &DescFall, &DescJump6, &DescFrontFlip2, &DescBackFlip2, &DescSideFlipLeft, &DescSideFlipRight, &DescAttackLockOn, &DescDefendLockOn, &DescThrow, &DescPutDown, &DescCarryJump2, &DescCarryJump1, &DescCarry, &DescThrowLockOn, &DescPutDownLockOn, &DescCarryLockOn, &DescLiftLockOn, &DescLiftHeavy, &DescTalk, &DescLockOn, &DescJump2, &DescClimbOnto, &DescDefendWalk, &DescDefend, &DescJump4, &DescFrontFlip1, &DescRun, &DescJump3, &DescLadder, &DescSwimWait, &DescTalkSwim, &DescSwimEnter, &DescJump5, &DescLift, &DescBump, &DescWalk, &DescDeathStill, &DescBigDamage, &DescAttack, &DescBackFlip1, &DescLook, &DescTelescope, &DescRest, &DescDrink, &DescPowerUp, &DescWalkIn1, &DescWalkIn2, &DescRestStart,
};
