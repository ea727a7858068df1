// The whole task system built afresh in gMCB as start-up builds it, for tests and benchmarks:
// gMCB formatted, the magic counter at its start, the table of task control blocks, the system
// pool and PF in gMCB, P0 in gMCB, P1 in P0, P2 in P1 and PG in P2.
#pragma once

#include "typesafeprocess/p_system/pools.h"

inline void StartTaskSystem() {
    InitGlobalMcb();
    ResetMagicCounter();
    RESTCB::DiscardInstance();
    RESTCB::Create(gMCB);
    PSys::Create(gMCB);
    PF::Create(gMCB);
    P0::Create(gMCB);
    P1::Create(*P0::GetMcb());
    P2::Create(*P1::GetMcb());
    PG::Create(*P2::GetMcb());
}
