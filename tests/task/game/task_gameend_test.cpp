// The end-game menu on the null backend: which key wins in one frame, wrap-around, the three
// results and their sounds, the buttons that play on, and the debug help text.
#include "task/game/task_gameend.h"

#include <gtest/gtest.h>

#include <string>

#include "debug_display_flags.h"
#include "task/game/status_screen_fixture.h"
#include "task/game/sub_statusview.h"

namespace {

// A case that leaves the menu open would carry its task into the next test, so it is killed here
// if its handle is still valid.
class GameEndTest : public StatusScreenTest {
protected:
    void TearDown() override {
        if (P1::EnableTaskHandle(GetGameEndWork().hTask)) P1::KillTask(GetGameEndWork().hTask);
        StatusScreenTest::TearDown();
    }
    // The menu counts as open for as long as its task handle is valid.
    static bool Open() { return P1::EnableTaskHandle(GetGameEndWork().hTask); }
};

// Each case: the input words from the menu's first frame on; what it ends with.
TEST_F(GameEndTest, DownWinsAFrameUpMovesBeforeDecideAndTheCursorWraps) {
    // Cursor 0 closes with result 3 and sound 12; cursors 1 and 2 close with results 1 and 2 and
    // sound 13. Down, and up then decide in the same frame, show the order: down beats decide, but
    // up moves first and then decides.
    const struct {
        const char* name;
        std::vector<std::uint32_t> words;
        int result;      // 0: still open
        int cursor;
        int moveSounds;
        int choiceSound;  // 12 or 13 at the close, 0 while open
    } cases[] = {
        {"decide", {CTLBIT_A}, 3, 0, 0, 12},
        {"down+decide only moves", {CTLBIT_DOWN | CTLBIT_A}, 0, 1, 1, 0},
        {"up+decide picks the row above", {CTLBIT_UP | CTLBIT_A}, 2, 2, 1, 13},
        {"down, then up+decide", {CTLBIT_DOWN, 0, CTLBIT_UP | CTLBIT_A}, 3, 0, 2, 12},
        {"down, decide", {CTLBIT_DOWN, 0, CTLBIT_A}, 1, 1, 1, 13},
        {"down twice, decide", {CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_A}, 2, 2, 2, 13},
        {"down three times wraps", {CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_DOWN}, 0, 0, 3, 0},
        {"up wraps to the last", {CTLBIT_UP}, 0, 2, 1, 0},
        {"up+down: only down", {CTLBIT_UP | CTLBIT_DOWN}, 0, 1, 1, 0},
        {"end-game plays on", {ControlBit(CTLID_LS2)}, 3, 0, 0, 12},
        {"down+end-game only moves", {CTLBIT_DOWN | ControlBit(CTLID_LS2)}, 0, 1, 1, 0},
        {"decide beats end-game", {CTLBIT_DOWN, 0, CTLBIT_A | ControlBit(CTLID_LS2)}, 1, 1, 1, 13},
    };
    for (const auto& c : cases) {
        // This empty frame makes the previous case's keys read as released.
        Frames(1);  // the keys of the case before are let go
        CreateGameEndMenu();
        // Opening plays sound 12; taking the log here keeps it out of the close's count.
        TakeLog();
        // The replay record gets one input word per frame, ended by a 0, and the playback runs
        // exactly that many frames.
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        int i = 0;
        for (std::uint32_t word : c.words) entries[i++] = static_cast<std::int32_t>(word);
        entries[i] = 0;
        gReplayDevice.StartPlayback();
        Frames(i);
        gReplayDevice.Stop();
        EXPECT_EQ(c.result, GetGameEndResult()) << c.name;
        EXPECT_EQ(c.cursor, GetGameEndWork().cursor) << c.name;
        EXPECT_EQ(c.moveSounds, Sounds(10)) << c.name;
        EXPECT_EQ(c.result == 0, Open()) << c.name;
        if (c.result == 0) {
            // The open cursor sits on its row: cursor 2 gives 140+32=172, the same y as choice 2.
            EXPECT_EQ(140 + 16 * c.cursor, GetGameEndWork().cursorSprite->rec.y) << c.name;
            EXPECT_EQ(0, Sounds(12) + Sounds(13)) << c.name;
            // The menu is killed by hand so the next case opens a new one.
            P1::KillTask(GetGameEndWork().hTask);
        } else {
            EXPECT_EQ(1, Sounds(c.choiceSound)) << c.name;
        }
    }
}

TEST_F(GameEndTest, OpensWithSound12AndItsChoicesAndCursorInPlace) {
    CreateGameEndMenu();
    EXPECT_EQ(1, Sounds(12));
    const GameEndWork& o = GetGameEndWork();
    // The srcY values are not in row order: the second choice's picture comes from 192.
    const int v[] = {160, 192, 176};
    for (int i = 0; i < GAMEEND_CHOICE_NUM; ++i) {
        EXPECT_TRUE(IsSpriteVisible(o.choices[i]));
        EXPECT_EQ(64, o.choices[i]->rec.x);
        EXPECT_EQ(140 + 16 * i, o.choices[i]->rec.y);
        EXPECT_EQ(128, o.choices[i]->rec.srcX);
        EXPECT_EQ(v[i], o.choices[i]->rec.srcY);
    }
    EXPECT_TRUE(IsSpriteVisible(o.cursorSprite));
    EXPECT_EQ(0xFF3232DCu, o.cursorSprite->rec.colour);
    EXPECT_EQ(200, o.cursorSprite->rec.alpha);
    EXPECT_EQ(0x4000000u, o.cursorSprite->rec.attribute);
}

TEST_F(GameEndTest, TheScreensButtonPlaysOn) {
    CreateGameEndMenu();
    // START alone closes the menu with result 3 within one frame.
    HoldControl(CTLID_START, true);
    Frames(1);
    EXPECT_EQ(3, GetGameEndResult());
    EXPECT_FALSE(Open());
    HoldControl(CTLID_START, false);
}

// Turning the debug display on drops bit 0, the hidden bit, from the help text. The toggle runs a
// second time at the end so later tests start with the display off.
TEST_F(GameEndTest, TheHelpTextIsMadeEachTimeAndShownOnlyWithTheDebugDisplay) {
    ASSERT_EQ(0, IsDebugDisplayShown());
    CreateGameEndMenu();
    const TextSprite* help = GetGameEndWork().help;
    ASSERT_NE(nullptr, help);
    EXPECT_EQ(std::wstring(GAMEEND_HELP_TEXT), help->rec.text);
    EXPECT_EQ(0x200001u, help->rec.attribute) << "font A, clipped, unscaled, hidden";
    EXPECT_EQ(200, help->rec.x);
    EXPECT_EQ(400, help->rec.y);
    EXPECT_EQ(240, help->rec.clipWidth);
    EXPECT_EQ(150, help->rec.clipHeight);
    EXPECT_EQ(1, help->GetSubLayer());
    P1::KillTask(GetGameEndWork().hTask);

    RequestDebugDisplayToggle();
    ApplyDebugDisplayToggle();
    CreateGameEndMenu();
    EXPECT_EQ(0x200000u, GetGameEndWork().help->rec.attribute);
    P1::KillTask(GetGameEndWork().hTask);
    RequestDebugDisplayToggle();
    ApplyDebugDisplayToggle();
}

TEST_F(GameEndTest, ClosingReturnsItsSprites) {
    const int sprites = P1::GetSpriteFreeCount();
    CreateGameEndMenu();
    // The menu takes five sprites, three choices, the cursor and the help text, and closing gives
    // all five back and clears help.
    EXPECT_EQ(sprites - 5, P1::GetSpriteFreeCount());
    Input({CTLBIT_A});
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    EXPECT_EQ(nullptr, GetGameEndWork().help);
}

}  // namespace
