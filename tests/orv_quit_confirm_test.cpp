// The quit confirmation through the game's real start-up and frame move on the null backend: a
// close request freezes the game and asks; the answers come as key presses that the control
// system turns into input bits; the sound effects are read from the backend's log.
#include "orv_quit_confirm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/report.h"
#include "d3dservice.h"
#include "orv_fixture.h"
#include "orvcore.h"
#include "platform/keycode.h"
#include "runflags.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

using Lines = std::vector<std::string>;

// The key the control system reads for a virtual key (the default key table: RIGHT 0x27,
// A 'X', B 'Z').
int ScancodeOf(int virtualKey) {
    for (int scancode = 0; scancode < KEY_SCANCODE_NUM; ++scancode)
        if (VirtualKeyOfScancode(scancode) == virtualKey) return scancode;
    return -1;
}
const int KEY_RIGHT = ScancodeOf(0x27);
const int KEY_LEFT = ScancodeOf(0x25);
const int KEY_A = ScancodeOf('X');
const int KEY_B = ScancodeOf('Z');

// Frames of a game task of P0 (priority 5): it runs only while the game is not frozen.
int gGameFrames = 0;
Param CountingGameTask(Handle self) {
    if (P0::GetTaskMessage(self).GetType() == TASKMSG_FRAME) ++gGameFrames;
    return 0;
}

class QuitConfirmTest : public OrvTest {
protected:
    void SetUp() override {
        for (const char* name : {"se10.wav", "se11.wav", "se13.wav"}) folder.Write(name, "RIFF");
        ASSERT_TRUE(StartGame(backend));
        SoundSystem& sound = GetSystemCore().soundSystem;
        ASSERT_EQ(1, sound.LoadSoundSlot(10, "se10.wav"));
        ASSERT_EQ(1, sound.LoadSoundSlot(11, "se11.wav"));
        ASSERT_EQ(1, sound.LoadSoundSlot(13, "se13.wav"));
        gGameFrames = 0;
        P0::CreateTask(&CountingGameTask, 5, nullptr);
        ASSERT_EQ(1, Frames(1));
        TakeLog();
    }
    void TearDown() override { EndGame(); }

    Application& App() { return GetPlatform().GetApplication(); }
    int Frames(int count) { return App().RunFrames(count); }
    // One frame with the key held (pressed in it, as it was up before), then it goes up again.
    int Press(int scancode) {
        backend.null.input.SetKeyDown(scancode, true);
        const int run = Frames(1);
        backend.null.input.SetKeyDown(scancode, false);
        return run;
    }
    // The sound effects played since the last call, as their slots' files.
    Lines Sounds() {
        Lines sounds;
        for (const std::string& line : TakeLog())
            if (line.rfind("PlaySound ", 0) == 0) sounds.push_back(line.substr(10, line.find(' ', 10) - 10));
        return sounds;
    }
    // The close button; the request is seen at the start of the next frame.
    void Close() { backend.null.window.PushCloseRequest(); }
    static bool Hidden(int text) { return (GetQuitConfirmText(text)->rec.attribute & ATR_HIDE) != 0; }
};

