// The replayed play-through: the real game on a copy of the sample world, headless on the SDL
// backend, played from the start-up on by an input track alone (tests/data/playthrough/), fed by
// a track device bound beside the keyboard for the whole run, with the millisecond clock fixed
// (1000 at start-up, 17 more each frame) so that every run draws the same seeds. The autopilot
// that recorded the track follows each replay on its course without steering it: the replay's
// marks are where its legs end in this run and the run lasts until its last leg ends. Each run's
// own trace is checked against the one recorded with its track: the hero's position every 60
// frames (within 0.01), the screens' results in order, the marks' frames, the frame count; at
// its marks the window is compared with golden pictures and the slot written at the save point
// is read back; any line on stderr fails the run unless the test expects it.
//
//   The main track: title → data select (a new game on slot 1, "00.dat") → the walk-in → a talk
//   in the village (the message window, "yes") → the save point (the slot read back: flags,
//   items, gold, swords) → the item screen → the pool (a swim) → the field scene → the boss scene
//   → the Giant cut down on its head → the staff roll → the title again.
//   The game-over track: into the game, north onto the damaging patch until the hero dies, the
//   game-over screen ("save?" no, "continue?" yes), the walk-in again. It runs twice in one
//   process, the second trace equal to the first.
//
// Re-recording (tracks, traces and golden pictures, after a change to the content): one command,
//   VM_RECORD_PLAYTHROUGH=1 build/release/tests/vm_sdl_tests --gtest_filter='Playthrough.*'
// with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy; an autopilot (playthrough_pilot.h) plays
// the course from what it reads of the game and the files are written anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "e2e_game.h"
#include "support/game_end.h"
#include "support/playthrough/play_files.h"
#include "support/playthrough/track_device.h"
#include "playthrough_pilot.h"
#include "system/file/record_file.h"
#include "system/tools/frame_timer.h"
#include "task/game/sub_statusview.h"
#include "task/game/task_gameover.h"
#include "task/screen_cursor.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr int kTraceEvery = 60;
constexpr std::uint32_t kClockStart = 1000;
constexpr std::uint32_t kClockStep = 17;

std::uint32_t g_clockMs = kClockStart;
std::uint32_t FixedClock() { return g_clockMs; }

bool Recording() {
    const char* value = std::getenv("VM_RECORD_PLAYTHROUGH");
    return value != nullptr && std::string(value) == "1";
}
std::string DataPath(const std::string& name) { return std::string(VM_TEST_DATA_DIR) + "/playthrough/" + name; }

// The screens "gamen.txt" starts, by the name the trace gives them.
constexpr const char* kScreens[] = {"LOGO", "TITLE", "DATASELECT", "GAME", "STAFFROLL"};

// What a run's trace keeps, seen after each frame.
struct TraceObserver {
    Handle screen;
    std::string screenName;

    void After(int frame, PlayTrace& trace) {
        // A screen that ended: its result, in the frame it was seen to end.
        const GamenManager& manager = GetGamenManager();
        const Handle now = manager.IsRunning() != 0 ? manager.GetGamen() : Handle();
        if (!(now == screen)) {
            if (!screen.IsNull()) trace.gamen.push_back({frame, screenName, manager.Result()});
            screen = now;
            screenName = "UNKNOWN";
            for (const char* name : kScreens)
                if (!now.IsNull() && now == gServiceP1.FindTask(name, true)) screenName = name;
        }
        if (frame % kTraceEvery == 0 && IsPlayerAlive()) {
            const Vector3 p = s_pPlayerWork->vPos;
            trace.hero.push_back({frame, p.x, p.y, p.z});
        }
    }
};

class Playthrough : public ::testing::Test {
protected:
    Playthrough() { std::filesystem::copy(VM_WORLD_DIR, world.path(), std::filesystem::copy_options::recursive); }
    void TearDown() override {
        if (started_) Stop();
        SetTimeMsSource(nullptr);
    }

