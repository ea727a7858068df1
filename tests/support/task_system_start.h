// The whole task system built afresh in gMCB as start-up builds it, for tests and benchmarks:
// gMCB formatted, the magic counter at its start, the table of task control blocks, the system
// pool and PF in gMCB, P0 in gMCB, P1 in P0, P2 in P1 and PG in P2; and taken down again, as the
// game's start-up finds it. And a pool's use, to compare before and after an operation.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/pools.h"

// gMCB formatted, the table of task control blocks, the system pool and PF.
inline void StartOuterPools() {
    InitGlobalMcb();
    ResetMagicCounter();
    RESTCB::DiscardInstance();
    RESTCB::Create(gMCB);
    PSys::Create(gMCB);
    PF::Create(gMCB);
}

inline void StartTaskSystem() {
    StartOuterPools();
    P0::Create(gMCB);
    P1::Create(*P0::GetMcb());
    P2::Create(*P1::GetMcb());
    PG::Create(*P2::GetMcb());
}

// What either start built, forgotten (the memory goes with gMCB's next format): no pool, no
// table, the magic counter at its start. A fixture that started the task system ends with it, or
// the next start-up finds the table still made.
inline void StopTaskSystem() {
    DiscardPools();
}

// A pool's free task blocks, free control blocks and used memory units when made.
template <class Pool>
struct PoolUse {
    int freeTcbs = Pool::GetTaskFreeCount();
    int freeCcbs = Pool::GetCcbFreeCount();
    std::uint32_t usedUnits = Used();
    static std::uint32_t Used() {
        std::uint32_t used = 0, free = 0;
        Pool::GetMemoryUsage(&used, &free);
        return used;
    }
    bool operator==(const PoolUse&) const = default;
};
