// The frame pass and the life of a task, reported per task.
#include <benchmark/benchmark.h>

#include "support/task_system_start.h"

#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

int g_frames = 0;

Param CountingProc(Handle self) {
    if (PG::GetTaskMessage(self).type == TASKMSG_FRAME) ++g_frames;
    return 0;
}

Param QuietProc(Handle) { return 0; }

// One frame step with every PG task control block in use, spread over priorities 0 to 12.
void BM_FrameOverFullPG(benchmark::State& state) {
    StartTaskSystem();
    for (int i = 0; i < PG::GetTaskMax(); ++i) PG::CreateTask(CountingProc, i % 13, nullptr);
    ExecuteTaskFrame(TaskFrameControl{});
    for (auto _ : state) ExecuteTaskFrame(TaskFrameControl{});
    state.SetItemsProcessed(state.iterations() * PG::GetTaskMax());
    state.counters["tasks"] = PG::GetTaskMax();
}
BENCHMARK(BM_FrameOverFullPG);

// CreateTask (message 1, link request) and KillTask (message 2, unlink request), then the flush
// that applies both, for a batch of tasks.
void BM_CreateAndKillTasks(benchmark::State& state) {
    StartTaskSystem();
    const int n = static_cast<int>(state.range(0));
    Handle handles[300];
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) handles[i] = PG::CreateTask(QuietProc, i % 13, nullptr);
        for (int i = 0; i < n; ++i) PG::KillTask(handles[i]);
        PG::FlushTaskRequests();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndKillTasks)->Arg(1)->Arg(300);

// Tasks that live a frame: created and linked, run once, killed and unlinked.
void BM_TaskLivesOneFrame(benchmark::State& state) {
    StartTaskSystem();
    Handle handles[300];
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) handles[i] = PG::CreateTask(QuietProc, i % 13, nullptr);
        ExecuteTaskFrame(TaskFrameControl{});
        for (int i = 0; i < 300; ++i) PG::KillTask(handles[i]);
        PG::FlushTaskRequests();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_TaskLivesOneFrame);

}  // namespace
