// The commands and variables of "ORV" other than "@RES", run through the system object's script
// system on a started game: properties, messages to named tasks, input mapping, fonts, the frame
// limiter, force feedback, fog, the screen overlays, and the variables RNDn, IS(task,text) and
// PROPERTY?name.
#include <gtest/gtest.h>

#include "orv_script.h"
#include "orv_script_fixture.h"
#include "orvframe.h"
#include "render_camera.h"
#include "runflags.h"
#include "support/stop_matchers.h"
#include "system/control/control_ids.h"
#include "system/control/control_names.h"
#include "system/control/key_tables.h"

namespace {

class OrvCommands : public OrvScriptTest {
protected:
    int CountStartingWith(const std::string& prefix) {
        int n = 0;
        for (const std::string& entry : BackendLog().entries()) n += entry.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

struct LineCase {
    const char* line;
    int result;
};

// Lines that are refused without a stop, and some that pass, each on its own.
TEST_F(OrvCommands, AcceptOrRefuseTheirLines) {
    const LineCase cases[] = {
        {"@SCREEN GUREA", 1},       {"@FPS 30", 1},           {"@FPS 0", 0},
        {"@FPS -5", 0},             {"@FPS 1001", 1},         {"@FONT A SIZ 20", 0},
        {"@FOG OFF", 1},            {"@FOG 1 2 3 10 10", 0},  {"@INPUTMAP MOUSE 1 A", 0},
        {"@SENDMSG nobody 666 1", 0}, {"@PROPERTY test", 0},  {"@PROPERTY", 0},
        {"@FFB 0 0 0", 1},          {"@NOSUCH 1", 0},
    };
    for (const LineCase& c : cases) EXPECT_EQ(c.result, Run(c.line)) << c.line;
}

TEST_F(OrvCommands, FpsSetsTheLimiterIntervalAndRefusesRatesWithoutOne) {
    ASSERT_EQ(0, IsFrameLimiterOn());
    EXPECT_EQ(0, Run("@FPS 0"));
    EXPECT_EQ(0, IsFrameLimiterOn());
    EXPECT_EQ(FRAME_INTERVAL_DEFAULT, GetFrameInterval());
    ASSERT_EQ(1, Run("@FPS 30"));
    EXPECT_EQ(1, IsFrameLimiterOn());
    EXPECT_EQ(33, GetFrameInterval());
    ASSERT_EQ(1, Run("@FPS 60"));
    EXPECT_EQ(16, GetFrameInterval());
    EXPECT_EQ(0, Run("@FPS -1"));
    EXPECT_EQ(16, GetFrameInterval());
    // 1000 / 1001 cut to an integer: the limiter stays on and no longer waits.
    ASSERT_EQ(1, Run("@FPS 1001"));
    EXPECT_EQ(1, IsFrameLimiterOn());
    EXPECT_EQ(0, GetFrameInterval());
}

TEST_F(OrvCommands, FogColourIsOpaqueWithEachChannelModulo256) {
    ASSERT_EQ(1, Run("@FOG 255 0 0 10 100"));
    EXPECT_EQ(1, BackendLog().Count("SetFogEnable 1"));
    EXPECT_EQ(1, BackendLog().Count("SetFogColour ffff0000"));
    float fog[2];
    GetFogValues(fog);
    EXPECT_FLOAT_EQ(100.0f / 90.0f, fog[0]);
    EXPECT_FLOAT_EQ(-1.0f / 90.0f, fog[1]);
    ASSERT_EQ(1, Run("@FOG 256 0 0 10 100"));
    EXPECT_EQ(1, BackendLog().Count("SetFogColour ff000000"));
    ASSERT_EQ(1, Run("@FOG -1 258 0 10 100"));
    EXPECT_EQ(1, BackendLog().Count("SetFogColour ffff0200"));
    ASSERT_EQ(1, Run("@FOG OFF"));
    EXPECT_EQ(1, BackendLog().Count("SetFogEnable 0"));
    // Equal distances would make the fog's slope infinite.
    EXPECT_EQ(0, Run("@FOG 1 2 3 50 50"));
    GetFogValues(fog);
    EXPECT_FLOAT_EQ(100.0f / 90.0f, fog[0]);
}

TEST_F(OrvCommands, FontsAreMadeAgainAtTheirNewHeight) {
    ASSERT_EQ(1, RunLines({"@FONT A SIZE 20", "@FONT B SIZE 31"}));
    EXPECT_EQ(20, GetFontAHeight());
    EXPECT_EQ(31, GetFontBHeight());
    EXPECT_EQ(1, CountStartingWith("CreateFont 20 "));
    EXPECT_EQ(1, CountStartingWith("CreateFont 31 "));
    ASSERT_EQ(1, Run("@FONT X SIZE 12"));  // any word but A is font B
    EXPECT_EQ(20, GetFontAHeight());
    EXPECT_EQ(12, GetFontBHeight());
    EXPECT_STOP(Run("@FONT A SIZE 0"), "sz>0");
    EXPECT_STOP(Run("@FONT B SIZE -4"), "sz>0");
    EXPECT_EQ(20, GetFontAHeight());
}

TEST_F(OrvCommands, InputMapSetsKeysAndJoystickButtons) {
    ASSERT_EQ(1, RunLines({"@INPUTMAP KEYBORD Q A", "@INPUTMAP KEYBORD up B", "@INPUTMAP JOYSTICK 10 START"}));
    EXPECT_EQ(0x51, GetKeyboardKey(CTLID_A));
    EXPECT_EQ(KeyCodeFromName("up"), GetKeyboardKey(CTLID_B));
    EXPECT_EQ(ControlBit(CTLID_START), GetJoystickButton(10));
    EXPECT_STOP(Run("@INPUTMAP JOYSTICK 11 A"), "btn>=0 && btn<JOYSTICK_BUTTON_MAX");
    EXPECT_STOP(Run("@INPUTMAP JOYSTICK -1 A"), "btn>=0 && btn<JOYSTICK_BUTTON_MAX");
    EXPECT_STOP(Run("@INPUTMAP KEYBORD Q NOPE"), "id >=0 && id<CTLID_MAX");
}

class OrvFfbCommand : public OrvScriptTest {
protected:
    void BeforeStart() override { Null().input.haptic().AttachDevice(2); }
};

TEST_F(OrvFfbCommand, StartsAVibrationOfTheCountdown) {
    ASSERT_EQ(1, Run("@FFB 3000 4000 2"));
    EXPECT_EQ(5000, Null().input.haptic().magnitude());
    GetPlatform().GetApplication().RunFrames(3);
    EXPECT_EQ(0, Null().input.haptic().magnitude());
}

TEST_F(OrvCommands, PropertiesAreSetAndReadByName) {
    ASSERT_EQ(1, Run("@PROPERTY test 5"));
    EXPECT_EQ(5, gPropertyTest);
    EXPECT_EQ(5, Read("PROPERTY?test"));
    EXPECT_EQ(5, Read("PROPERTY.test"));
    ASSERT_EQ(1, Run("@PROPERTY shown TRUE"));
    EXPECT_EQ(1, Read("PROPERTY?shown"));
    // "PROPERTY" alone has no separator to step over: refused, not read past its end.
    EXPECT_EQ(-1, Read("PROPERTY"));
    // A stop ends the program in the middle of a service walk; the lookup is asked directly. The
    // empty name after the separator is a property nobody has.
    EXPECT_STOP(FindOrvFlag("PROPERTY?missing"), "0");
    EXPECT_STOP(FindOrvFlag("PROPERTY?"), "0");
    ASSERT_EQ(1, Run("@PROPERTY test 256"));
    EXPECT_STOP(FindOrvFlag("PROPERTY?test"), "0");
    ASSERT_EQ(1, Run("@PROPERTY ratio 2.5F"));
    EXPECT_STOP(FindOrvFlag("PROPERTY?ratio"), "0");
}

TEST_F(OrvCommands, RndAcceptsOneDigitFromTwoToNine) {
    for (int n = 2; n <= 9; ++n) {
        const std::string name = "RND" + std::to_string(n);
        for (int draw = 0; draw < 20; ++draw) {
            const int value = Read(name);
            ASSERT_GE(value, 0) << name;
            EXPECT_LT(value, n) << name;
        }
    }
    for (const char* name : {"RND1", "RND10", "RND2X", "RND", "RNDA"}) EXPECT_EQ(-1, Read(name)) << name;
}

TEST_F(OrvCommands, IsAsksTheNamedTaskAtEveryLookup) {
    AddProbe();
    EXPECT_EQ(1, Read("IS(::Probe,open)"));
    EXPECT_EQ(0, Read("IS(::Probe,shut)"));
    gProbe.openAnswer = 0;
    EXPECT_EQ(0, Read("IS(::Probe,open)"));
    gProbe.openAnswer = 7;
    EXPECT_EQ(1, Read("IS(::Probe,open)"));
    // A stop ends the program in the middle of a service walk; the lookup is asked directly.
    EXPECT_STOP(FindOrvFlag("IS(::Probe)"), "pMsg");
    EXPECT_STOP(FindOrvFlag("IS(::Probe,open"), "pTojiKakko");
    EXPECT_STOP(FindOrvFlag("IS(::Nobody,open)"), "");
    EXPECT_EQ(-1, Read("ISX(::Probe,open)"));
}

TEST_F(OrvCommands, SendMsgReachesLiveNamedTasksOnly) {
    AddProbe();
    ASSERT_EQ(1, Run("@SENDMSG ::Probe 666 7"));
    EXPECT_EQ(666, gProbe.type);
    EXPECT_EQ(7, gProbe.param);
    EXPECT_TRUE(gProbe.sender.IsNull());
    EXPECT_EQ(0, Run("@SENDMSG ::Nobody 666 7"));
}

TEST_F(OrvCommands, ScreenColoursANamedOverlayAndRefusesASecondOfOneName) {
    AddProbe();
    ASSERT_EQ(1, Run("@SCREEN ::Probe COLOR 255 10 300 -1"));
    EXPECT_EQ(MsgSetColor.GetId(), gProbe.type);
    EXPECT_FLOAT_EQ(10.0f, gProbe.colour.r);
    EXPECT_FLOAT_EQ(44.0f, gProbe.colour.g);
    EXPECT_FLOAT_EQ(255.0f, gProbe.colour.b);
    EXPECT_FLOAT_EQ(255.0f, gProbe.colour.a);
    EXPECT_STOP(Run("@SCREEN ::Probe 1 0 0"), "FALSE==RESTCB::EnableHandle(hTask)");
    EXPECT_STOP(Run("@SCREEN ::Nobody COLOR 1 2 3 4"), "");
    EXPECT_EQ(1, Run("@SCREEN GUREA"));
}

}  // namespace
