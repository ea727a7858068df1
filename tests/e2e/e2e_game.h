// The real game started in this process on a copy of the sample world, headless on the SDL
// backend: a fixture that starts it, steps it and reads the window back, and ends it so that the
// next test starts afresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "debug_display_flags.h"
#include "orv.h"
#include "orvcore.h"
#include "orvservice.h"
#include "quillmesh_app.h"
#include "quillmesh_sdl.h"
#include "render_frame.h"
#include "support/game_end.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "system/file/test_folder.h"
#include "system/resource/resource.h"
#include "system/tools/frame_timer.h"
#include "task/game/sub_statusview.h"
#include "task/gamedata_record.h"
#include "task/screen_cursor.h"
#include "task/task_gamen.h"

// The clock read as one fixed moment while it lives (1000 ms unless another is given): the run's
// seed, drawn from it at the game's start, is then the same in every run. A clock made inside
// another reads its own moment until it ends, and then the outer one's again.
struct FixedRunClock {
    explicit FixedRunClock(std::uint32_t ms = 1000) : outer_(s_ms) {
        s_ms = ms;
        ++s_depth;
        SetTimeMsSource([] { return s_ms; });
    }
    ~FixedRunClock() {
        s_ms = outer_;
        if (--s_depth == 0) SetTimeMsSource(nullptr);
    }
    FixedRunClock(const FixedRunClock&) = delete;
    FixedRunClock& operator=(const FixedRunClock&) = delete;

private:
    std::uint32_t outer_;
    static inline std::uint32_t s_ms = 0;
    static inline int s_depth = 0;
};

// True while the screen manager runs the screen of that name.
inline bool ScreenRunning(const char* name) {
    const GamenManager& manager = GetGamenManager();
    return manager.IsRunning() != 0 && manager.GetGamen() == gServiceP1.FindTask(name, true);
}

// The save-file fixture of the slot tests: a new game with life 5 of 8, gold 42 and a play time of
// 3,725,000 ms (01:02:05).
inline GameData SlotFixture() {
    GameData fixture;
    ResetGameData(fixture);
    fixture.status.life = 5;
    fixture.status.lifeMax = 8;
    fixture.status.gold = 42;
    fixture.nPlayTime = 3725000;
    return fixture;
}

class E2eGameTest : public ::testing::Test {
protected:
    // Runs frames until the condition holds (at most `limit`); the frames run, -1 when it never did.
    int RunUntil(const std::function<bool()>& condition, int limit) {
        for (int n = 1; n <= limit; ++n) {
            if (App().RunFrames(1) != 1) return -1;
            if (condition()) return n;
        }
        return -1;
    }

    E2eGameTest() { std::filesystem::copy(VM_WORLD_DIR, world.path(), std::filesystem::copy_options::recursive); }

    // The game's real start-up, with the debug display hidden.
    void StartUp() {
        ResetDebugDisplayFlags();
        // As in a fresh process: the breathing effect time and the menus' shared cursor glow from 0.
        ResetRenderState();
        GetCursorGlow() = CursorGlow{};
        ASSERT_TRUE(StartGame(backend));
        started_ = true;
    }
    // Ends a started game and leaves the engine as before the first start-up.
    void TearDown() override { EndGameAndDiscard(std::exchange(started_, false)); }

    Application& App() { return backend.sdl.platform().GetApplication(); }
    GraphicsDevice& Device() { return backend.sdl.platform().GetGraphics(); }
    // The window's back buffer as it stands.
    std::vector<std::uint32_t> Frame() {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(Device().ReadBackBuffer(pixels));
        return pixels;
    }

    // Plays the control words through the replay device, one a frame from the next frame on (the
    // keyboard's state cannot be set from a test); a word of 0 presses nothing.
    static void PlayControls(std::initializer_list<std::uint32_t> words) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = 0;
        int i = 0;
        for (std::uint32_t word : words) entries[i++] = static_cast<std::int32_t>(word);
        gReplayDevice.StartPlayback();
    }

    // Plays the words and runs their frames and `settle` more.
    void Play(std::initializer_list<std::uint32_t> words, int settle) {
        PlayControls(words);
        ASSERT_EQ(static_cast<int>(words.size()) + settle, App().RunFrames(static_cast<int>(words.size()) + settle));
        gReplayDevice.Stop();
    }

    // Plays one control word (holding it) for `frames` frames; `each` runs after every frame.
    void Hold(std::uint32_t word, int frames, const std::function<void()>& each = [] {}) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = i < frames ? static_cast<std::int32_t>(word) : 0;
        gReplayDevice.StartPlayback();
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(1, App().RunFrames(1));
            each();
        }
        gReplayDevice.Stop();
    }

    // Holds the word until the condition holds (at most `limit` frames); the frames, -1 when never.
    int HoldUntil(std::uint32_t word, const std::function<bool()>& condition, int limit) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = i < limit ? static_cast<std::int32_t>(word) : 0;
        gReplayDevice.StartPlayback();
        const int frames = RunUntil(condition, limit);
        gReplayDevice.Stop();
        return frames;
    }

    // From the start through the logo and the title (decide on each) into the data select.
    void ReachDataSelect() {
        StartUp();
        ASSERT_GT(RunUntil([] { return ScreenRunning("LOGO"); }, 60), 0);
        PlayControls({CTLBIT_A});
        ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 60), 0);
        gReplayDevice.Stop();
        ASSERT_EQ(2, App().RunFrames(2));
        PlayControls({CTLBIT_A});
        ASSERT_GT(RunUntil([] { return ScreenRunning("DATASELECT"); }, 60), 0);
        gReplayDevice.Stop();
    }
    // On through the data select (decide on slot 0, decide on its panel) until the game runs.
    void ReachGame() {
        ReachDataSelect();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(2, App().RunFrames(2));
        PlayControls({CTLBIT_A, 0, 0, CTLBIT_A});
        ASSERT_GT(RunUntil([] { return ScreenRunning("GAME"); }, 240), 0);
        gReplayDevice.Stop();
    }

    // Every run draws the same seed, so a monster of the meadow wanders the same way in every run
    // of a test (a test that sets a clock of its own reads that one while it is set).
    const FixedRunClock runClock;
    TestFolder world;
    InFolder inWorld{world.path()};
    SdlGameBackend backend;

private:
    bool started_ = false;
};
