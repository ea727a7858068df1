// The message window in the started game on the null backend: its layout at two display widths and
// the sprites it is built from, typing frames and ticks, pages of three with the blinking cursor,
// attack held and run, the script that waits on "DISPLAY", a display with nothing queued, and the
// full ring that refuses a twentieth line instead of losing nineteen.
#include "task/task_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "task/talk_window_fixture.h"

namespace {

class MsgWindowTest : public TalkWindowTest {
protected:
    static const MessageWindow& W() { return GetMessageWindow(); }
    static TaskProc State() { return RESTCB::GetTask(W().hDisplayTask)->process; }
    static int TaskPriority() { return RESTCB::GetTask(W().hDisplayTask)->priority; }
    static std::wstring Shown(int line) { return W().lines[line]->rec.text; }
    static bool LineShown(int line) { return TalkWindowTest::Shown(W().lines[line]->rec.attribute); }
    static bool FrameShown() { return TalkWindowTest::Shown(W().frame->rec.attribute); }
    static bool CursorShown() { return TalkWindowTest::Shown(W().cursor->rec.attribute); }
    // Frames until the display task waits for a key (at most `limit`); -1 when it never does.
    int FramesToWait(int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (State() == &MsgWaitKeyState) return n;
        }
        return -1;
    }
};

TEST_F(MsgWindowTest, TheLayoutFollowsFontBAndTheDisplayWidth) {
    const struct {
        int displayWidth;
        MessageWindowLayout expected;  // L, x, y, width, height
    } cases[] = {
        {480, {16, 24, 184, 208, 48}},
        {640, {12, 50, 190, 156, 36}},
        {256, {30, -67, 163, 390, 90}},
    };
    for (const auto& c : cases) {
        SetDisplaySizes(c.displayWidth, 512);
        const MessageWindowLayout l = CurrentMessageWindowLayout();
        EXPECT_EQ(c.expected.unit, l.unit) << c.displayWidth;
        EXPECT_EQ(c.expected.x, l.x) << c.displayWidth;
        EXPECT_EQ(c.expected.y, l.y) << c.displayWidth;
        EXPECT_EQ(c.expected.width, l.width) << c.displayWidth;
        EXPECT_EQ(c.expected.height, l.height) << c.displayWidth;
    }
}

TEST_F(MsgWindowTest, StartUpBuildsTheHiddenWindowAndParksItsDisplayTask) {
    const MessageWindow& w = W();
    const Sprite2DDrawRec& frame = w.frame->rec;
    EXPECT_EQ(24, frame.x);
    EXPECT_EQ(184, frame.y);
    EXPECT_EQ(208, frame.displayWidth);
    EXPECT_EQ(48, frame.displayHeight);
    EXPECT_EQ(MSG_FRAME_COLOUR, frame.colour);
    EXPECT_EQ(200, frame.alpha);
    EXPECT_EQ(MSG_FRAME_ATTRIBUTE | ATR_HIDE, frame.attribute) << "the idle state's entry hid it";
    const Sprite2DDrawRec& cursor = w.cursor->rec;
    EXPECT_EQ(24 + 104 - 10, cursor.x);
    EXPECT_EQ(184 + 48 - 10, cursor.y);
    EXPECT_EQ(20, cursor.displayWidth);
    EXPECT_EQ(3, cursor.textureSlot);
    EXPECT_EQ(192, cursor.srcX);
    EXPECT_EQ(32, cursor.srcY);
    EXPECT_EQ(16, cursor.srcWidth);
    EXPECT_EQ(MSG_CURSOR_ATTRIBUTE, cursor.attribute);
    EXPECT_EQ(5, DrawPriorityOf(w.frame, 1));
    EXPECT_EQ(5, DrawPriorityOf(w.cursor, 1));
    for (int i = 0; i < MSG_PAGE_LINES; ++i) {
        const TextDrawRec& line = w.lines[i]->rec;
        EXPECT_EQ(24, line.x) << i;
        EXPECT_EQ(184 + 16 * i, line.y) << i;
        EXPECT_EQ(160, line.clipWidth) << i;
        EXPECT_EQ(16, line.clipHeight) << i;
        EXPECT_EQ(MSG_TEXT_ATTRIBUTE, line.attribute) << i;
        EXPECT_EQ(1, DrawPriorityOf(w.lines[i], 1)) << i;
    }
    EXPECT_EQ(&MsgIdleState, State());
    EXPECT_EQ(14, TaskPriority());
    EXPECT_EQ(0, IsMessageWindowOpen());
}

