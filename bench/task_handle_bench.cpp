// Handle look-ups: index arithmetic and one magic comparison, live or stale.
#include <benchmark/benchmark.h>

#include <vector>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/task.h"

namespace {

struct Table {
    TaskList pg{"PG", 250, 300};
    std::vector<Handle> live;
    std::vector<Handle> stale;

    // This resets gMCB and rebuilds RESTCB on it before the TCB range is set up. It takes 300
    // handles, then releases each even-indexed one. live keeps all 300, and stale holds the 150
    // released.
    Table() {
        InitGlobalMcb();
        RESTCB::DiscardInstance();
        RESTCB::Create(gMCB);
        pg.InitTcbRange();
        for (int i = 0; i < 300; ++i) {
            Handle h;
            pg.AllocTcb(h);
            live.push_back(h);
        }
        for (int i = 0; i < 300; i += 2) {
            pg.ReleaseTcb(live[i]);
            stale.push_back(live[i]);
        }
    }
};

void BM_PoolFindTask(benchmark::State& state) {
    Table table;
    // Arg 1 looks up every handle in live, and Arg 0 looks up only the 150 released ones.
    const std::vector<Handle>& handles = state.range(0) != 0 ? table.live : table.stale;
    for (auto _ : state) {
        for (const Handle& h : handles) benchmark::DoNotOptimize(table.pg.FindTask(h));
    }
    // Items per iteration are the number of handles looked up: 300 or 150.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(handles.size()));
}
BENCHMARK(BM_PoolFindTask)->Arg(1)->Arg(0);

// This looks up the same 300 handles through RESTCB::GetTask instead of the TaskList.
void BM_TableGetTask(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        for (const Handle& h : table.live) benchmark::DoNotOptimize(RESTCB::GetTask(h));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(table.live.size()));
}
BENCHMARK(BM_TableGetTask);

}  // namespace
