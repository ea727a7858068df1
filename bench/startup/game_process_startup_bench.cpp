// The real game's start-up, as the player meets it: the program (velmora3d) is started on a copy of
// the sample world, headless (SDL's offscreen video driver, the dummy audio driver), with
// VM_STOP_AFTER_FIRST_FRAME set, so that it prints the steady clock's time just after its first
// present (and its CPU time so far) and ends. One repetition is one start: the time from just
// before the fork to the first present. The aggregates are the median and the worst (max) of the
// repetitions; the counters give the process's CPU time to its first present (all its threads,
// user and system) and the machine's load average when the repetition began: a loaded machine
// stretches the time, much less the CPU time.
//
//   build/release/bench/vm_bench_startup           warm starts (the files in the page cache)
//   build/release/bench/vm_bench_startup --cold    warm and cold starts: before each cold start the
//                                                  page cache is dropped (sync, then "3" into
//                                                  /proc/sys/vm/drop_caches: root only, and it slows
//                                                  every other process on the machine for a while)
//   --starts=N                                     N starts of each kind instead of 20 warm, 10 cold
//   --game=PATH                                    another build of the program (to set two side by side)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "system/file/test_folder.h"

namespace {

constexpr int WARM_STARTS = 20;
constexpr int COLD_STARTS = 10;
constexpr const char* FIRST_FRAME_LINE = "first frame presented ";
const char* g_game = VM_GAME_EXE;

struct Start {
    bool ok = false;
    std::string problem;
    double seconds = 0.0;     // fork to the first present
    double cpuSeconds = 0.0;  // the process's CPU time to its first present
};

double LoadAverage() {
    double load = 0.0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

bool DropPageCache() {
    sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3" << std::flush;
    return static_cast<bool>(drop);
}

// Starts the game in `world` and reads its standard output until it ends.
Start StartGameOnce(const std::string& world) {
    Start start;
    int out[2];
    if (pipe(out) != 0) {
        start.problem = "no pipe";
        return start;
    }
    const auto before = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VM_STOP_AFTER_FIRST_FRAME", "1", 1);
        const int devNull = open("/dev/null", O_WRONLY);
        if (chdir(world.c_str()) != 0 || devNull < 0) _exit(120);
        dup2(out[1], STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(devNull);
        execl(g_game, g_game, static_cast<char*>(nullptr));
        _exit(121);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        start.problem = "no fork";
        return start;
    }
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t at = output.find(FIRST_FRAME_LINE);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        start.problem = "the game ended with status " + std::to_string(status) + " and printed \"" + output + "\"";
        return start;
    }
    char* rest = nullptr;
    const long long presented = std::strtoll(output.c_str() + at + std::strlen(FIRST_FRAME_LINE), &rest, 10);
    const long long cpu = std::strncmp(rest, " cpu ", 5) == 0 ? std::strtoll(rest + 5, nullptr, 10) : 0;
    const long long forked = std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count();
    start.seconds = static_cast<double>(presented - forked) * 1e-9;
    start.cpuSeconds = static_cast<double>(cpu) * 1e-9;
    start.ok = true;
    return start;
}

// The sample world, copied once for all the starts (a start writes nothing into it).
const std::string& World() {
    static TestFolder folder;
    static const bool copied = [] {
        std::filesystem::copy(VM_WORLD_DIR, folder.path(), std::filesystem::copy_options::recursive);
        return true;
    }();
    (void)copied;
    return folder.path();
}

void TimeStarts(benchmark::State& state, bool cold) {
    const std::string& world = World();
    if (!cold) StartGameOnce(world);  // the program, its libraries and the world into the page cache
    double cpu = 0.0;
    double load = 0.0;
    for (auto _ : state) {
        load = LoadAverage();
        if (cold && !DropPageCache()) {
            state.SkipWithError("the page cache cannot be dropped (root only)");
            break;
        }
        const Start start = StartGameOnce(world);
        if (!start.ok) {
            state.SkipWithError(start.problem.c_str());
            break;
        }
        state.SetIterationTime(start.seconds);
        cpu = start.cpuSeconds;
    }
    state.counters["cpu_ms"] = cpu * 1e3;
    state.counters["load"] = load;
}

void BM_GameProcessToFirstPresent_Warm(benchmark::State& state) { TimeStarts(state, false); }
void BM_GameProcessToFirstPresent_Cold(benchmark::State& state) { TimeStarts(state, true); }

double Worst(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

void Register(const char* name, void (*run)(benchmark::State&), int starts) {
    benchmark::RegisterBenchmark(name, run)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(starts)
        ->ComputeStatistics("max", Worst)
        ->DisplayAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    bool cold = false;
    int starts = 0;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cold") == 0)
            cold = true;
        else if (std::strncmp(argv[i], "--starts=", 9) == 0)
            starts = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--game=", 7) == 0)
            g_game = argv[i] + 7;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Register("BM_GameProcessToFirstPresent_Warm", BM_GameProcessToFirstPresent_Warm, starts > 0 ? starts : WARM_STARTS);
    if (cold)
        Register("BM_GameProcessToFirstPresent_Cold", BM_GameProcessToFirstPresent_Cold, starts > 0 ? starts : COLD_STARTS);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
