// What the process pools hold, read from their counters: used task control blocks, control
// blocks, sprites and memory units of each pool, and gMCB's used units. Soaks compare these
// against a baseline; the stage tests read PG's against its limits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/pools.h"

// PG's limits as the task system lays them down: 300 tasks and 256 control blocks are the pool's
// own sizes; of its sprite slots a stage may hold 256, the rest being room for effect bursts.
constexpr int PG_TASK_LIMIT = PG::GetTaskMax();
constexpr int PG_CCB_LIMIT = PG::GetCcbMax();
constexpr int PG_SPRITE_LIMIT = 256;
static_assert(PG_TASK_LIMIT == 300 && PG_CCB_LIMIT == 256 && PG::GetSpriteMax() >= PG_SPRITE_LIMIT);

struct PoolFigures {
    int tasks = 0;
    int ccbs = 0;
    int sprites = 0;
    std::uint32_t memory = 0;  // used 32-byte units

    bool operator==(const PoolFigures&) const = default;
    // Raises each count of tasks, control blocks and sprites to the other's where that is higher.
    void KeepTaskPeaks(const PoolFigures& other) {
        tasks = std::max(tasks, other.tasks);
        ccbs = std::max(ccbs, other.ccbs);
        sprites = std::max(sprites, other.sprites);
    }
    std::string Text() const {
        return "tasks " + std::to_string(tasks) + ", control blocks " + std::to_string(ccbs) + ", sprites " +
               std::to_string(sprites) + ", memory units " + std::to_string(memory);
    }
    friend void PrintTo(const PoolFigures& f, std::ostream* out) { *out << f.Text(); }
};

template <class Pool>
PoolFigures ReadPoolFigures() {
    PoolFigures f;
    f.tasks = Pool::GetTaskMax() - Pool::GetTaskFreeCount();
    f.ccbs = Pool::GetCcbMax() - Pool::GetCcbFreeCount();
    f.sprites = Pool::GetSpriteMax() - Pool::GetSpriteFreeCount();
    std::uint32_t free = 0;
    Pool::GetMemoryUsage(&f.memory, &free);
    return f;
}

// Every pool with counters (the system pool has none; PF is formatted again every frame and so
// holds only the last frame's records) and gMCB.
struct AllPoolFigures {
    PoolFigures p0, p1, p2, pg;
    std::uint32_t gMcbUnits = 0;

    bool operator==(const AllPoolFigures&) const = default;
    std::string Text() const {
        return "P0: " + p0.Text() + "\nP1: " + p1.Text() + "\nP2: " + p2.Text() + "\nPG: " + pg.Text() +
               "\ngMCB: memory units " + std::to_string(gMcbUnits) + "\n";
    }
    friend void PrintTo(const AllPoolFigures& f, std::ostream* out) { *out << "\n" << f.Text(); }
};

inline AllPoolFigures ReadAllPoolFigures() {
    AllPoolFigures f;
    f.p0 = ReadPoolFigures<P0>();
    f.p1 = ReadPoolFigures<P1>();
    f.p2 = ReadPoolFigures<P2>();
    f.pg = ReadPoolFigures<PG>();
    std::uint32_t free = 0;
    gMCB.GetUsage(&f.gMcbUnits, &free);
    return f;
}