    // One run from the start-up, played by the autopilot on its course from start to end.
    // Recording, its bits drive the game and are kept in the track; replaying, the track's bits
    // drive the game and the autopilot only follows: its legs end, and make their marks, when what
    // it reads of the game says so, and the run ends when its last leg does. A replay that goes
    // astray so shows in its own trace (marks in other frames, another length) or fails a leg's
    // limit. `check` runs at each mark, after its frame.
    void Run(pilot::Autopilot& autopilot, bool recording, InputTrack& track, PlayTrace& trace,
             const std::function<void(const std::string&)>& check) {
        g_clockMs = kClockStart;
        SetTimeMsSource(&FixedClock);
        ResetDebugDisplayFlags();
        ResetRenderState();
        GetCursorGlow() = CursorGlow{};
        ASSERT_TRUE(StartGame(backend));
        started_ = true;
        GetSystemCore().controlSystem.AddDevice(&device);
        if (recording) device.Record(&track);
        else device.Play(&track);
        trace = PlayTrace{};
        ::testing::internal::CaptureStderr();
        TraceObserver observer;
        int frame = 0;
        std::string lastLeg;
        for (;;) {
            const std::uint32_t bits = autopilot.Next();
            if (!autopilot.Failed().empty()) {
                ADD_FAILURE() << "the autopilot: " << autopilot.Failed() << " (frame " << frame << ")" << HeroReport();
                break;
            }
            if (recording) device.Feed(bits);
            for (const std::string& mark : autopilot.TakeMarks()) {
                trace.marks.push_back({frame, mark});
                check(mark);
            }
            if (autopilot.Finished()) break;
            g_clockMs += kClockStep;
            if (App().RunFrames(1) != 1) {
                ADD_FAILURE() << "the window closed in frame " << frame + 1;
                break;
            }
            ++frame;
            observer.After(frame, trace);
            if (recording && (frame % 600 == 0 || autopilot.LegName() != lastLeg)) {
                lastLeg = autopilot.LegName();
                std::printf("frame %d: %s, scene %s\n", frame, autopilot.LegName().c_str(),
                            IsPlayerAlive() ? pilot::Scene().c_str() : "-");
                if (std::getenv("VM_PLAYTHROUGH_VERBOSE") != nullptr) std::printf("  %s\n", HeroReport().c_str());
            }
        }
        trace.frames = frame;
        stderrText = ::testing::internal::GetCapturedStderr();
    }

    // Where the hero is, for a course that went astray.
    static std::string HeroReport() {
        if (!IsPlayerAlive()) return ", no hero";
        char text[160];
        const Vector3 p = s_pPlayerWork->vPos;
        std::snprintf(text, sizeof text, ", the hero at (%.2f, %.2f, %.2f) facing %.2f, life %d, scene %s", p.x, p.y,
                      p.z, s_pPlayerWork->fYaw, pilot::Life(), pilot::Scene().c_str());
        return text;
    }

    void Stop() { EndGameAndDiscard(std::exchange(started_, false)); }

    // At a mark named for a picture: recording, the window becomes the golden picture; replaying,
    // it is compared with it.
    void Picture(const std::string& name) {
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(App().IsWindowOpen() && backend.sdl.platform().GetGraphics().ReadBackBuffer(pixels));
        if (Recording()) {
            ASSERT_TRUE(WriteBmp24(GoldenPath(name + ".bmp"), kWindow, kWindow, pixels.data()));
        } else {
            EXPECT_TRUE(MatchesGolden(name, kWindow, kWindow, pixels, kTolerance));
        }
    }

    // Records the course (and writes its files) or replays the stored track and compares.
    void RecordOrReplay(const std::string& name, const std::function<std::vector<pilot::Leg>()>& course,
                        const std::function<void(const std::string&)>& check, PlayTrace& trace) {
        InputTrack track;
        std::string error;
        pilot::Autopilot autopilot(course());
        if (Recording()) {
            Run(autopilot, true, track, trace, check);
            ASSERT_TRUE(autopilot.Finished() && autopilot.Failed().empty()) << autopilot.Failed();
            ASSERT_TRUE(SaveInputTrack(DataPath(name + "_track.txt"), track, error)) << error;
            ASSERT_TRUE(SavePlayTrace(DataPath(name + "_trace.txt"), trace, error)) << error;
            std::printf("recorded %s: %d frames\n", name.c_str(), trace.frames);
            return;
        }
        ASSERT_TRUE(LoadInputTrack(DataPath(name + "_track.txt"), track, error)) << error;
        PlayTrace expected;
        ASSERT_TRUE(LoadPlayTrace(DataPath(name + "_trace.txt"), expected, error)) << error;
        Run(autopilot, false, track, trace, check);
        EXPECT_EQ("", CompareTraces(expected, trace));
    }