// Each case: the line, whether attack is held while it types; the frames of typing and the ticks.
TEST_F(MsgWindowTest, TypingUncovers15UnitsAFrameOrTheWholeLineWhileAttackIsHeld) {
    const struct {
        const char* text;
        bool held;
        int frames, ticks;
    } cases[] = {
        {"あ", false, 2, 1},                             // 15, 30 (tick) >= 16
        {"あい", false, 3, 1},                           // 15, 30 (tick), 45 >= 32
        {"あいう", false, 4, 2},                         // ... 60 (tick) >= 48
        {"ABCDEFGHIJKLMNO", false, 16, 8},              // 240 wide: every second frame ticks
        {"", false, 1, 0},                              // an empty line takes one frame
        {"あいう", true, 1, 0},                          // 48 at once: no multiple of 30
        {"ABCDEFGHIJKLMNO", true, 1, 1},                // 240 at once: a tick
    };
    for (const auto& c : cases) {
        // An empty second word cannot be written on a script line: the empty line is queued directly.
        if (c.text[0] == '\0') {
            ASSERT_TRUE(PushMessageLine(""));
        } else {
            ASSERT_EQ(1, Run(std::string("@MSG PUSH ") + c.text));
        }
        ASSERT_EQ(1, Run("@MSG DISPLAY"));
        Frames(1);  // the idle state finds the line
        ASSERT_EQ(&MsgTypeState, State()) << c.text;
        sounds.Take();
        int typing = 0;
        while (State() == &MsgTypeState && typing < 100) {
            Input({c.held ? CTLBIT_A : 0u});
            ++typing;
        }
        EXPECT_EQ(c.frames, typing) << c.text;
        EXPECT_EQ(c.ticks, sounds.Count(MSG_TICK_SOUND)) << c.text;
        EXPECT_EQ(16 * W().current->length, W().lines[0]->rec.clipWidth) << "exactly the whole line: " << c.text;
        Frames(1);  // the line is done: the ring is empty, so the cursor blinks
        ASSERT_EQ(&MsgWaitKeyState, State()) << c.text;
        Input({0, CTLBIT_A}, 2);
        EXPECT_EQ(0, IsMessageWindowOpen()) << c.text;
    }
}

TEST_F(MsgWindowTest, FourLinesMakeTwoPagesEachWaitingForAFreshPress) {
    for (const char* line : {"一行目", "二行目", "三行目", "四行目"}) ASSERT_EQ(1, Run(std::string("@MSG PUSH ") + line));
    ASSERT_EQ(1, Run("@MSG DISPLAY"));
    EXPECT_EQ(1, IsMessageWindowOpen());
    EXPECT_FALSE(FrameShown()) << "shown from the display task's first frame";
    Frames(1);
    EXPECT_TRUE(FrameShown());
    EXPECT_EQ(1, TaskPriority());

    // Attack held from the first line on: every line at once, and the page still waits.
    std::vector<std::uint32_t> held(40, CTLBIT_A);
    Input(held);
    ASSERT_EQ(&MsgWaitKeyState, State());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(LineShown(i)) << i;
    EXPECT_EQ(L"一行目", Shown(0));
    EXPECT_EQ(L"二行目", Shown(1));
    EXPECT_EQ(L"三行目", Shown(2));
    EXPECT_EQ(48, W().lines[2]->rec.clipWidth);
    EXPECT_TRUE(CursorShown());

    // Run turns the page: the page is cleared and the fourth line types on line 0.
    Input({0, CTLBIT_B});
    EXPECT_EQ(&MsgTypeState, State());
    EXPECT_FALSE(CursorShown());
    EXPECT_TRUE(LineShown(0));
    EXPECT_FALSE(LineShown(1));
    EXPECT_FALSE(LineShown(2));
    EXPECT_EQ(L"四行目", Shown(0));
    ASSERT_GT(FramesToWait(10), 0);

    // The cursor steps a cell every 5 frames while it waits.
    const int cells[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 0};
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_EQ(cells[i], W().cursorFrame) << "frame " << i + 1;
        EXPECT_EQ(192 + 16 * cells[i], W().cursor->rec.srcX) << "frame " << i + 1;
    }

    // Attack with nothing left: closed and hidden in the next frame, the task parked.
    Input({CTLBIT_A});
    EXPECT_EQ(&MsgCloseState, State());
    EXPECT_EQ(1, IsMessageWindowOpen());
    Frames(1);
    EXPECT_EQ(&MsgIdleState, State());
    EXPECT_EQ(0, IsMessageWindowOpen());
    EXPECT_FALSE(FrameShown());
    EXPECT_FALSE(LineShown(0));
    Frames(1);
    EXPECT_EQ(14, TaskPriority());
}

