// The hero's equipment pieces as tasks of PG that the hero places each frame. Until the pieces
// have models of their own every creator makes a "no item" task: it takes its world matrix and
// its visibility and draws nothing, and ends on `MsgDelete`.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int EQUIP_ITEM_PRIORITY = 8;

Handle CreateSwordItem(int index);
Handle CreateNoSword();
Handle CreateShieldItem(int index);
Handle CreateNoShield();
Handle CreateMaskItem(int index);
Handle CreateNoMask();

// `MsgSetWorldMatrix`, `MsgSetVisible`: taken; `MsgDelete`: the task ends; anything else
// "Invalid State", -1.
Param NoItemTaskProc(Handle self);