TEST_F(QuitConfirmTest, ACloseRequestFreezesTheGameAndAsksWithTheTextsOverTheBand) {
    EXPECT_EQ(1, gGameFrames);
    Close();
    ASSERT_EQ(1, Frames(1)) << "the window stays open";
    EXPECT_EQ(1, IsCloseRequested());
    EXPECT_EQ(0, IsClosePermitted());
    EXPECT_EQ(Lines{"se11.wav"}, Sounds());
    EXPECT_EQ(0, GetQuitConfirmCursor());

    struct Expected {
        const wchar_t* text;
        int x, y;
    };
    const Expected texts[3] = {{L"ゲームを終了しますか？", 60, 108}, {L"はい", 100, 124}, {L"いいえ", 150, 124}};
    for (int i = 0; i < 3; ++i) {
        const TextSprite* sprite = GetQuitConfirmText(i);
        ASSERT_NE(nullptr, sprite);
        EXPECT_STREQ(texts[i].text, sprite->rec.text);
        EXPECT_EQ(texts[i].x, sprite->rec.x);
        EXPECT_EQ(texts[i].y, sprite->rec.y);
        EXPECT_EQ(0x500000u, sprite->rec.attribute);
        EXPECT_TRUE(sprite->IsLinked());
    }
    const Sprite2D* band = GetQuitConfirmBand();
    ASSERT_NE(nullptr, band);
    EXPECT_EQ(0, band->rec.x);
    EXPECT_EQ(108, band->rec.y);
    EXPECT_EQ(0, band->rec.textureSlot);
    EXPECT_EQ(0, band->rec.srcX);
    EXPECT_EQ(0, band->rec.srcY);
    EXPECT_EQ(GetRenderTargetSize(), band->rec.srcWidth);
    EXPECT_EQ(32, band->rec.srcHeight);
    EXPECT_EQ(0x4008000u, band->rec.attribute);
    EXPECT_EQ(0xff3232dcu, band->rec.colour);
    EXPECT_EQ(200, band->rec.alpha);

    // Frozen: the game's task gets no frame however long the question stays up.
    ASSERT_EQ(10, Frames(10));
    EXPECT_EQ(1, gGameFrames);
    EXPECT_TRUE(App().IsWindowOpen());
}

TEST_F(QuitConfirmTest, CloseThenAQuitsAtOnce) {
    Close();
    ASSERT_EQ(1, Frames(1));
    Sounds();
    EXPECT_EQ(0, Press(KEY_A)) << "the window closes in that frame";
    EXPECT_FALSE(App().IsWindowOpen());
    EXPECT_EQ(1, IsClosePermitted());
    const Lines log = BackendLog().entries();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "CloseWindow"));
    EXPECT_EQ(Lines{"se13.wav"}, Sounds());
    EXPECT_EQ(1, gGameFrames);
}

// No, either by RIGHT then A or by B: the question goes and the game stays frozen for the rest
// of that frame; in the next the quit task (priority 1 of the system pool) clears the close
// flags, and the game runs on from that priority of the same frame.
struct ResumeCase {
    const char* name;
    std::vector<int> keys;  // one press per frame
    Lines sounds;
};

class QuitConfirmResume : public QuitConfirmTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(QuitConfirmResume, TheGameGoesOnOneFrameAfterTheAnswer) {
    const ResumeCase& c = GetParam();
    Close();
    ASSERT_EQ(1, Frames(1));
    Sounds();
    for (int key : c.keys) ASSERT_EQ(1, Press(key));
    EXPECT_EQ(c.sounds, Sounds());
    EXPECT_EQ(nullptr, GetQuitConfirmText(0)) << "the question's sprites are freed at once";
    EXPECT_EQ(nullptr, GetQuitConfirmBand());
    EXPECT_EQ(1, IsCloseRequested()) << "the flags clear one frame later";
    ASSERT_EQ(1, Frames(1));
    EXPECT_EQ(0, IsCloseRequested());
    EXPECT_EQ(0, IsCloseRepeated());
    EXPECT_EQ(0, IsClosePermitted());
    EXPECT_EQ(2, gGameFrames) << "the game's task at priority 5 runs in the frame that cleared the flags";
    ASSERT_EQ(1, Frames(1));
    EXPECT_EQ(3, gGameFrames);

