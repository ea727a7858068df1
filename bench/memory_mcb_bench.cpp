// Allocation and release patterns on gMCB: first fit walks every block before the fit, release
// is constant time.
#include <benchmark/benchmark.h>

#include <vector>

#include "typesafeprocess/p_system/mcb.h"

namespace {

// n blocks of mixed sizes taken and then returned in the order they were taken.
void BM_McbAllocThenFreeInOrder(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<void*> blocks(n);
    InitGlobalMcb();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) blocks[i] = gMCB.McbAlloc(32 + (i % 7) * 48);
        for (int i = 0; i < n; ++i) gMCB.McbFree(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_McbAllocThenFreeInOrder)->Arg(16)->Arg(256)->Arg(1024);

// The same, returned newest first (every release merges with the free rest behind it).
void BM_McbAllocThenFreeReversed(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<void*> blocks(n);
    InitGlobalMcb();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) blocks[i] = gMCB.McbAlloc(32 + (i % 7) * 48);
        for (int i = n - 1; i >= 0; --i) gMCB.McbFree(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_McbAllocThenFreeReversed)->Arg(16)->Arg(256)->Arg(1024);

// A fragmented block: n small blocks with every other one free, and a request that fits none of
// the holes, so each allocation walks the whole chain.
void BM_McbAllocPastFragments(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    InitGlobalMcb();
    std::vector<void*> blocks(n);
    for (int i = 0; i < n; ++i) blocks[i] = gMCB.McbAlloc(64);
    for (int i = 0; i < n; i += 2) gMCB.McbFree(blocks[i]);
    for (auto _ : state) {
        void* p = gMCB.McbAlloc(4096);
        benchmark::DoNotOptimize(p);
        gMCB.McbFree(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_McbAllocPastFragments)->Arg(64)->Arg(1024)->Arg(8192);

}  // namespace
