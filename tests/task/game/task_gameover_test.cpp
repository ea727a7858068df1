// The game-over screen on the null backend: its music, the letters' wave, the 76 frames in which
// input is ignored, the two questions and their four results, the cursor, and the way out.
#include "task/game/task_gameover.h"

#include <gtest/gtest.h>

#include <cmath>

#include "task/game/status_screen_fixture.h"
#include "task/game/sub_statusview.h"

namespace {

// Input is ignored for this many frames, and the first question appears on the last of them.
constexpr int kWaitFrames = 76;

class GameOverTest : public StatusScreenTest {
protected:
    // Tests that stop before the end leave the state and wave tasks running, so both are killed
    // while the state handle is set.
    void TearDown() override {
        if (!GetGameOverWork().hStateTask.IsNull()) {
            P1::KillTask(GetGameOverWork().hStateTask);
            P1::KillTask(GetGameOverWork().hWaveTask);
        }
        StatusScreenTest::TearDown();
    }
    static const GameOverWork& Work() { return GetGameOverWork(); }
};

// The phase starts at 0 and grows by 0.04 each frame, from the first frame on; letter i stays at x
// 32+24i.
TEST_F(GameOverTest, PlaysItsMusicOnceAndWavesTheLettersFromTheFirstFrame) {
    CreateGameOver();
    EXPECT_EQ(1, LogCount("LoadMusic bgm\\dpa.mid"));
    EXPECT_EQ(1, LogCount("PlayMusic bgm\\dpa.mid 1"));
    float phase = 0.0f;
    for (int frame = 1; frame <= 50; ++frame) {
        Frames(1);
        phase += 0.04f;
        for (int i = 0; i < GAMEOVER_LETTER_NUM; ++i) {
            ASSERT_EQ(GameOverLetterY(i, phase), Work().letters[i]->rec.y) << "frame " << frame << " letter " << i;
            EXPECT_EQ(32 + 24 * i, Work().letters[i]->rec.x);
            EXPECT_TRUE(IsSpriteVisible(Work().letters[i]));
        }
    }
    EXPECT_EQ((std::vector<int>{5, 1}), FakeOverlayCodes());
}

// The expected y is 16·sin(0.5i+phase)+96, cut to an int. For i=3 at phase 0, sin 1.5≈0.9975 gives
// 111.96, so y is 111; for i=7, sin 3.5≈-0.351 gives 90.39, so y is 90.
TEST(GameOverWaveTest, LettersRideTheSineWaveTruncatedTowardZero) {
    const struct {
        int i;
        float phase;
        int y;
    } cases[] = {{0, 0.0f, 96}, {3, 0.0f, 111}, {7, 0.0f, 90}, {0, 1.5707964f, 112}, {0, 4.712389f, 80}, {2, 0.4f, 111}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.y, GameOverLetterY(c.i, c.phase)) << c.i << " " << c.phase;
        const float angle = 0.5f * static_cast<float>(c.i) + c.phase;
        EXPECT_EQ(static_cast<int>(16.0f * std::sin(angle) + 96.0f), GameOverLetterY(c.i, c.phase));
    }
}

TEST_F(GameOverTest, InputIsIgnoredFor76FramesThenTheFirstQuestionAsks) {
    CreateGameOver();
    // This is 38 two-frame inputs of A then RIGHT, 76 frames in all. None of them plays sound 13
    // or 10, and sound 11 plays only once the question shows.
    for (int frame = 1; frame <= kWaitFrames; frame += 2) Input({CTLBIT_A, CTLBIT_RIGHT});
    EXPECT_EQ(0, Sounds(13));
    EXPECT_EQ(0, Sounds(10));
    EXPECT_EQ(1, Sounds(11)) << "the first question was shown in frame 76";
    EXPECT_TRUE(IsSpriteVisible(Work().question));
    // The first question's picture comes from srcY 192 and the second's from 208.
    EXPECT_EQ(192, Work().question->rec.srcY);
    EXPECT_EQ(88, Work().cursorSprite->rec.x);
    Input({CTLBIT_A});
    EXPECT_EQ(1, Sounds(13));
    EXPECT_EQ(208, Work().question->rec.srcY) << "the second question";
}

