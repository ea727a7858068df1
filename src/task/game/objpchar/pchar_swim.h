// The swimming speeds, the catch of a bank from the water, and the swim phases that the swim rows'
// processes switch among (the rows' processes themselves are declared with the table).
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr float SWIM_SLOW_SPEED = 0.08f;
constexpr float SWIM_FAST_SPEED = 0.12f;  // run/hold held
constexpr float WATER_ENTRY_DEPTH = 0.7f;  // stepping in, the feet go this far under the level

// The ledge is the bank ahead (the last probe's point at its ground height); the hero hangs with
// his feet `fBodyHeight` below its top, where he is in x and z.
void HangAtLedge();

Param PlayerStateSwimCamera(Handle self);
Param PlayerStateSwimBump(Handle self);
Param PlayerStateSwimLook(Handle self);
Param PlayerStateSwimLockOn(Handle self);
