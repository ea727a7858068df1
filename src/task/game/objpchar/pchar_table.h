// The hero's action-state table: the rows, each a state process and its transitions, with the
// predicates (pchar_events.h) they test. The state system's watcher tests the current row's
// transitions in order each frame and offers the first true one to the state.
#pragma once

#include "system/state/statesystem.h"
#include "task/game/objpchar/pchar_events.h"
#include "typesafeprocess/p_system/param.h"

// The state processes of the rows that have one.
Param PlayerStateWait(Handle self);
Param PlayerStateWalk(Handle self);
Param PlayerStateRun(Handle self);
Param PlayerStateLockOn(Handle self);
Param PlayerStateBump(Handle self);
Param PlayerStateCameraView(Handle self);
Param PlayerStateTalk(Handle self);
Param PlayerStateWalkIn(Handle self);
Param PlayerStateRestStart(Handle self);
// The sword attack (its row's parameter aims and steers the cuts) and the shield defence; the
// standing defence lowers its shield in a phase of its own.
Param PlayerStateAttack(Handle self);
Param PlayerStateDefend(Handle self);
Param PlayerStateDefendLower(Handle self);
Param PlayerStateDefendWalk(Handle self);
Param PlayerStateDefendLockOn(Handle self);
Param PlayerStateTumble(Handle self);
Param PlayerStateBigDamage(Handle self);
Param PlayerStateDeath(Handle self);
Param PlayerStateDeathStill(Handle self);
Param PlayerStatePowerUp(Handle self);
Param PlayerStateDrink(Handle self);
Param PlayerStatePush(Handle self);
Param PlayerStateRest(Handle self);
// In the air, climbing, on a ladder and sliding down a slope.
Param PlayerStateJump(Handle self);
Param PlayerStateFall(Handle self);
Param PlayerStateClimbOnto(Handle self);
Param PlayerStateLedgeHang(Handle self);
Param PlayerStateLedgeClimb(Handle self);
Param PlayerStateLadder(Handle self);
Param PlayerStateSlipDown(Handle self);
// In the water and at its edge (the swim rows' processes switch among phases of their own).
Param PlayerStateSwimEnter(Handle self);
Param PlayerStateSwimWait(Handle self);
Param PlayerStateSwim(Handle self);
Param PlayerStateWaterEntry(Handle self);
Param PlayerStateWaterExit(Handle self);
// Lifting, carrying, putting down and throwing (the heavy lift and the carry switch among phases
// of their own).
Param PlayerStateLift(Handle self);
Param PlayerStateLiftHeavy(Handle self);
Param PlayerStateThrow(Handle self);
Param PlayerStatePutDown(Handle self);
Param PlayerStateCarry(Handle self);
Param PlayerStateCarryLockOn(Handle self);
Param PlayerStateCarryJump(Handle self);
// The acrobatics.
Param PlayerStateFrontFlip(Handle self);
Param PlayerStateBackFlip(Handle self);
Param PlayerStateSideFlip(Handle self);

// The rows.
extern const StateDesc DescWait;
extern const StateDesc DescDeath;
extern const StateDesc DescTumble;
extern const StateDesc DescPush;
extern const StateDesc DescLedgeClimb;
extern const StateDesc DescLedgeHang;
extern const StateDesc DescSwim;
extern const StateDesc DescWaterEntry;
extern const StateDesc DescWaterExit;
extern const StateDesc DescJump1;
extern const StateDesc DescSlipDown;
extern const StateDesc DescTumbleLockOn;
extern const StateDesc DescBumpLockOn;
extern const StateDesc DescFall;
extern const StateDesc DescJump6;
extern const StateDesc DescFrontFlip2;
extern const StateDesc DescBackFlip2;
extern const StateDesc DescSideFlipLeft;
extern const StateDesc DescSideFlipRight;
extern const StateDesc DescAttackLockOn;
extern const StateDesc DescDefendLockOn;
extern const StateDesc DescThrow;
extern const StateDesc DescPutDown;
extern const StateDesc DescCarryJump2;
extern const StateDesc DescCarryJump1;
extern const StateDesc DescCarry;
extern const StateDesc DescThrowLockOn;
extern const StateDesc DescPutDownLockOn;
extern const StateDesc DescCarryLockOn;
extern const StateDesc DescLiftLockOn;
extern const StateDesc DescLiftHeavy;
extern const StateDesc DescTalk;
extern const StateDesc DescLockOn;
extern const StateDesc DescJump2;
extern const StateDesc DescClimbOnto;
extern const StateDesc DescDefendWalk;
extern const StateDesc DescDefend;
extern const StateDesc DescJump4;
extern const StateDesc DescFrontFlip1;
extern const StateDesc DescRun;
extern const StateDesc DescJump3;
extern const StateDesc DescLadder;
extern const StateDesc DescSwimWait;
extern const StateDesc DescTalkSwim;
extern const StateDesc DescSwimEnter;
extern const StateDesc DescJump5;
extern const StateDesc DescLift;
extern const StateDesc DescBump;
extern const StateDesc DescWalk;
extern const StateDesc DescDeathStill;
extern const StateDesc DescBigDamage;
extern const StateDesc DescAttack;
extern const StateDesc DescBackFlip1;
extern const StateDesc DescLook;
extern const StateDesc DescTelescope;
extern const StateDesc DescRest;
extern const StateDesc DescDrink;
extern const StateDesc DescPowerUp;
extern const StateDesc DescWalkIn1;
extern const StateDesc DescWalkIn2;
extern const StateDesc DescRestStart;

// Every row, in the order of the table.
constexpr int PLAYER_STATE_ROW_NUM = 61;
extern const StateDesc* const kPlayerStateRows[PLAYER_STATE_ROW_NUM];
