// The program's four services, chained by start-up P0 -> P1 -> P2 -> PG, and the lookups by name
// on one table (`ServiceLink::FindTask`, defined here for the registration tables and the
// sub-task lists).
//
//   Handle hData = gServiceP0.FindTask("GAMEDATA", true);        // every registered task
//   Handle hPlayer = gServicePG.FindSubTask("PCHR", false);      // game objects only
#pragma once

#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/typesafeprocessservice.h"

extern PoolService<P0> gServiceP0;
extern PoolService<P1> gServiceP1;
extern PoolService<P2> gServiceP2;
extern PoolService<PG> gServicePG;

// Empties the four services' registration lists and chains them P0 -> P1 -> P2 -> PG; start-up
// then initialises the chain on P0 with gMCB.
void ChainServices();