    // The next close asks again.
    Close();
    ASSERT_EQ(1, Frames(1));
    EXPECT_EQ(Lines{"se11.wav"}, Sounds());
    EXPECT_NE(nullptr, GetQuitConfirmText(0));
    EXPECT_EQ(0, GetQuitConfirmCursor());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitConfirmResume,
                         ::testing::Values(ResumeCase{"RightThenA", {KEY_RIGHT, KEY_A}, {"se10.wav", "se11.wav"}},
                                           ResumeCase{"LeftThenA", {KEY_LEFT, KEY_A}, {"se10.wav", "se11.wav"}},
                                           ResumeCase{"B", {KEY_B}, {"se11.wav"}}),
                         [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

TEST_F(QuitConfirmTest, ASecondCloseWhileAskingQuitsWithoutAnAnswer) {
    Close();
    ASSERT_EQ(1, Frames(1));
    Sounds();
    Close();
    EXPECT_EQ(0, Frames(1));
    EXPECT_FALSE(App().IsWindowOpen());
    EXPECT_EQ(Lines{"se13.wav"}, Sounds());
}

TEST_F(QuitConfirmTest, TwoCloseRequestsInOnePassQuitOneFrameLater) {
    Close();
    Close();
    EXPECT_EQ(1, Frames(5)) << "asked in the first frame, quit in the second";
    EXPECT_FALSE(App().IsWindowOpen());
}

TEST_F(QuitConfirmTest, RightTwiceReturnsToYesAndTheChosenAnswerBlinksEveryFourthFrame) {
    Close();
    ASSERT_EQ(1, Frames(1));
    Sounds();
    // Asking frames count from 1; the chosen answer toggles whenever the count is a multiple of 4.
    ASSERT_EQ(3, Frames(3));
    EXPECT_FALSE(Hidden(1));
    ASSERT_EQ(1, Frames(1));
    EXPECT_TRUE(Hidden(1)) << "frame 4: yes blinks off";
    EXPECT_FALSE(Hidden(2));
    ASSERT_EQ(1, Press(KEY_RIGHT));  // frame 5
    EXPECT_EQ(1, GetQuitConfirmCursor());
    EXPECT_FALSE(Hidden(1)) << "a move shows both answers";
    EXPECT_FALSE(Hidden(2));
    ASSERT_EQ(2, Frames(2));  // frames 6, 7
    EXPECT_FALSE(Hidden(2));
    ASSERT_EQ(1, Press(KEY_RIGHT));  // frame 8: back on yes, and at once a blink
    EXPECT_EQ(0, GetQuitConfirmCursor());
    EXPECT_TRUE(Hidden(1));
    EXPECT_FALSE(Hidden(2));
    ASSERT_EQ(4, Frames(4));  // frame 12
    EXPECT_FALSE(Hidden(1));
    EXPECT_EQ((Lines{"se10.wav", "se10.wav"}), Sounds());
    EXPECT_EQ(0, Press(KEY_A)) << "yes quits";
}

TEST_F(QuitConfirmTest, ADirectionAndADecisionInOneFrameDecideOnTheNewCursor) {
    Close();
    ASSERT_EQ(1, Frames(1));
    Sounds();
    backend.null.input.SetKeyDown(KEY_RIGHT, true);
    backend.null.input.SetKeyDown(KEY_A, true);
    ASSERT_EQ(1, Frames(1)) << "no, so the game goes on";
    EXPECT_EQ((Lines{"se10.wav", "se11.wav"}), Sounds());
}

TEST_F(QuitConfirmTest, AnyOtherMessageIsReportedInEveryProcessAndChangesNothing) {
    const Handle hTask = GetQuitConfirmTask();
    const auto reset = [&] {
        ReportCapture capture;
        EXPECT_EQ(-1, SendTaskMessage(hTask, TASKMSG_RESET, 0, Handle()));
        EXPECT_TRUE(capture.Has("!\"Invalid State\"")) << "a report, not a stop";
    };
    reset();  // idle
    Close();
    ASSERT_EQ(1, Frames(1));
    reset();  // asking
    EXPECT_NE(nullptr, GetQuitConfirmText(0));
    ASSERT_EQ(1, Press(KEY_B));
    reset();  // ending
    ASSERT_EQ(1, Frames(1));
    EXPECT_EQ(0, IsCloseRequested());
}

}  // namespace