    // Every line the last run wrote on stderr fails the test unless it contains one of the texts
    // given (none by default).
    void ExpectQuietStderr(const std::vector<std::string>& expected = {}) {
        std::string unexpected;
        std::size_t at = 0;
        while (at < stderrText.size()) {
            std::size_t end = stderrText.find('\n', at);
            if (end == std::string::npos) end = stderrText.size();
            const std::string line = stderrText.substr(at, end - at);
            at = end + 1;
            bool listed = line.empty();
            for (const std::string& text : expected) listed = listed || line.find(text) != std::string::npos;
            if (!listed) unexpected += line + "\n";
        }
        EXPECT_EQ("", unexpected) << "the run reported on stderr";
    }

    Application& App() { return backend.sdl.platform().GetApplication(); }

    TestFolder world;
    InFolder inWorld{world.path()};
    SdlGameBackend backend;
    TrackDevice device;
    std::string stderrText;

private:
    bool started_ = false;
};

using namespace pilot;

// The slot the save point wrote, read back: the flags, items, gold and swords the game held.
void ExpectSlotAsPlayed(const std::string& folder) {
    GameData saved;
    const std::string path = (std::filesystem::path(folder) / kGameDataFileNames[0]).string();
    ASSERT_TRUE(ReadGameDataFile(path.c_str(), &saved)) << path;
    const GameData& live = GetGameDataRecord();
    for (int n = 0; n < GAMEFLAG_NUM; ++n) {
        EXPECT_EQ(live.gflg.Test(n), saved.gflg.Test(n)) << "GFLG" << n;
        EXPECT_EQ(live.status.item.Test(n), saved.status.item.Test(n)) << "ITEM" << n;
    }
    EXPECT_EQ(live.status.gold, saved.status.gold);
    EXPECT_EQ(live.status.sword.equip, saved.status.sword.equip);
    for (int n = 0; n < OUTFIT_NUM; ++n) EXPECT_EQ(live.status.sword.owned.Test(n), saved.status.sword.owned.Test(n)) << n;
    EXPECT_TRUE(saved.gflg.Test(20)) << "the talker was answered yes";
    EXPECT_FALSE(saved.gflg.Test(21));
    EXPECT_TRUE(saved.status.sword.owned.Test(0)) << "the new game's sword";
    EXPECT_EQ(0, saved.status.sword.equip);
}

