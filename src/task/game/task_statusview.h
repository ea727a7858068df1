// The in-game status display: hearts, the gold counter, two gauges, the three selected-item slots
// with their icons and bomb count, and the condition icon, over the game screen. The game task
// creates it when its screen starts and destroys it when the screen ends. It reads no input; it
// follows the game record through the spells it hears under its spell field "STSVIEW" of the
// system object's spell system, and is hidden and shown with `MsgSetVisible` to the field's owner.
#pragma once

#include "task/game/sub_statusview.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr const char* STATUSVIEW_FIELD_NAME = "STSVIEW";

// What the display shows while it exists.
struct StatusView {
    HeartRow hearts;
    GaugeView gaugeA{GaugeKind::A};
    GaugeView gaugeB{GaugeKind::B};
    Sprite2D* itemIcons[SELECT_ITEM_NUM] = {};
    Sprite2D* itemFrames[SELECT_ITEM_NUM] = {};
    CounterView counter;
    ConditionIcon condition;
};

// The game record from "GAMEDATA" (which must exist); the STSVIEW task in P1 at priority 4, which
// builds and shows everything; the three item-slot widgets; the spell field "STSVIEW" owned by the
// task with its receivers (the task: 64, 71, 70, 69, 68, 101, 73; the condition icon: 80; each
// slot: 64 and 72), linked under the root.
void CreateStatusView();
// The field removed, the task ended (its widgets released with it), the slot widgets released.
void DestroyStatusView();

// The STSVIEW task's process: 1 builds, shows and refreshes; 2 releases; 3 beats the hearts and
// blinks the counter; `MsgSetVisible` shows (non-zero) or hides; `MsgSpell` refreshes what the
// spell names; anything else is reported "Invalid State" and answered -1.
Param StatusViewTaskProc(Handle self);

// What tests read: the display, its task (null while none) and the three slot widgets.
const StatusView& GetStatusView();
Handle GetStatusViewTask();
const ItemSlotView& GetItemSlotView(int no);
