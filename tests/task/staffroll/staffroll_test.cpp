// The staff roll on the null backend: where the credit pieces stand and what they show, the frames
// in which the colour closes and the roll ends (any input held all the while), what it plays and
// gives back, the step that reaches the end, a second scroller beside the screen's, and the
// screen driven by "@GAMEN STAFFROLL" from a screen script.
#include "task/staffroll/staffroll.h"

#include <gtest/gtest.h>

#include "system/resource/resource.h"
#include "task/logo/front_screen_fixture.h"

namespace {

class StaffRollTest : public FrontScreenTest {
protected:
    void SetUp() override {
        WriteBitmap("common/staffroll.bmp");
        folder.Write("bgm/eos.mid", "stand-in");
        FrontScreenTest::SetUp();
    }

    // The origin after n single-precision steps of 0.2 from 288.
    static float OriginAfter(int n) {
        // Each step subtracts in float, so rounding builds up; the tests compare against this same
        // loop rather than 288 - 0.2n.
        float y = 288.0f;
        for (int i = 0; i < n; ++i) y -= 0.2f;
        return y;
    }
    // Every piece at (trunc(row x + 32), trunc(row y + y)).
    static void ExpectPiecesAt(const StaffRoll& roll, float y) {
        for (int i = 0; i < STAFFROLL_ROW_NUM; ++i) {
            const Sprite2D* sprite = roll.GetSprite(i);
            ASSERT_NE(nullptr, sprite) << i;
            // Both coordinates are truncated toward zero after adding, as the sprites store whole
            // numbers.
            EXPECT_EQ(static_cast<int>(kStaffRollRows[i].x + 32.0f), sprite->rec.x) << i;
            EXPECT_EQ(static_cast<int>(static_cast<float>(kStaffRollRows[i].y) + y), sprite->rec.y) << i;
        }
    }
};

TEST_F(StaffRollTest, IsTheFirstScreenOfTheP1Service) {
    ServiceTable::Iterator it;
    // Begin and End bracket the walk; the first registration on P1 must be the staff roll task.
    const ServiceLink* first = it.Begin(gServiceP1.GetRegistrationTable(), 0);
    it.End();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(ScreenTask("STAFFROLL"), first->GetTask());
}

TEST_F(StaffRollTest, StartsItsMusicLoopingAndLaysTheSixteenPiecesOutBelowTheScreen) {
    const int sprites = P1::GetSpriteFreeCount();
    StartScreen("STAFFROLL");
    EXPECT_EQ(1, LogCount("LoadMusic bgm\\eos.mid"));
    EXPECT_EQ(1, LogCount("PlayMusic bgm\\eos.mid loop"));
    EXPECT_EQ((std::vector<int>{1}), FakeOverlayCodes()) << "the colour fades away at once";
    // The screen takes one sprite for each of its sixteen rows.
    EXPECT_EQ(sprites - STAFFROLL_ROW_NUM, P1::GetSpriteFreeCount());
    const StaffRoll& roll = GetStaffRollScreenRoll();
    const int slot = roll.GetTextureSlot();
    // The roll's texture slot is 20 or above and holds the staff roll sheet.
    ASSERT_GE(slot, 20);
    EXPECT_STREQ(STAFFROLL_TEXTURE_FILE, cResTexture.GetSlot(slot).szFileName);
    EXPECT_EQ(288, roll.GetY());
    // Row: x, y on the screen, then the rectangle on the sheet.
    const struct {
        int row;
        SpritePiece piece;
    } pieces[] = {{0, {32, 288, 144, 0, 64, 16}},    {2, {44, 342, 0, 0, 64, 16}},    {6, {44, 422, 0, 64, 96, 16}},
                  {9, {32, 508, 144, 80, 80, 16}},   {11, {44, 562, 0, 48, 112, 16}}, {13, {44, 602, 0, 16, 48, 16}},
                  {14, {32, 648, 144, 128, 32, 16}}, {15, {44, 664, 0, 64, 96, 16}}};
    // ExpectPiece checks position and sheet rectangle; every piece also shares the roll's slot,
    // attribute and colour 0.
    for (const auto& p : pieces) {
        const Sprite2DDrawRec& rec = roll.GetSprite(p.row)->rec;
        ExpectPiece(rec, p.piece, p.row);
        EXPECT_EQ(slot, rec.textureSlot) << p.row;
        EXPECT_EQ(0x6000000u, rec.attribute) << p.row;
        EXPECT_EQ(0u, rec.colour) << p.row;
    }
    ExpectPiecesAt(roll, 288.0f);
}

// Every control held from the start and pressed again and again: nothing shortens the roll.
TEST_F(StaffRollTest, ClosesInFrame2696EndsInFrame3190WithZeroWhateverIsPressed) {
    StartScreen("STAFFROLL");
    const int slot = GetStaffRollScreenRoll().GetTextureSlot();
    const int freeSlots = cResTexture.GetFreeCount();
    const int sprites = P1::GetSpriteFreeCount();
    int closedIn = -1;
    int endedIn = -1;
    // Up to 3300 frames; every control is held on odd frames and released on even ones, so each
    // odd frame is a new press.
    for (int frame = 1; frame <= 3300 && endedIn < 0; ++frame) {
        for (int id = 0; id < CTLID_MAX; ++id) HoldControl(id, frame % 2 == 1);
        Frames(1);
        // The first frame whose overlay list has more than the opening code is the close.
        if (closedIn < 0 && FakeOverlayCodes().size() > 1) closedIn = frame;
        if (!Running()) endedIn = frame;
    }
    EXPECT_EQ(2696, closedIn);
    EXPECT_EQ(3190, endedIn);
    EXPECT_EQ((std::vector<int>{1, 0}), FakeOverlayCodes()) << "the colour closes once";
    EXPECT_EQ(0, GetGamenManager().Result());
    // By the ending frame the texture slot is freed, the sixteen sprites are back and the scroll
    // task is gone.
    EXPECT_EQ(0, cResTexture.GetSlot(slot).bUse);
    EXPECT_EQ(freeSlots + 1, cResTexture.GetFreeCount());
    EXPECT_EQ(sprites + STAFFROLL_ROW_NUM, P1::GetSpriteFreeCount());
    EXPECT_FALSE(P1::EnableTaskHandle(GetStaffRollScrollTask()));
    // The music stops only after one more frame.
    Frames(1);  // the manager's turn: the screen's end
    EXPECT_GE(LogCount("StopMusic"), 1);
    EXPECT_FALSE(GetSystemCore().musicPlayer.IsMusicPlaying());
    EXPECT_EQ(0, LogCount("PlaySound sound/se13.wav once 1.000")) << "no key is answered";
}

TEST_F(StaffRollTest, TheStepThatReachesTheEndLeavesThePiecesWhereTheyWere) {
    StaffRoll roll;
    roll.Init();
    // Without a screen: Init lays the pieces out and each Scroll call moves the roll one step.
    int steps = 0;
    std::int32_t lastY = 0;
    for (; steps < 4000; ++steps) {
        // lastY is read before each step, so on the finishing step it holds where the pieces stood
        // before it.
        lastY = roll.GetSprite(0)->rec.y;
        roll.Scroll();
        if (roll.IsFinished()) break;
    }
    // The loop breaks at index 3189, after 3190 Scroll calls: 288 - 0.2 × 3190 = -350.
    EXPECT_EQ(3189, steps) << "the 3190th step reaches the end";
    EXPECT_EQ(-350, roll.GetY()) << "held at exactly -350";
    EXPECT_EQ(lastY, roll.GetSprite(0)->rec.y);
    // The step before the end leaves the origin about -349.8, which truncates to -349.
    EXPECT_EQ(-349, lastY) << "drawn last at the step before, origin about -349.8";
    roll.Scroll();  // a further step: held, still not moved
    EXPECT_EQ(-350, roll.GetY());
    EXPECT_EQ(lastY, roll.GetSprite(0)->rec.y);
    roll.Release();
}

TEST_F(StaffRollTest, ASecondScrollerRunsBesideTheScreensWithItsOwnSlotAndSprites) {
    const int freeSlots = cResTexture.GetFreeCount();
    const int sprites = P1::GetSpriteFreeCount();
    StartScreen("STAFFROLL");
    Frames(10);
    StaffRoll second;
    second.Init();
    // The second roll takes its own slot and another sixteen sprites beside the screen's.
    EXPECT_EQ(freeSlots - 2, cResTexture.GetFreeCount());
    EXPECT_EQ(sprites - 2 * STAFFROLL_ROW_NUM, P1::GetSpriteFreeCount());
    EXPECT_NE(GetStaffRollScreenRoll().GetTextureSlot(), second.GetTextureSlot());
    for (int i = 0; i < 100; ++i) second.Scroll();
    ExpectPiecesAt(second, OriginAfter(100));
    // Ten frames of the screen's roll are compared through the float loop, since ten float steps
    // of 0.2 from 288 need not truncate to 286.
    EXPECT_EQ(static_cast<int>(OriginAfter(10)), GetStaffRollScreenRoll().GetY()) << "the screen's roll keeps its own pace";
    second.Release();
    // Releasing returns the second roll's slot and sprites only; the screen's stay taken.
    EXPECT_EQ(freeSlots - 1, cResTexture.GetFreeCount());
    EXPECT_EQ(sprites - STAFFROLL_ROW_NUM, P1::GetSpriteFreeCount());
    second.Release();  // a second release holds nothing any more
    EXPECT_EQ(freeSlots - 1, cResTexture.GetFreeCount());
}

TEST_F(StaffRollTest, UnknownMessagesAreReportedAndAnsweredMinusOne) {
    ReportCapture capture;
    // An unknown message type answers -1 and is reported as an invalid state.
    EXPECT_EQ(-1, SendTaskMessage(ScreenTask("STAFFROLL"), 4242, 0, Handle()));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

class StaffRollScriptTest : public StaffRollTest {
protected:
    void SetUp() override {
        // The script runs the staff roll and, if it leaves GAMEN at 0, goes on to the title.
        WriteGamenScript({"*init", "@GAMEN STAFFROLL", "@IF GAMEN = 0", "@GAMEN TITLE", "@ENDIF", "@END"});
        StaffRollTest::SetUp();
    }
};

TEST_F(StaffRollScriptTest, TheScreenScriptRunsItAndReadsGamenZero) {
    auto staffRollRuns = [] { return GetGamenManager().GetGamen() == ScreenTask("STAFFROLL") && Running(); };
    // The script starts the screen within a few frames.
    for (int i = 0; i < 5 && !staffRollRuns(); ++i) Frames(1);
    ASSERT_TRUE(staffRollRuns());
    // 3300 frames cover the 3190-frame roll and the change to the title.
    Frames(3300);
    EXPECT_EQ(0, GetGamenManager().Result());
    EXPECT_EQ(ScreenTask("TITLE"), GetGamenManager().GetGamen()) << "GAMEN read 0 and the title followed";
    EXPECT_TRUE(Running());
}

}  // namespace
