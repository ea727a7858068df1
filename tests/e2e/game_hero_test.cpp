// The hero on the sample world, headless: the game reached through the title and the data select,
// the hero placed by the stage script after the fade-in, then steered through the replay device
// frame by frame while his position is traced.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_game.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr float kHalfTurn = 1.5707963f;  // a quarter turn: east is +x, north +z

class E2eHeroTest : public E2eGameTest {
protected:
    static Vector3 Position() {
        return *MsgGetPosition.Send(gServiceP0.FindSubTask(PLAYER_TASK_NAME, true), Handle());
    }
    // Plays `frames` frames of one control word through the replay device and traces the
    // position after each.
    std::vector<Vector3> Hold(std::uint32_t word, int frames) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = i < frames ? static_cast<std::int32_t>(word) : 0;
        gReplayDevice.StartPlayback();
        std::vector<Vector3> trace;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(1, App().RunFrames(1));
            trace.push_back(Position());
        }
        gReplayDevice.Stop();
        return trace;
    }
    // Nothing held until the hero stands.
    void Stand() {
        Hold(0, 3);
        ASSERT_EQ(&DescWait, s_cStateSystem.GetCurrent());
    }
    // The standing hero turned to `yaw` ("@PCHR ROTATE"), then camera-behind: the camera swings
    // behind him, so that up walks along his facing.
    void Face(float yaw) {
        MsgSetYaw.Send(gServiceP0.FindSubTask(PLAYER_TASK_NAME, true), yaw, Handle());
        Hold(ControlBit(CTLID_LS), 1);
        Hold(0, 15);
    }
};

TEST_F(E2eHeroTest, TheHeroWalksInWalksRunsAndStopsAtTheWallAndAtTheHighRise) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(RunUntil([] { return IsPlayerAlive(); }, 60), 0);
    EXPECT_EQ(125.0f, Position().x);
    EXPECT_EQ(0.0f, Position().y);
    EXPECT_EQ(40.0f, Position().z);

    // The walk-in, with the controls locked.
    int walkIn = 0;
    while (s_cStateSystem.GetCurrent() != &DescWait && walkIn < 60) {
        EXPECT_NE(0, GetGameRun().IsPlayStateLocked());
        ASSERT_EQ(1, App().RunFrames(1));
        ++walkIn;
    }
    EXPECT_EQ(21, walkIn);
    EXPECT_NEAR(42.31f, Position().z, 1e-4f);
    EXPECT_EQ(0, GetGameRun().IsPlayStateLocked());
    std::printf("walk-in: %d frames, to z %.4f\n", walkIn, Position().z);

    // Up walks +z at 0.11 a frame on the ground (the first frame turns to the stick).
    std::vector<Vector3> trace = Hold(CTLBIT_UP, 20);
    for (std::size_t i = 1; i < trace.size(); ++i) {
        EXPECT_NEAR(0.11f, trace[i].z - trace[i - 1].z, 1e-4f) << i;
        EXPECT_EQ(125.0f, trace[i].x);
        EXPECT_EQ(0.0f, trace[i].y);
    }
    // Run + up: 0.16 a frame from the second frame on.
    trace = Hold(CTLBIT_UP | CTLBIT_B, 20);
    for (std::size_t i = 2; i < trace.size(); ++i) EXPECT_NEAR(0.16f, trace[i].z - trace[i - 1].z, 1e-4f) << i;
    std::printf("walk %.4f, run %.4f a frame\n", 0.11f, trace[5].z - trace[4].z);
    Stand();

    // West to x 112, then north against the wall's face at z 100 (the camera follows behind him,
    // so up is always his way).
    Face(-kHalfTurn);
    Hold(CTLBIT_UP, 1);  // walking first: run pressed while standing takes the camera instead
    Hold(CTLBIT_UP | CTLBIT_B, 81);
    Stand();  // the run's last frame still runs on
    EXPECT_NEAR(112.2f, Position().x, 0.3f);
    Face(0.0f);
    Hold(CTLBIT_UP, 1);
    trace = Hold(CTLBIT_UP | CTLBIT_B, 400);
    const Vector3 atWall = trace.back();
    EXPECT_LT(atWall.z, 100.0f);
    EXPECT_GT(atWall.z, 99.8f);
    EXPECT_EQ(0.0f, atWall.y);
    for (std::size_t i = trace.size() - 50; i < trace.size(); ++i) {
        EXPECT_EQ(atWall.x, trace[i].x) << i;  // stopped
        EXPECT_EQ(atWall.z, trace[i].z) << i;
    }
    std::printf("stopped at the wall: (%.4f, %.4f, %.4f)\n", atWall.x, atWall.y, atWall.z);
    Stand();

    // A step back, then east running: up the two terraces of 0.25, a leap up the rise of 0.5, and
    // stopped at the rise of 1.0 (running climbs nothing).
    Face(2.0f * kHalfTurn);
    Hold(CTLBIT_UP, 10);
    Stand();
    Face(kHalfTurn);
    Hold(CTLBIT_UP, 1);
    trace = Hold(CTLBIT_UP | CTLBIT_B, 480);
    bool first = false, second = false, third = false;
    for (const Vector3& p : trace) {
        EXPECT_LT(p.x, 180.0f);
        if (p.x > 120.2f && p.x < 139.8f) {
            EXPECT_NEAR(0.25f, p.y, 1e-5f) << p.x;
            first = true;
        }
        if (p.x > 140.2f && p.x < 159.8f) {
            EXPECT_NEAR(0.5f, p.y, 1e-5f) << p.x;
            second = true;
        }
        if (p.x > 163.0f) {
            EXPECT_NEAR(1.0f, p.y, 1e-5f) << p.x;
            third = true;
        }
    }
    EXPECT_TRUE(first && second && third);
    const Vector3 atRise = trace.back();
    EXPECT_GT(atRise.x, 179.8f);
    EXPECT_NEAR(1.0f, atRise.y, 1e-5f);
    std::printf("stopped at the rise: (%.4f, %.4f, %.4f)\n", atRise.x, atRise.y, atRise.z);
    Stand();

    // Put-down while standing prints the line that places him there.
    testing::internal::CaptureStderr();
    Hold(ControlBit(CTLID_C), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    char expected[128];
    const Vector3 here = Position();
    std::snprintf(expected, sizeof expected, "@@@@@ @PCHR ITEM PCHR\t%f\t%f\t%f   %f\n", here.x, here.y, here.z,
                  s_pPlayerWork->fYaw);
    EXPECT_NE(std::string::npos, printed.find(expected)) << printed;
}

}  // namespace
