// The debug display after the game's real start-up on the null backend: hidden by the update of
// start-up, shown by F1 at the next update with its pool lines, the overlay "::DebugScreen" told
// and spell 200 cast; without the overlay the update stops.
#include "orv_debug_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/report.h"
#include "d3dservice.h"
#include "debug_display_flags.h"
#include "orv_fixture.h"
#include "orvcore.h"
#include "quillmesh_app.h"
#include "system/resource/resource.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int SCANCODE_F1 = 58;

// A line's text as UTF-8 (the display writes only ASCII).
std::string Text(int line) {
    std::string text;
    for (const wchar_t* p = GetDebugScreenSprite(line)->rec.text; *p != 0; ++p) text += static_cast<char>(*p);
    return text;
}

// A receiver of spell 200: the word it was cast with.
int gSpellCasts = 0;
Param gSpellWord = 0;
Param SpellReceiverTask(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    if (message.GetType() == MsgSpell.GetId() && MsgSpell.FromParam(message)->spell == SPELL_DEBUG_SCREEN) {
        ++gSpellCasts;
        gSpellWord = MsgSpell.FromParam(message)->word;
    }
    return 0;
}

class DebugScreenTest : public OrvTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartGame(backend));
        gSpellCasts = 0;
        gSpellWord = 0;
        SpellcastingSystem& spells = GetSystemCore().spellSystem;
        AddSpellReceiver(spells, spells.pRoot, SPELL_DEBUG_SCREEN, P0::CreateTask(&SpellReceiverTask, 14, nullptr));
    }
    void TearDown() override { EndGame(); }

    // The overlay "::DebugScreen" that the fixture's global script made with "@SCREEN".
    static bool OverlayHidden() {
        const PostEffect* overlay = GetPostEffect(gServiceP0.FindSubTask("::DebugScreen", true));
        return overlay == nullptr || (overlay->pSprite->rec.attribute & ATR_HIDE) != 0;
    }
    static bool AllHidden(bool hidden) {
        for (int line = 0; line < DEBUG_SCREEN_LINE_NUM; ++line)
            if (((GetDebugScreenSprite(line)->rec.attribute & ATR_HIDE) != 0) != hidden) return false;
        return true;
    }
};

TEST_F(DebugScreenTest, StartUpHidesItAndTellsTheOverlay) {
    EXPECT_EQ(0, IsDebugDisplayShown());
    EXPECT_EQ(0, IsDebugDisplayToggleRequested());
    EXPECT_TRUE(AllHidden(true));
    EXPECT_TRUE(OverlayHidden());

    // The seven sprites of P0 at priority 1, sub-layer 1, placed by the font's height.
    const int h = GetFontAHeight();
    const int y0 = 380 - h;
    const int places[DEBUG_SCREEN_LINE_NUM][2] = {{100, y0},         {100, y0 + h},     {0, y0 + 3 * h},
                                                  {130, y0 + 3 * h}, {260, y0 + 3 * h}, {380, y0 + 3 * h},
                                                  {360, y0 + 2 * h - 116}};
    for (int line = 0; line < DEBUG_SCREEN_LINE_NUM; ++line) {
        const TextSprite* sprite = GetDebugScreenSprite(line);
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(places[line][0], sprite->rec.x) << line;
        EXPECT_EQ(places[line][1], sprite->rec.y) << line;
        EXPECT_EQ(line == 0 ? 0xff14ff14u : 0xffffff14u, sprite->rec.colour) << line;
        EXPECT_EQ(1, sprite->GetSubLayer());
        EXPECT_TRUE(sprite->IsLinked());
    }
    EXPECT_EQ("OpenGL 3.3 core: 257x257 windowed\n", Text(0));
}

