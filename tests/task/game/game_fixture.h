// Test support for the game run: the game started on the null backend (with the front screens'
// stand-in assets and the recording "::MainScreen"), a stage script of the test's own at the new
// game's path, a test clock, the labels that ran in order, and the game screen started straight
// through the screen manager.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvcore.h"
#include "orvservice.h"
#include "runflags.h"
#include "support/game_end.h"
#include "system/control/replay_device.h"
#include "system/script/script_test_text.h"
#include "system/tools/frame_timer.h"
#include "task/game/game.h"
#include "task/game/game_run.h"
#include "task/game/game_state.h"
#include "task/game/stage_controller.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_optiongamen.h"
#include "task/game/task_outfitgamen.h"
#include "task/gamedata_service.h"
#include "task/logo/front_screen_fixture.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

inline std::uint32_t& TestClockMs() {
    static std::uint32_t now = 0;
    return now;
}
inline std::uint32_t ReadTestClock() { return TestClockMs(); }

class GameRunTest : public FrontScreenTest {
protected:
    void SetUp() override {
        waterLevelFound_ = GetGameRun().GetWaterLevel();
        TestClockMs() = 100000;
        SetTimeMsSource(&ReadTestClock);
        SetStageLabelTrace(&RecordLabel, &labels);
        FrontScreenTest::SetUp();
    }
    void TearDown() override {
        CloseInGameScreens();
        gReplayDevice.Stop();
        SetStageLabelTrace(nullptr, nullptr);
        SetTimeMsSource(nullptr);
        FrontScreenTest::TearDown();
        // The game keeps the water level from run to run; tests set it freely.
        GetGameRun().SetWaterLevel(waterLevelFound_);
    }

    // A stage script file of CR LF lines (the default path is the new game's stage).
    void WriteStage(const std::vector<std::string>& lines, const char* path = "script/stage0/stage0x.txt") {
        folder.Write(path, CrLfLines(lines));
    }
    // The game screen started and its state task's first frame run (play has started).
    void StartRun() {
        StartScreen("GAME");
        Frames(1);
    }
    // Ends the game screen with n and lets the manager end the run.
    void EndRun(int n = 0) {
        GetGamenManager().Finish(static_cast<std::uint8_t>(n));
        Frames(1);
    }
    // Runs the lines as one label ended by @END through the system's script system; 1 when the
    // run reached @END.
    int RunLines(const std::vector<std::string>& lines) { return RunLinesAsLabel(GetSystemCore().scriptSystem, lines); }
    int Run(const std::string& line) { return RunLines({line}); }
    // The labels run since the last call, in order.
    std::vector<std::string> TakeLabels() {
        std::vector<std::string> taken;
        taken.swap(labels);
        return taken;
    }

    static GameRun& RunObject() { return GetGameRun(); }
    static GameData& Data() { return GetGameDataRecord(); }
    static Handle StateTask() { return GetGameStateTask(); }
    static bool StateIs(TaskProc state) { return P1::EnableTaskHandle(GetGameStateTask()) && CurrentGameState() == state; }

    std::vector<std::string> labels;

private:
    float waterLevelFound_ = 0.0f;
    static void RecordLabel(const char* label, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(label); }
};