// The main course as the autopilot plays it.
std::vector<Leg> MainCourse() {
    const auto standing = [] { return HeroStands(); };
    return {
        WaitFor("logo", [] { return ScreenRunning("LOGO"); }, 120),
        TapUntil("past the logo", kA, 2, [] { return ScreenRunning("TITLE"); }, 600),
        Idle("title shown", 90),
        MarkNow("playthrough_title"),
        TapUntil("decide on the title", kA, 2, [] { return ScreenRunning("DATASELECT"); }, 120),
        Idle("data select shown", 60),
        MarkNow("playthrough_dataselect"),
        TapUntil("new game on slot 1", kA, 4, [] { return ScreenRunning("GAME"); }, 300),
        WaitFor("walk-in", standing, 400),
        // Into the village, round the field sphere (115, 30) and the camera tour's (100, 20), to
        // the talker at (100, 15), who answers from the north only.
        WalkTo("village east", 120.0f, 22.0f, 1.0f, 400),
        WalkTo("village west", 104.0f, 17.5f, 0.5f, 400),
        WalkTo("before the talker", 100.2f, 15.7f, 0.3f, 200),
        PushToward("facing the talker", 100.0f, 15.0f, 3),
        Idle("stopped", 3),
        TapUntil("talk", kB, 4, [] { return s_cStateSystem.GetCurrent() == &DescTalk; }, 60),
        Idle("the message shown", 40),
        MarkNow("playthrough_talk"),
        TapUntil("through the talk", kA, 8, [] { return HeroStands() && GetGameRun().IsPlayStateLocked() == 0; }, 900),
        // The save point: the signboard at (118, 14), facing north, read from the north.
        WalkTo("north of the save point", 118.0f, 16.8f, 0.3f, 300),
        WalkTo("before the signboard", 118.0f, 14.0f, 0.9f, 60),
        Idle("stopped before it", 3),
        TapUntil("read the signboard", kB, 4, [] { return s_cStateSystem.GetCurrent() == &DescTalk; }, 60),
        TapUntil("through its message", kA, 8, [] { return HeroStands() && GetGameRun().IsPlayStateLocked() == 0; }, 600),
        MarkNow("save_point"),
        TapUntil("the item screen", kStart, 4, [] { return CurrentGameState() == &GameStateItemScreen; }, 60),
        Idle("the items shown", 40),
        MarkNow("playthrough_items"),
        TapUntil("the item screen closed", kStart, 4, [] { return CurrentGameState() == &GameStateMain; }, 120),
        WaitFor("standing again", standing, 120),
        // To the pool (x 180 to 230, z 170 to 220): east round the damaging patch and the hill,
        // north past the terraces' east end into the shallows, and a little swim.
        WalkTo("back east in the village", 120.0f, 20.0f, 1.5f, 600, true),
        WalkTo("east of the walk-in", 136.0f, 42.0f, 1.5f, 600, true),
        WalkTo("north of the walk-in", 140.0f, 64.0f, 1.5f, 600, true),
        WalkTo("past the hill", 208.0f, 66.0f, 1.5f, 900, true),
        WalkTo("by the terraces", 208.0f, 122.0f, 1.5f, 900, true),
        WalkTo("up to the shallows", 205.0f, 160.0f, 1.5f, 900, true),
        WalkTo("into the pool", 205.0f, 200.0f, 0.0f, 400, false, [] { return Swimming(); }),
        HoldFor("swimming north", kUp, 60),
        Idle("treading water", 30),
        MarkNow("playthrough_water"),
        WalkTo("out of the pool", 205.0f, 158.0f, 1.5f, 900),
        WalkTo("back by the terraces", 208.0f, 122.0f, 1.5f, 900, true),
        WalkTo("back past the terraces", 208.0f, 66.0f, 1.5f, 900, true),
        WalkTo("back past the hill", 140.0f, 64.0f, 1.5f, 900, true),
        WalkTo("back east of the walk-in", 136.0f, 42.0f, 1.5f, 600, true),
        WalkTo("to the field sphere", 115.0f, 30.0f, 0.0f, 600, false, [] { return Scene() == "*field"; }),
        WaitFor("in the field", standing, 400),
        WalkTo("to the boss sphere", 135.0f, 30.0f, 0.0f, 600, false, [] { return Scene() == "*boss"; }),
        WaitFor("in the boss scene", standing, 400),
        MarkNow("playthrough_boss"),
        {"cut the Giant down", 6000,
         [](int n, bool& done) {
             giant::Work* w = Giant();
             if (w == nullptr || w->nHitPoints <= 0) {
                 done = true;
                 return 0u;
             }
             if (!IsPlayerAlive()) return kLock;
             const Vector3 p = Hero();
             const float dx = w->vPos.x - p.x, dz = w->vPos.z - p.z;
             if (dx * dx + dz * dz > 3.0f * 3.0f) return kLock | Toward(dx, dz);
             return kLock | (n % 10 == 0 ? kA : 0u);
         }},
        WaitFor("the Giant gone", [] { return Giant() == nullptr; }, 120),
        WaitFor("the staff roll", [] { return ScreenRunning("STAFFROLL"); }, 300),
        Idle("the credits rolling", 600),
        MarkNow("playthrough_staffroll"),
        WaitFor("the title again", [] { return ScreenRunning("TITLE"); }, 3000),
        Idle("the title", 30),
    };
}