TEST_F(MsgWindowTest, AScriptWaitsOnDisplayUntilTheWindowHasClosed) {
    StartScript({"@MSG PUSH ゲームを始めよう", "@MSG DISPLAY"});
    ASSERT_GT(FramesToWait(40), 0);
    EXPECT_FALSE(ScriptDone());
    EXPECT_EQ(L"ゲームを始めよう", Shown(0));
    EXPECT_EQ(8, W().current->length) << "characters, not bytes";
    Frames(100);
    EXPECT_FALSE(ScriptDone()) << "nothing pressed: still waiting";
    Input({CTLBIT_A}, 3);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(MsgWindowTest, DisplayWithNothingQueuedOpensNothingAndTheScriptGoesOn) {
    StartScript({"@MSG DISPLAY"});
    Frames(3);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(0, IsMessageWindowOpen());
    EXPECT_FALSE(FrameShown());
    EXPECT_EQ(14, TaskPriority());
}

TEST_F(MsgWindowTest, ATwentiethUnreadLineIsRefusedAndTheNineteenStay) {
    for (int i = 0; i < MSG_LINE_NUM - 1; ++i) ASSERT_EQ(1, Run("@MSG PUSH line" + std::to_string(i))) << i;
    ReportCapture reports;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, Run("@MSG PUSH one-too-many"));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(reports.Has("!\"the message ring is full: 19 lines wait unread\""));
    EXPECT_NE(std::string::npos, printed.find("/lines.txt(2) : スクリプトコマンドシンタックスエラー")) << printed;
    EXPECT_TRUE(HasMessageLine()) << "the ring does not read as empty";
    for (int i = 0; i < MSG_LINE_NUM - 1; ++i) {
        const MessageLine* line = PopMessageLine();
        ASSERT_NE(nullptr, line) << i;
        EXPECT_EQ(L"line" + std::to_wstring(i), std::wstring(line->text)) << i;
    }
    EXPECT_EQ(nullptr, PopMessageLine());
    EXPECT_EQ(1, Run("@MSG PUSH again")) << "read lines make room";
}

TEST_F(MsgWindowTest, OtherWordsAreScriptErrorsAndTheTaskAnswersItsMessages) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, Run("@MSG SHOW hello"));
    EXPECT_EQ(0, Run("@MSG"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(HasMessageLine());

    const Handle hTask = RegisteredP0Task(&MsgTaskProc);
    ASSERT_FALSE(hTask.IsNull());
    EXPECT_EQ(0, MsgIsName.Send(hTask, "MSG", Handle()));
    EXPECT_EQ(nullptr, MsgFindFlag.Send(hTask, "MSG", Handle()));
    EXPECT_EQ(0, SendTaskMessage(hTask, MsgServiceNotice.GetId(), 0, Handle()));
    ReportCapture reports;
    EXPECT_EQ(-1, SendTaskMessage(hTask, TASKMSG_NUMBER, 0, Handle()));
    EXPECT_TRUE(reports.Has("!\"Invalid State\""));
    EXPECT_EQ(-1, SendTaskMessage(W().hDisplayTask, TASKMSG_NUMBER, 0, Handle()));
}

}  // namespace