TEST_F(DebugScreenTest, F1ShowsItAtTheNextUpdateWithThePoolLines) {
    HandleKeyboard(KeyEvent{SCANCODE_F1, true});
    EXPECT_EQ(0, IsDebugDisplayShown()) << "the key only asks";
    EXPECT_TRUE(AllHidden(true));
    EXPECT_EQ(0, gSpellCasts);
    UpdateDebugScreen();
    EXPECT_EQ(1, IsDebugDisplayShown());
    EXPECT_TRUE(AllHidden(false));
    EXPECT_FALSE(OverlayHidden());
    EXPECT_EQ(1, gSpellCasts);
    EXPECT_EQ(reinterpret_cast<Param>(GetDebugDisplayShownFlag()), gSpellWord) << "the shown flag's address";

    // The texts are rebuilt while shown: the pools in used/max form, PF in free/max form.
    UpdateDebugScreen();
    const auto usedOverMax = [](const char* name, int tasksFree, int tasksMax, int spritesFree, int spritesMax,
                                int ccbsFree, int ccbsMax, std::uint32_t used, std::uint32_t free) {
        return std::string(name) + "\nTCB(" + std::to_string(tasksMax - tasksFree) + "/" + std::to_string(tasksMax) +
               ")\n SPR(" + std::to_string(spritesMax - spritesFree) + "/" + std::to_string(spritesMax) +
               ")\n CCB(" + std::to_string(ccbsMax - ccbsFree) + "/" + std::to_string(ccbsMax) + ")\n MEM(" +
               std::to_string(used) + "/" + std::to_string(used + free) + ")";
    };
    std::uint32_t used = 0, free = 0;
    P0::GetMemoryUsage(&used, &free);
    EXPECT_EQ(usedOverMax("P0", P0::GetTaskFreeCount(), 90, P0::GetSpriteFreeCount(), 64, P0::GetCcbFreeCount(), 60,
                          used, free),
              Text(2));
    EXPECT_GE(90 - P0::GetTaskFreeCount(), 6) << "ORVPREV, ORV and the resident tasks";
    EXPECT_GE(64 - P0::GetSpriteFreeCount(), 7) << "the display's own sprites";
    PG::GetMemoryUsage(&used, &free);
    EXPECT_EQ(usedOverMax("PG", PG::GetTaskFreeCount(), 300, PG::GetSpriteFreeCount(), 1024, PG::GetCcbFreeCount(),
                          256, used, free),
              Text(5));
    PF::GetMemoryUsage(&used, &free);
    EXPECT_EQ("PF\nTCB(50/50)\n SPR(16/16)\n CCB(256/256)\n MEM(" + std::to_string(used) + "/" +
                  std::to_string(used + free) + ")",
              Text(6))
        << "everything of the per-frame pool is free";
    gMCB.GetUsage(&used, &free);
    const std::string memory = Text(1);
    EXPECT_NE(std::string::npos, memory.find(" gMCB(" + std::to_string(used) + "/" + std::to_string(used + free) +
                                             ") \ndraw3d(0) draw2d(0) texture(" +
                                             std::to_string(40 - cResTexture.GetFreeCount()) + "/40) magic(" +
                                             std::to_string(GetRemainingMagic()) + ")\n"))
        << memory;

    // F1 again hides everything at the next update.
    RequestDebugDisplayToggle();
    UpdateDebugScreen();
    EXPECT_EQ(0, IsDebugDisplayShown());
    EXPECT_TRUE(AllHidden(true));
    EXPECT_TRUE(OverlayHidden());
    EXPECT_EQ(2, gSpellCasts);
}

TEST_F(DebugScreenTest, TheFrameOfOrvCarriesOutTheToggleOfF1) {
    Application& application = GetPlatform().GetApplication();
    ASSERT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(0, IsDebugDisplayShown());
    backend.null.window.PushKey(SCANCODE_F1, true);
    backend.null.window.PushKey(SCANCODE_F1, false);
    ASSERT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(1, IsDebugDisplayShown());
    EXPECT_TRUE(AllHidden(false));
    EXPECT_FALSE(OverlayHidden());
    EXPECT_EQ(1, gSpellCasts);
    EXPECT_NE(std::string::npos, Text(2).find("TCB(")) << "rebuilt in the frames while shown";
    // While the quit confirmation asks, "ORV" is frozen with the rest: F1 waits for the answer.
    backend.null.window.PushCloseRequest();
    backend.null.window.PushKey(SCANCODE_F1, true);
    ASSERT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(1, IsDebugDisplayShown());
    EXPECT_EQ(1, IsDebugDisplayToggleRequested());
}

TEST_F(DebugScreenTest, WithoutTheOverlayATogglingUpdateStops) {
    GetOrvServiceLink().Reset();  // "::DebugScreen" is no longer listed
    UpdateDebugScreen();          // nothing to switch: no lookup
    RequestDebugDisplayToggle();
    ReportCapture capture;
    EXPECT_THROW(UpdateDebugScreen(), StopError);
}

}  // namespace
