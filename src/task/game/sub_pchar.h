// The hero's life: `CreatePlayer` builds the hero (his records, model, equipment, state machine and
// tasks) and `ReleasePlayer` takes him apart. It sits above every part of the hero; the parts share
// only the records of objpchar/pchar_records.h.
#pragma once

#include "task/game/objpchar/pchar_records.h"

// The hero at (x, y, z) facing `angle`; flags bit 0: the short walk-in, bit 1: resting until
// told. Stops on "pPcb" when PG's memory has no block.
void CreatePlayer(float x, float y, float z, float angle, int flags);
// Takes the current hero apart and frees his block.
void ReleasePlayer();
// Forgets every module record (a test build starts up more than once; a pool reset leaves them
// stale).
void ForgetPlayer();
