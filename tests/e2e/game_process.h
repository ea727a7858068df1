// The real game as a child process, headless: started in a world folder, watched until its signal
// handlers are in place, and asked to close until it has ended.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using GameClock = std::chrono::steady_clock;

// Copies the generated sample world into `folder` (a test's own): a game run there may write its
// slots, "opt.dat" or a replay, and the build's world, which every test copies, stays as generated.
inline void CopySampleWorld(const std::string& folder) {
    std::filesystem::copy(VM_WORLD_DIR, folder, std::filesystem::copy_options::recursive);
}

// How the game finds its display: headless (the environment's video driver, offscreen when it
// names none) or as a player's shell starts it (no video driver named: SDL looks for a display).
enum class GameDisplay { Headless, Found };

// Starts the game in the folder, its debug output (stderr) going into `errorFile` and its standard
// output into `outputFile` unless they are null; the display and audio drivers come from the
// environment, headless ones when it names none (with `GameDisplay::Found` the video driver is
// left for SDL to find). `program` is the build's game unless named.
inline pid_t StartGameProcess(const char* folder, const char* errorFile, const char* outputFile = nullptr,
                              const char* program = VM_GAME_EXE, GameDisplay display = GameDisplay::Headless) {
    const pid_t pid = fork();
    if (pid == 0) {
        // A signal mask or an ignored signal left by a game run in the test's own process would
        // pass to the child: it starts as a game started from a shell would.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        if (display == GameDisplay::Headless)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        else
            unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (chdir(folder) != 0) _exit(120);
        if (errorFile != nullptr && freopen(errorFile, "w", stderr) == nullptr) _exit(122);
        if (outputFile != nullptr && freopen(outputFile, "w", stdout) == nullptr) _exit(122);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(121);
    }
    return pid;
}

// True once the process catches `signal`, that is once SDL has set up its handlers.
inline bool CatchesSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const std::uint64_t caught = std::stoull(line.substr(7), nullptr, 16);
        return (caught >> (signal - 1) & 1) != 0;
    }
    return false;
}

// Waits for the child to end; false (with the child killed) after `limit`.
inline bool WaitForExit(pid_t pid, int& status, GameClock::duration limit) {
    using namespace std::chrono_literals;
    const auto end = GameClock::now() + limit;
    while (GameClock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// Sends the close request again every half second until the game has ended; false (with the
// child killed) after `limit`. Signals that arrive before the game reads its events count as one
// request, so a single second signal could go unseen. Once the game no longer catches the signal
// it is shutting down (its window system has given the handlers back), and a signal then would
// kill it: from there on it is only waited for.
inline bool CloseUntilExit(pid_t pid, int signal, int& status, GameClock::duration limit) {
    using namespace std::chrono_literals;
    const auto end = GameClock::now() + limit;
    while (GameClock::now() < end) {
        if (CatchesSignal(pid, signal)) kill(pid, signal);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(10ms);
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}
