// The system tasks "ORVPREV" and "ORV" on a started game: their answers to the service messages,
// and the words of "ORVPREV" (display parameters, option flags and option bytes) run through the
// system object's script system.
#include "orv_system_tasks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "drawer.h"

#include "orv_script_fixture.h"
#include "orvservice.h"
#include "screen_layer.h"
#include "support/stop_matchers.h"

namespace {

class OrvSystemTasks : public OrvScriptTest {
protected:
    // Where window-scaled text drawn at (x, y) of the 256-unit screen lands: the left and top of
    // the rectangle the device was given.
    std::string TextPlace(int x, int y) {
        BackendLog().Clear();
        TextDrawer drawer;
        drawer.Begin(&GetPlatform().GetGraphics());
        TextDrawRec rec;
        rec.text = L"x";
        rec.x = x;
        rec.y = y;
        rec.attribute = ATR_PASS5;
        drawer.DrawText(&rec);
        drawer.End();
        for (const std::string& entry : BackendLog().entries()) {
            if (entry.rfind("DrawText ", 0) != 0) continue;
            std::istringstream words(entry.substr(9));
            std::string font, left, top;
            words >> font >> left >> top;
            return left + " " + top;
        }
        return "";
    }
};

TEST_F(OrvSystemTasks, AnswerTheirNamesAndRefuseUnknownMessages) {
    const Handle hPrev = gServiceP0.FindTask("ORVPREV", true);
    const Handle hOrv = gServiceP0.FindTask("ORV", true);
    EXPECT_NE(hPrev, hOrv);
    EXPECT_EQ(0, MsgIsName.Send(hPrev, "ORV", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hOrv, "ORVPREV", Handle()));
    for (const Handle hTask : {hPrev, hOrv}) {
        EXPECT_EQ(0, SendTaskMessage(hTask, TASKMSG_RESET, 0, Handle()));
        EXPECT_EQ(0, SendTaskMessage(hTask, MsgServiceNotice.GetId(), 0, Handle()));
        ReportCapture capture;
        EXPECT_EQ(-1, SendTaskMessage(hTask, 42, 0, Handle()));
        ASSERT_EQ(1u, capture.records().size());
        EXPECT_EQ("!\"Invalid State\"", capture.records()[0].expr);
    }
}

TEST_F(OrvSystemTasks, EachAnswersOnlyItsOwnWords) {
    const Handle hPrev = gServiceP0.FindTask("ORVPREV", true);
    const Handle hOrv = gServiceP0.FindTask("ORV", true);
    ScriptContext context;
    std::strcpy(context.head, "@PREV");
    EXPECT_NE(nullptr, MsgFindCommand.Send(hPrev, &context, Handle()));
    EXPECT_EQ(nullptr, MsgFindCommand.Send(hOrv, &context, Handle()));
    std::strcpy(context.head, "@FPS");
    EXPECT_EQ(nullptr, MsgFindCommand.Send(hPrev, &context, Handle()));
    EXPECT_NE(nullptr, MsgFindCommand.Send(hOrv, &context, Handle()));
    EXPECT_NE(nullptr, MsgFindFlag.Send(hPrev, "OVAR03", Handle()));
    EXPECT_EQ(nullptr, MsgFindFlag.Send(hOrv, "OVAR03", Handle()));
    EXPECT_EQ(nullptr, MsgFindFlag.Send(hPrev, "RND4", Handle()));
    EXPECT_NE(nullptr, MsgFindFlag.Send(hOrv, "RND4", Handle()));
}

struct LineCase {
    const char* line;
    int result;
};

// Every line on a fresh start: what the run gives (1 when the line was carried out, 0 for the
// syntax error).
TEST_F(OrvSystemTasks, PrevWordsAcceptOrRefuseTheirLines) {
    const LineCase cases[] = {
        {"@PREV DPR 256 512 0 0", 1}, {"@PREV DPX 256 512 0 0", 0}, {"@PREV DPR 0 512 0 0", 0},
        {"@PREV DPR 480 -1 0 0", 0}, {"@PREV DPR 480 512 0 inf", 0}, {"@OFLG31 ON", 1},
        {"@OFLG32 ON", 0}, {"@OFLG-1 ON", 0}, {"@OFLG3X ON", 0},
        {"@OFLG5 ON", 1}, {"@OFLG9 OFF", 1}, {"@OFLG X ON", 0}, {"@OFLG ON", 0}, {"@OFLGX5 ON", 0},
        {"@OFLG05 YES", 0}, {"@OFLG05 OFF", 1}, {"@OVAR4 = 7", 1}, {"@OVAR-5 = 7", 0},
        {"@OVAR15 = 200", 1}, {"@OVAR16 = 1", 0}, {"@OVAR-1 = 1", 0},
        {"@OVAR04 + 3", 0}, {"@OVAR04 = NOBODY", 0}, {"@OVAR04 = OVAR16", 0},
        {"@OVAR04 = OVAR-1", 0}, {"@OVAR04 = OFLG32", 0}, {"@OVAR04 = OFLG0", 1},
        {"@OVAR04 = OVAR5", 1}, {"@OVAR04 = OVAR5X", 0}, {"@OVAR04 = OFLG-", 0},
        {"@OVAR04 = OVAR15", 1},
    };
    for (const LineCase& c : cases) EXPECT_EQ(c.result, Run(c.line)) << c.line;
}

TEST_F(OrvSystemTasks, PrevSetsTheDisplayParameters) {
    ASSERT_EQ(1, Run("@PREV DPR 256 512 0 0"));
    EXPECT_EQ(256, GetWindowSize());
    EXPECT_EQ(512, GetRenderTargetSize());
    EXPECT_EQ("128 64", TextPlace(128, 64));  // the window is the 256-unit screen, no offset

    ASSERT_EQ(1, Run("@PREV DPR 480.9 1024 3.5 -2"));
    EXPECT_EQ(480, GetWindowSize());
    EXPECT_EQ(1024, GetRenderTargetSize());
    // Text follows the new window size and moves by the offset (cut to whole pixels), on a back
    // buffer of that window's size (the window is made after "*prev"); on the 257 × 257 one of
    // the running game the 481 × 481 layout is stretched onto it.
    SetLayerBackBuffer(481, 481);
    EXPECT_EQ("243 118", TextPlace(128, 64));
    SetLayerBackBuffer(257, 257);
    EXPECT_EQ("129 63", TextPlace(128, 64));  // 243 · 257 / 481 and 118 · 257 / 481, cut

    // Refused lines leave everything as it was.
    EXPECT_EQ(0, Run("@PREV XYZ 100 100 0 0"));
    EXPECT_EQ(0, Run("@PREV DPR 100 0 0 0"));
    EXPECT_EQ(0, Run("@PREV DPR 100 100 1e10 0"));
    EXPECT_EQ(0, Run("@PREV DPR 100 100 0 nan"));
    EXPECT_EQ(480, GetWindowSize());
    EXPECT_EQ(1024, GetRenderTargetSize());
}

TEST_F(OrvSystemTasks, OptionFlagsAndBytesThroughCommandsAndVariables) {
    OptionData& options = GetSystemCore().optionData;
    ASSERT_EQ(1, RunLines({"@OFLG31 ON", "@OFLG05 ON", "@OFLG00 ON", "@OFLG00 OFF"}));
    EXPECT_TRUE(options.flags.Test(31));
    EXPECT_TRUE(options.flags.Test(5));
    EXPECT_FALSE(options.flags.Test(0));
    EXPECT_EQ(0, Run("@OFLG32 ON"));
    EXPECT_EQ(1, Read("OFLG05"));
    EXPECT_EQ(1, Read("OFLG5"));
    EXPECT_EQ(0, Read("OFLG06"));
    ASSERT_EQ(1, RunLines({"@OFLG6 ON", "@OVAR9 = 42"}));
    EXPECT_TRUE(options.flags.Test(6));
    EXPECT_EQ(42, Read("OVAR09"));

    ASSERT_EQ(1, RunLines({"@OVAR15 = 200", "@OVAR03 = OVAR15"}));
    EXPECT_EQ(200, options.values[15]);
    EXPECT_EQ(200, options.values[3]);
    EXPECT_EQ(0, Run("@OVAR16 = 1"));
    EXPECT_EQ(200, Read("OVAR15"));

    // The variables written by the built-in commands.
    ASSERT_EQ(1, RunLines({"@SET OVAR07 9", "@ADD OVAR07 OVAR07", "@SET OFLG09 3", "@SET OFLG10 0"}));
    EXPECT_EQ(18, options.values[7]);
    EXPECT_TRUE(options.flags.Test(9));
    EXPECT_FALSE(options.flags.Test(10));
}

}  // namespace
