// "@COLLIGHT" and the effect service: the defaults, the colour token with its components held to
// one byte each whatever was written, the syntax errors, and the service's answers.
#include "task/game/sub_effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effect_kinds_fixture.h"
#include "orvservice.h"
#include "task/game/effect_light.h"

namespace {

// Each component keeps only its low byte, and the three pack as 0xFFRRGGBB: 255,0,255 gives
// 0xFFFF00FF. The top byte is 0xFF in every case. Worked cases: 300−256 leaves 44 (0x2C); −257
// leaves 0xFF; 2^32+1 leaves 1; 12.9 is cut to 12 (0x0C). 9.3e18 lies past 2^63, so it counts as
// 0, as do 1e30, nan and the infinities.
TEST(ColourTokenTest, EachComponentKeepsTheLowByteOfAWideIntegerAndNeverSpillsIntoTheNext) {
    const struct {
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {"RGB(255,0,255)", 0xFFFF00FF},
        {"RGB(300,0,0)", 0xFF2C0000},          // 300 keeps 44
        {"RGB(-1,0,0)", 0xFFFF0000},           // −1 keeps 255
        {"RGB(0,256,0)", 0xFF000000},          // no carry into red
        {"RGB(0,0,511)", 0xFF0000FF},          // nor into green
        {"RGB(-256,-257,0)", 0xFF00FF00},
        {"RGB(4294967297,0,0)", 0xFF010000},   // beyond 32 bits: still its low byte
        {"RGB(12.9,0,0)", 0xFF0C0000},         // a fraction is cut
        {"RGB(abc,1,2)", 0xFF000102},          // not a number: 0
        {"RGB(,,)", 0xFF000000},
        {"RGB(1e30,7,0)", 0xFF000700},         // outside the 64-bit range: 0
        {"RGB(-1e30,0,7)", 0xFF000007},
        {"RGB(9.3e18,0,0)", 0xFF000000},
        {"RGB(nan,inf,-inf)", 0xFF000000},
    };
    for (const auto& c : cases) {
        // The colour is seeded with a marker, so a passing case proves the parse wrote the whole
        // word, not just the bytes it set.
        std::uint32_t colour = 0x12345678;
        EXPECT_EQ(1, ParseRgbToken(c.text, &colour)) << c.text;
        EXPECT_EQ(c.colour, colour) << c.text;
    }
}

// The refused texts include a lower-case prefix, a missing bracket, trailing text and an empty
// string. In every case the answer is 0 and the seeded colour stays untouched.
TEST(ColourTokenTest, AnythingButThreeComponentsInRgbParenthesesIsRefused) {
    for (const char* text : {"RGB(1,2)", "RGB(1,2,3,4)", "RGB(1,2,3", "rgb(1,2,3)", "1,2,3", "RGB(1,2,3)x", "RGB()", ""}) {
        std::uint32_t colour = 0x12345678;
        EXPECT_EQ(0, ParseRgbToken(text, &colour)) << text;
        EXPECT_EQ(0x12345678u, colour) << text;
    }
}

class ColLightTest : public EffectKindTest {
protected:
    // A line cut into tokens as the script reader cuts it.
    static ScriptCommandRecord Line(const std::vector<std::string>& tokens) {
        // The record is cleared before the tokens are copied in, so fields past the last token
        // stay empty, as they are for a shorter line.
        ScriptCommandRecord record;
        ClearScriptCommandRecord(record);
        for (std::size_t n = 0; n < tokens.size(); ++n) std::strcpy(record.TokenField(static_cast<int>(n)), tokens[n].c_str());
        return record;
    }
};

// Only a line with no colour token gets the defaults, colour 0xFF00FF00 with life −1. A colour
// token alone leaves life at −1, and a sixth token sets it. The position always comes from tokens
// 1 to 3.
TEST_F(ColLightTest, TheLineMakesALightWithTheGreenEndlessDefaultsOrItsColourAndLife) {
    const struct {
        std::vector<std::string> line;
        std::uint32_t colour;
        int life;
    } cases[] = {
        {{"@COLLIGHT", "10", "0.5", "-12.25"}, 0xFF00FF00, -1},
        {{"@COLLIGHT", "10", "0.5", "-12.25", "RGB(300,0,0)"}, 0xFF2C0000, -1},
        {{"@COLLIGHT", "10", "0.5", "-12.25", "RGB(0,255,255)", "90"}, 0xFF00FFFF, 90},
    };
    for (const auto& c : cases) {
        Handle hLight;
        ASSERT_EQ(1, ExecuteColLightCommand(Line(c.line), &hLight)) << c.line.size();
        ASSERT_TRUE(Alive(hLight));
        ColorLightWork& w = WorkOf<ColorLightWork>(hLight);
        EXPECT_EQ(c.colour, w.pSprite->rec.colour);
        EXPECT_EQ(c.life, w.nLife);
        EXPECT_FLOAT_EQ(10.0f, w.vPos.x);
        EXPECT_FLOAT_EQ(0.5f, w.vPos.y);
        EXPECT_FLOAT_EQ(-12.25f, w.vPos.z);
        // Each case deletes its light, so every case starts from the same object set.
        DeleteGameObject(w.entry);
    }
}

TEST_F(ColLightTest, AColourTokenThatIsNotRgbOfThreeIsASyntaxErrorAndMakesNothing) {
    // The free count is taken once. Each refused line must leave it where it was, so a syntax
    // error may not allocate even briefly and leak.
    const int ccbs = PG::GetCcbFreeCount();
    for (const char* token : {"RGB(1,2)", "GREEN", "RGB(1,2,3,4)"}) {
        Handle hLight;
        EXPECT_EQ(0, ExecuteColLightCommand(Line({"@COLLIGHT", "1", "2", "3", token, "90"}), &hLight)) << token;
        EXPECT_TRUE(hLight.IsNull()) << token;
        EXPECT_EQ(ccbs, PG::GetCcbFreeCount()) << token;
    }
}

TEST_F(ColLightTest, AStageScriptReachesTheCommandThroughTheService) {
    // The stage script reaches the command through the effect service, and the light it makes is
    // the only registered task.
    ASSERT_EQ(1, Run("@COLLIGHT 15 0 15 RGB(255,0,255) 30"));
    const std::vector<Handle> objects = RegisteredTasks();
    ASSERT_EQ(1u, objects.size());
    const ColorLightWork& w = WorkOf<ColorLightWork>(objects[0]);
    EXPECT_EQ(0xFFFF00FFu, w.pSprite->rec.colour);
    EXPECT_EQ(30, w.nLife);
    // With a life of 30, the light has to be gone after 31 frames.
    Frames(31);
    EXPECT_FALSE(Alive(objects[0]));
}

TEST_F(ColLightTest, TheServiceOffersOnlyItsCommandAndNoVariables) {
    const Handle hService = CreateEffectTask();
    ScriptContext context;
    std::strcpy(context.head, "@COLLIGHT");
    // Lookup is by the exact head: "@COLLIGHTS" is not found even though it starts with the
    // command's name.
    EXPECT_NE(nullptr, MsgFindCommand.Send(hService, &context, Handle()));
    std::strcpy(context.head, "@COLLIGHTS");
    EXPECT_EQ(nullptr, MsgFindCommand.Send(hService, &context, Handle()));
    EXPECT_EQ(nullptr, MsgFindFlag.Send(hService, "COLLIGHT", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hService, "@COLLIGHT", Handle()));
    // Frame and reset messages answer 0. An unknown message type answers −1 and reports "Invalid
    // State".
    for (Param type : {TASKMSG_FRAME, TASKMSG_RESET}) EXPECT_EQ(0, P0::SendTaskMessage(hService, type, 0, Handle()));
    {
        ReportCapture capture;
        EXPECT_EQ(-1, P0::SendTaskMessage(hService, 4242, 0, Handle()));
        EXPECT_TRUE(capture.Has("!\"Invalid State\""));
    }
    MsgDelete.Send(hService, Handle());
    // Deletion only takes effect on a frame, so one frame runs before the handle is checked.
    Frames(1);
    EXPECT_FALSE(P0::EnableTaskHandle(hService));
}

}  // namespace