TEST_F(GameOverTest, TheFirstQuestionWaitsUntilFrame76) {
    CreateGameOver();
    Frames(kWaitFrames - 1);
    EXPECT_FALSE(IsSpriteVisible(Work().question));
    Frames(1);
    EXPECT_TRUE(IsSpriteVisible(Work().question));
}

// (first answer, second answer) → result: yes is choice 0, no choice 1 (one press of right).
TEST_F(GameOverTest, TheTwoAnswersGiveFourThreeTwoOrOne) {
    // Yes then yes gives 4, no then yes 3, yes then no 2, and no then no 1. firstAnswer stores 1
    // for yes and 0 for no, the reverse of the choice index.
    const struct {
        bool firstNo, secondNo;
        int result;
    } cases[] = {{false, false, 4}, {true, false, 3}, {false, true, 2}, {true, true, 1}};
    for (const auto& c : cases) {
        CreateGameOver();
        Frames(kWaitFrames);
        if (c.firstNo) Input({CTLBIT_RIGHT, 0});
        Input({CTLBIT_A, 0});
        EXPECT_EQ(c.firstNo ? 0 : 1, Work().firstAnswer);
        EXPECT_EQ(0, Work().cursor) << "the cursor starts on choice 0 again";
        EXPECT_EQ(0, GetGameOverResult());
        // The cursor is back on 0, so with two choices one press of left reaches no.
        if (c.secondNo) Input({CTLBIT_LEFT, 0});
        Input({CTLBIT_A});
        EXPECT_EQ(c.result, GetGameOverResult());
    }
}

TEST_F(GameOverTest, LeftAndRightInOneFrameLeaveTheCursorAndPlayTwice) {
    CreateGameOver();
    Frames(kWaitFrames);
    // Left and right read in the same frame each move the cursor and each play sound 10, so it
    // ends where it began.
    Input({CTLBIT_LEFT | CTLBIT_RIGHT});
    EXPECT_EQ(0, Work().cursor);
    EXPECT_EQ(2, Sounds(10));
    Input({0, CTLBIT_RIGHT});
    EXPECT_EQ(1, Work().cursor);
    // Each choice is 48 to the right of the one before, starting from 88.
    EXPECT_EQ(88 + 48, Work().cursorSprite->rec.x);
}

// Within 40 frames the cursor's alpha swings from 60 or below up to 250 or above.
TEST_F(GameOverTest, TheCursorGlows) {
    CreateGameOver();
    Frames(kWaitFrames);
    int low = 255, high = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        low = std::min<int>(low, Work().cursorSprite->rec.alpha);
        high = std::max<int>(high, Work().cursorSprite->rec.alpha);
    }
    EXPECT_LE(low, 60);
    EXPECT_GE(high, 250);
    EXPECT_EQ(0xFF00C800u, Work().cursorSprite->rec.colour);
}

TEST_F(GameOverTest, ClosingStopsTheMusicAndReturnsItsSpritesAndTasks) {
    const int sprites = P1::GetSpriteFreeCount();
    const int tasks = P1::GetTaskFreeCount();
    const Handle hWave = CreateGameOver();
    const Handle hState = Work().hStateTask;
    Frames(kWaitFrames);
    Input({CTLBIT_A, 0, CTLBIT_A});
    EXPECT_EQ(4, GetGameOverResult());
    // After the result one more frame frees both tasks and every sprite, and the result can still
    // be read 10 frames later.
    Frames(1);
    EXPECT_FALSE(P1::EnableTaskHandle(hWave));
    EXPECT_FALSE(P1::EnableTaskHandle(hState));
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    EXPECT_EQ(tasks, P1::GetTaskFreeCount());
    EXPECT_GE(LogCount("StopMusic"), 1);
    Frames(10);
    EXPECT_EQ(4, GetGameOverResult()) << "the result stays for the poll";
}

}  // namespace
