// The control block (`CCB`): a fixed slot of a pool's control-block pool whose work area holds
// one task's work record (a `CcbClass` object).
#pragma once

#include <cstddef>
#include <cstdint>

// Work-area sizes: 128 bytes in P0, P2, PF and the system pool, 200 in P1, 384 in PG (the spark
// burst's 36 line pointers and its fields need 368 with the holder on 64-bit).
constexpr std::size_t CCB_WORK_SIZE = 128;
constexpr std::size_t CCB_WORK_SIZE_P1 = 200;
constexpr std::size_t CCB_WORK_SIZE_PG = 384;

template <std::size_t WORK_SIZE>
struct CCB {
    CCB* next;               // the next free block while this one is free
    std::intptr_t reserved;  // set to 0 when the pool is formatted; not used by the pool
    alignas(16) std::byte work[WORK_SIZE];
};

static_assert(sizeof(CCB<CCB_WORK_SIZE>::work) == 128, "work area of P0, P2, PF and the system pool");
static_assert(sizeof(CCB<CCB_WORK_SIZE_P1>::work) == 200, "work area of P1");
static_assert(sizeof(CCB<CCB_WORK_SIZE_PG>::work) == 384, "work area of PG");