// The game-over course: straight into the game, north onto the damaging patch (z 50 to 55) until
// the hero dies, "save?" no, "continue?" yes, and the walk-in again.
std::vector<Leg> GameOverCourse() {
    return {
        WaitFor("logo", [] { return ScreenRunning("LOGO"); }, 120),
        TapUntil("past the logo and the title", kA, 2, [] { return ScreenRunning("DATASELECT"); }, 600),
        TapUntil("new game on slot 1", kA, 4, [] { return ScreenRunning("GAME"); }, 300),
        WaitFor("walk-in", [] { return HeroStands(); }, 400),
        WalkTo("onto the patch", 125.0f, 52.5f, 0.5f, 200),
        WaitFor("dead, the questions shown",
                [] { return IsGameOverOpen() && IsSpriteVisible(GetGameOverWork().question); }, 1500),
        Idle("before the answer", 1),
        HoldFor("save? no", kRight, 1),
        Idle("released", 1),
        HoldFor("decided", kA, 1),
        Idle("released", 1),
        HoldFor("continue? yes", kA, 1),
        WaitFor("played again", [] { return GetGamenManager().Result() == 3 && ScreenRunning("GAME"); }, 120),
        WaitFor("the walk-in again", [] { return HeroStands(); }, 400),
        Idle("standing", 30),
    };
}

TEST_F(Playthrough, TheGameOverTrackDiesAndContinuesTheSameTwiceInOneProcess) {
    PlayTrace first;
    RecordOrReplay("gameover", GameOverCourse, [](const std::string&) {}, first);
    ExpectQuietStderr();
    if (HasFatalFailure()) return;
    ASSERT_GE(first.gamen.size(), 4u);
    EXPECT_EQ((GamenEnd{first.gamen[3].frame, "GAME", 3}), first.gamen[3]) << "game over, continued";
    EXPECT_EQ(6, GetGameDataRecord().status.life) << "the life a continue gives";
    // "save?" was answered no: the slot holds the new game the data select wrote (no play time).
    GameData slot;
    const std::string path = (std::filesystem::path(world.path()) / kGameDataFileNames[0]).string();
    ASSERT_TRUE(ReadGameDataFile(path.c_str(), &slot)) << path;
    EXPECT_EQ(0, slot.nPlayTime);

    // Once more in the same process, from the stored track: the same trace.
    Stop();
    InputTrack track;
    std::string error;
    ASSERT_TRUE(LoadInputTrack(DataPath("gameover_track.txt"), track, error)) << error;
    PlayTrace second;
    pilot::Autopilot autopilot(GameOverCourse());
    Run(autopilot, false, track, second, [](const std::string&) {});
    ExpectQuietStderr();
    EXPECT_EQ("", CompareTraces(first, second));
}

TEST_F(Playthrough, TheMainTrackFromTheTitleToTheStaffRollAndBack) {
    PlayTrace trace;
    RecordOrReplay(
        "main", MainCourse,
        [&](const std::string& mark) {
            if (mark == "save_point") ExpectSlotAsPlayed(world.path());
            else Picture(mark);
        },
        trace);
    ExpectQuietStderr();
    // The screens in order: the game ended with 5, the staff roll with 0, and the title is back.
    std::vector<std::string> screens;
    for (const GamenEnd& end : trace.gamen) screens.push_back(end.name + " " + std::to_string(end.result));
    EXPECT_EQ((std::vector<std::string>{"LOGO 0", "TITLE 0", "DATASELECT 0", "GAME 5", "STAFFROLL 0"}), screens);
    EXPECT_TRUE(ScreenRunning("TITLE"));
    const std::vector<std::string> marks = {"playthrough_title", "playthrough_dataselect", "playthrough_talk",
                                            "save_point", "playthrough_items", "playthrough_water",
                                            "playthrough_boss", "playthrough_staffroll"};
    ASSERT_EQ(marks.size(), trace.marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i], trace.marks[i].name);
    EXPECT_TRUE(GetGameDataRecord().gflg.Test(22)) << "the Giant's fall is remembered";
}

}  // namespace
