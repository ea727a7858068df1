// The six process pools: their task-control-block ranges, control blocks, sprite slots, memory
// and operations. The system pool and PF live in gMCB; P0 in gMCB, P1 in P0's memory, P2 in
// P1's and PG in P2's.
#pragma once

#include "typesafeprocess/p_system/typesafeprocess.h"

constexpr unsigned POOLOPS_P0 = POOLOP_CREATE | POOLOP_KILL | POOLOP_PROCESS | POOLOP_PRIORITY | POOLOP_RUN |
                                POOLOP_INITIALIZE | POOLOP_COUNTERS | POOLOP_DRAW;

// The system pool: the quit confirmation.
struct PoolConfigSys {
    static constexpr const char* NAME = "PSys";  // as stops name the pool
    static constexpr int TCB_FIRST = 600, TCB_NUM = 100, CCB_NUM = 3, SPRITE_NUM = 16;
    static constexpr std::size_t CCB_WORK_SIZE = ::CCB_WORK_SIZE, MEMORY_SIZE = 96;
    static constexpr unsigned OPS = POOLOP_CREATE | POOLOP_PROCESS | POOLOP_RUN | POOLOP_DRAW;
    static constexpr unsigned SPRITE_KINDS = SPRITEKIND_2D | SPRITEKIND_TEXT;
};
// Per-frame control blocks and sprites; formatted again at the start of every frame.
struct PoolConfigF {
    static constexpr const char* NAME = "PF";  // as stops name the pool
    static constexpr int TCB_FIRST = 550, TCB_NUM = 50, CCB_NUM = 256, SPRITE_NUM = 16;
    static constexpr std::size_t CCB_WORK_SIZE = ::CCB_WORK_SIZE, MEMORY_SIZE = 320000;
    static constexpr unsigned OPS = POOLOP_INITIALIZE | POOLOP_COUNTERS;
    static constexpr unsigned SPRITE_KINDS = 0;
};
// The system object, the resident services and system tasks, and P1.
struct PoolConfig0 {
    static constexpr const char* NAME = "P0";  // as stops name the pool
    static constexpr int TCB_FIRST = 0, TCB_NUM = 90, CCB_NUM = 60, SPRITE_NUM = 64;
    static constexpr std::size_t CCB_WORK_SIZE = ::CCB_WORK_SIZE, MEMORY_SIZE = 28800000;
    static constexpr unsigned OPS = POOLOPS_P0;
    static constexpr unsigned SPRITE_KINDS = SPRITEKIND_2D | SPRITEKIND_TEXT;
};
// Screens, the script system's task, the player's resources, and P2.
struct PoolConfig1 {
    static constexpr const char* NAME = "P1";  // as stops name the pool
    static constexpr int TCB_FIRST = 90, TCB_NUM = 60, CCB_NUM = 128, SPRITE_NUM = 256;
    static constexpr std::size_t CCB_WORK_SIZE = CCB_WORK_SIZE_P1, MEMORY_SIZE = 25600000;
    static constexpr unsigned OPS = POOLOPS_P0;
    static constexpr unsigned SPRITE_KINDS = SPRITEKIND_MESH | SPRITEKIND_BILLBOARD | SPRITEKIND_2D | SPRITEKIND_TEXT;
};
// The asset sets of the game run with their loader services, and PG.
struct PoolConfig2 {
    static constexpr const char* NAME = "P2";  // as stops name the pool
    static constexpr int TCB_FIRST = 150, TCB_NUM = 100, CCB_NUM = 128, SPRITE_NUM = 64;
    static constexpr std::size_t CCB_WORK_SIZE = ::CCB_WORK_SIZE, MEMORY_SIZE = 6400000;
    static constexpr unsigned OPS =
        POOLOP_CREATE | POOLOP_KILL | POOLOP_RUN | POOLOP_INITIALIZE | POOLOP_COUNTERS | POOLOP_DRAW;
    static constexpr unsigned SPRITE_KINDS = 0;  // its lists stay empty, but they are drawn
};
// Every game object of the running stage. The sprites leave room for a scene's objects beside a
// burst of some 250 effects, several of which draw with more than one sprite.
struct PoolConfigG {
    static constexpr const char* NAME = "PG";  // as stops name the pool
    static constexpr int TCB_FIRST = 250, TCB_NUM = 300, CCB_NUM = 256, SPRITE_NUM = 1024;
    static constexpr std::size_t CCB_WORK_SIZE = CCB_WORK_SIZE_PG, MEMORY_SIZE = 2560000;
    static constexpr unsigned OPS = POOLOPS_P0 | POOLOP_PROCESS_USER;
    static constexpr unsigned SPRITE_KINDS = SPRITEKIND_SCROLLMESH | SPRITEKIND_MESHPART | SPRITEKIND_MESH |
                                             SPRITEKIND_BILLBOARD | SPRITEKIND_LINE | SPRITEKIND_2D | SPRITEKIND_TEXT;
};

using PSys = TypeSafeProcess<PoolConfigSys>;
using PF = TypeSafeProcess<PoolConfigF>;
using P0 = TypeSafeProcess<PoolConfig0>;
using P1 = TypeSafeProcess<PoolConfig1>;
using P2 = TypeSafeProcess<PoolConfig2>;
using PG = TypeSafeProcess<PoolConfigG>;

// Every pool record fits the memory it is nested in (one header unit each), with the table of
// task control blocks beside the outer pools in gMCB.
constexpr std::size_t McbBlockSize(std::size_t bytes) { return (bytes + 2 * MCB_UNIT_SIZE - 1) / MCB_UNIT_SIZE * MCB_UNIT_SIZE; }
static_assert(McbBlockSize(sizeof(PG)) <= P2::MEMORY_SIZE - MCB_UNIT_SIZE, "PG fits in P2");
static_assert(McbBlockSize(sizeof(P2)) <= P1::MEMORY_SIZE - MCB_UNIT_SIZE, "P2 fits in P1");
static_assert(McbBlockSize(sizeof(P1)) <= P0::MEMORY_SIZE - MCB_UNIT_SIZE, "P1 fits in P0");
static_assert(McbBlockSize(sizeof(RESTCB)) + McbBlockSize(sizeof(PSys)) + McbBlockSize(sizeof(PF)) +
                      McbBlockSize(sizeof(P0)) <= GMCB_SIZE - MCB_UNIT_SIZE,
              "the table, the system pool, PF and P0 fit in gMCB");

// Every pool and the table of task control blocks forgotten, the magic counter at its start: the
// memory goes with gMCB's next format, and the next start-up builds them afresh.
inline void DiscardPools() {
    PG::DiscardInstance();
    P2::DiscardInstance();
    P1::DiscardInstance();
    P0::DiscardInstance();
    PF::DiscardInstance();
    PSys::DiscardInstance();
    RESTCB::DiscardInstance();
    ResetMagicCounter();
}
