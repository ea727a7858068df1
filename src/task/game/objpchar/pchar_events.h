// The hero's state events: the event bits through which a state tells its row what happened, the
// control bits, and the predicates the rows of the state table (pchar_table.h) test.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/state/statesystem.h"
#include "typesafeprocess/p_system/param.h"

// The event bits a state raises (`RaiseEvent`); all are cleared on every switch.
constexpr std::int32_t EVENT_END = 0x1;
constexpr std::int32_t EVENT_LIFT = 0x2;        // a light object taken up; in the jump rows: falling
constexpr std::int32_t EVENT_LIFTHEAVY = 0x4;
constexpr std::int32_t EVENT_TALK = 0x8;
constexpr std::int32_t EVENT_BUMP = 0x10;
constexpr std::int32_t EVENT_DAMAGE = 0x20;
constexpr std::int32_t EVENT_MAGIC = 0x40;
constexpr std::int32_t EVENT_DRINK = 0x80;
constexpr std::int32_t EVENT_IDLE = 0x100;
constexpr std::int32_t EVENT_BIGDAMAGE = 0x200;
constexpr std::int32_t EVENT_FLIPLANDING = static_cast<std::int32_t>(0x80000000u);  // no predicate reads it

// The control bits the predicates read.
constexpr std::uint32_t PCTL_UP = 0x1, PCTL_DOWN = 0x2, PCTL_LEFT = 0x4, PCTL_RIGHT = 0x8, PCTL_ATTACK = 0x10,
                        PCTL_RUN = 0x20, PCTL_PUTDOWN = 0x40, PCTL_CAMERABACK = 0x400, PCTL_VIEW = 0x800,
                        PCTL_DEFEND = 0x2000, PCTL_DIRECTIONS = 0xF;
// Item 16's button (the telescope) in the item-use record.
constexpr std::uint32_t ITEM_TELESCOPE_BIT = 1u << 16;

void RaiseEvent(std::int32_t bits);

// The predicates.
int IsEvent_Attack();
int IsEvent_RunHeldView();
int IsEvent_DefendHeld();
int IsEvent_View();
int IsEvent_Telescope();
int IsEvent_Stand();
int IsEvent_Move();
int IsEvent_LockOn();
int IsEvent_BigDamage();
int IsEvent_Idle();
int IsEvent_Drink();
int IsEvent_Magic();
int IsEvent_Damage();
int IsEvent_Bump();
int IsEvent_Talk();
int IsEvent_LiftHeavy();
int IsEvent_Lift();
int IsEvent_SuddenSlope();
int IsEvent_DeepWater();
int IsEvent_LifeOut();
int IsEvent_End();
int IsEvent_RunPressed();
int IsEvent_UpHeld();
int IsEvent_BankClimb();
int IsEvent_Shore();
int IsEvent_Ladder();
int IsEvent_LedgeGrab();
int IsEvent_SwimAhead();
int IsEvent_Jump2();
int IsEvent_SlopeEnd();
int IsEvent_HopOrDrop();
int IsEvent_DefendReleased();
int IsEvent_RunUp();
int IsEvent_RunDown();
int IsEvent_RunLeft();
int IsEvent_RunRight();
int IsEvent_DescentSuddenSlope();
int IsEvent_Never();
int IsEvent_PutDown();
int IsEvent_RunJump2();
int IsEvent_RunHopOrDrop();
int IsEvent_RunDescentSuddenSlope();
int IsEvent_TalkDone();
int IsEvent_PushLong();
int IsEvent_AboveLedge();
int IsEvent_HopUp();
int IsEvent_Climb();
int IsEvent_DeepWaterAhead();
int IsEvent_RunReleased();
int IsEvent_LadderEnd();
int IsEvent_LadderTop();
int IsEvent_RunHeld();

// The downhill direction `IsEvent_SuddenSlope` stored when it fired.
const Vector3& GetSlipDirection();
