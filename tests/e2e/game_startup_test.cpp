// End-to-end start-up of the real game, headless: on a copy of the sample world it starts, runs frames
// until a close request ends it, and writes the start-up line and the profiler table (with the
// sections "FrameMove" and "Render"); a global script that fails stops it before the window, and
// so do a folder that is not a world and a start with no display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "game_process.h"
#include "platform/sdl/env_scope.h"
#include "system/file/test_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = GameClock;

// Runs the game on the sample world, lets it run for `runFor` after its signal handlers are in
// place, then asks it to close with SIGTERM; its exit status and debug output.
struct GameRun {
    int status = 0;
    std::string output;
};
GameRun RunGameFor(Clock::duration runFor) {
    TestFolder world;
    CopySampleWorld(world.path());
    const std::string errors = world / "stderr.txt";
    GameRun run;
    const pid_t pid = StartGameProcess(world.path().c_str(), errors.c_str());
    EXPECT_GT(pid, 0);
    if (pid <= 0) return run;
    const auto limit = Clock::now() + 60s;
    while (!CatchesSignal(pid, SIGTERM) && Clock::now() < limit && waitpid(pid, &run.status, WNOHANG) == 0)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(runFor);
    EXPECT_EQ(0, waitpid(pid, &run.status, WNOHANG)) << "the game ended before it was asked to";
    // The first SIGTERM asks whether to quit; the next one seen while the question is up quits.
    EXPECT_TRUE(CloseUntilExit(pid, SIGTERM, run.status, 30s));
    run.output = TestFolder::Read(errors);
    return run;
}

TEST(GameStartUp, OnTheSampleWorldItRunsFramesUntilClosedAndReportsOnTheWay) {
    // The window and its device may take a while on a busy machine; a close request that arrives
    // before them ends the game before its first frame, so the run is given longer each time.
    GameRun run;
    std::smatch frames;
    for (Clock::duration runFor : {500ms, 2000ms, 8000ms}) {
        run = RunGameFor(runFor);
        if (std::regex_search(run.output, frames, std::regex(": +([0-9]+) : FrameMove\n"))) break;
    }
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_EQ(0, WEXITSTATUS(run.status)) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("^@@@ システムリソースサイズ:[1-9][0-9]*\n"))) << run.output;
    // The profiler table at shutdown counts the frame moves and the frame renders that ran.
    ASSERT_FALSE(frames.empty()) << run.output;
    EXPECT_GT(std::stoi(frames[1]), 0);
    std::smatch renders;
    ASSERT_TRUE(std::regex_search(run.output, renders, std::regex(": +([0-9]+) : Render\n"))) << run.output;
    EXPECT_GT(std::stoi(renders[1]), 0);
}

// Asked by its environment to stop after its first frame (the start-up benchmark's way of timing
// a start), the game presents one frame, prints when (on the steady clock) and how much CPU time
// its start took, and ends as after a close, its profiler table counting that one frame.
TEST(GameStartUp, AskedToStopAfterItsFirstFrameItPrintsWhenItPresentedItAndEnds) {
    TestFolder world;
    CopySampleWorld(world.path());
    const std::string errors = world / "stderr.txt";
    const std::string output = world / "stdout.txt";
    const auto before = Clock::now();
    pid_t pid = 0;
    {
        EnvScope stop("VM_STOP_AFTER_FIRST_FRAME", "1");
        pid = StartGameProcess(world.path().c_str(), errors.c_str(), output.c_str());
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid, status, 60s)) << "the game did not end by itself";
    const auto after = Clock::now();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    const std::string printed = TestFolder::Read(output);
    std::smatch line;
    ASSERT_TRUE(std::regex_match(printed, line, std::regex("first frame presented ([0-9]+) cpu ([0-9]+)\n"))) << printed;
    const auto presented = Clock::time_point(std::chrono::nanoseconds(std::stoll(line[1])));
    EXPECT_LT(before, presented);
    EXPECT_LT(presented, after);
    EXPECT_GT(std::stoll(line[2]), 0);
    const std::string debug = TestFolder::Read(errors);
    EXPECT_TRUE(std::regex_search(debug, std::regex(": +1 : FrameMove\n"))) << debug;
    EXPECT_TRUE(std::regex_search(debug, std::regex(": +1 : Render\n"))) << debug;
}

// Runs the game in the folder until it stops by itself (exit code 3) and reads what it wrote on
// its error output.
void RunUntilItStops(const char* folder, const std::string& errors, std::string& output) {
    const pid_t pid = StartGameProcess(folder, errors.c_str());
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid, status, 60s));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(3, WEXITSTATUS(status)) << "a stop";
    output = TestFolder::Read(errors);
}

TEST(GameStartUp, AGlobalScriptThatFailsStopsTheGameBeforeItsWindow) {
    TestFolder world;
    CopySampleWorld(world.path());
    world.Write("global.txt", "*prev\r\n@NOPE\r\n@END\r\n*init\r\n@END\r\n");
    std::string output;
    RunUntilItStops(world.path().c_str(), world / "stderr.txt", output);
    EXPECT_NE(std::string::npos, output.find("global.txt(2) : スクリプトコマンドシンタックスエラー")) << output;
    EXPECT_NE(std::string::npos, output.find("orv.cpp")) << output;
    EXPECT_NE(std::string::npos, output.find("stop: bRet")) << output;
}

// Started in its build folder instead of its world, the game names the folder it looked in and
// the two ways to start it before its stop.
TEST(GameStartUp, StartedOutsideAWorldItNamesTheFolderAndHowToStartIt) {
    TestFolder scratch;
    const std::string errors = scratch / "stderr.txt";
    const std::string buildFolder = std::filesystem::path(VM_WORLD_DIR).parent_path().string();
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(buildFolder) / "global.txt"));
    std::string output;
    RunUntilItStops(buildFolder.c_str(), errors, output);
    for (const std::string& part : {std::string("file \"global.txt\": cannot be read"),
                                    "\"" + buildFolder + "\" has no \"global.txt\"", std::string("./play.sh"),
                                    std::string("cd play && ../build/release/velmora3d")})
        EXPECT_NE(std::string::npos, output.find(part)) << part << "\n" << output;
}

// Started with no video driver named and no display to be found, the game does not run unseen on a
// driver nobody watches: it ends at once (exit code 1), naming what is missing and the two ways to
// run without a display.
TEST(GameStartUp, WithNoDisplayItStopsNamingTheMissingDisplayAndTheHeadlessWays) {
    const struct {
        const char* display;
        const char* said;
    } cases[] = {
        {nullptr, "DISPLAY is not set"},
        {":7777", "DISPLAY=:7777 cannot be reached"},  // no X server there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        TestFolder world;
        CopySampleWorld(world.path());
        const std::string errors = world / "stderr.txt";
        pid_t pid = 0;
        {
            EnvScope display("DISPLAY", c.display);
            EnvScope wayland("WAYLAND_DISPLAY", nullptr);
            pid = StartGameProcess(world.path().c_str(), errors.c_str(), nullptr, VM_GAME_EXE, GameDisplay::Found);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_TRUE(WaitForExit(pid, status, 30s)) << "the game ran on unseen";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(1, WEXITSTATUS(status));
        const std::string output = TestFolder::Read(errors);
        for (const char* part : {"no display to show the game on", c.said, "WAYLAND_DISPLAY is not set",
                                 "Without a display, run either with `SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy` "
                                 "(nothing is shown) or under `xvfb-run`."})
            EXPECT_NE(std::string::npos, output.find(part)) << part << "\n" << output;
    }
}

}  // namespace
