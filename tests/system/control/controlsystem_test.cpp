// The control system: the three words over frames, the keyboard with its Alt rule and key table,
// the joystick with its dead zone and button masks, and the device chain.
#include "system/control/controlsystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input_fixture.h"
#include "system/control/replay_device.h"

namespace {

struct Words {
    std::uint32_t previous, pressed, held;
    bool operator==(const Words&) const = default;
};

void PrintTo(const Words& w, std::ostream* os) {
    *os << "{previous " << w.previous << ", pressed " << w.pressed << ", held " << w.held << "}";
}

class ControlSystemTest : public InputTest {
protected:
    ControlSystemTest() {
        control.AddDevice(&control.GetKeyboard());
        control.AddDevice(&control.GetJoystick());
    }
    Words Frame() {
        control.Update();
        return {control.previous, control.pressed, control.held};
    }

    ControlSystem control;
};

TEST_F(ControlSystemTest, AKeyHeldForThreeFramesIsPressedOnlyInTheFirst) {
    const std::uint32_t a = CTLBIT_A;  // X on the keyboard
    Press(keys::X);
    EXPECT_EQ((Words{0, a, a}), Frame());
    EXPECT_EQ((Words{a, 0, a}), Frame());
    EXPECT_EQ((Words{a, 0, a}), Frame());
    Release(keys::X);
    EXPECT_EQ((Words{a, 0, 0}), Frame());  // previous keeps the bit one frame more
    EXPECT_EQ((Words{0, 0, 0}), Frame());
}

TEST_F(ControlSystemTest, EveryDefaultKeyRaisesItsControl) {
    const int defaultKeys[CTLID_MAX] = {keys::UP, keys::DOWN, keys::LEFT, keys::RIGHT,  keys::X,
                                        keys::Z,  keys::C,    keys::A,    keys::S,      keys::D,
                                        keys::LSHIFT, keys::LCTRL, keys::ESCAPE, keys::SPACE, keys::ENTER};
    for (int id = 0; id < CTLID_MAX; ++id) {
        Press(defaultKeys[id]);
        EXPECT_EQ(ControlBit(id), Frame().held) << "control id " << id;
        Release(defaultKeys[id]);
    }
    // Either key of a pair counts: right Shift is LS, keypad Enter is START.
    Press(keys::RSHIFT);
    Press(keys::KP_ENTER);
    EXPECT_EQ(ControlBit(CTLID_LS) | ControlBit(CTLID_START), Frame().held);
}

TEST_F(ControlSystemTest, AltSuppressesTheKeyboardButNotTheJoystick) {
    Press(keys::X);
    Press(keys::UP);
    Press(keys::LALT);
    Joystick(0, 0, 1u << 1);  // button 1: B
    EXPECT_EQ(CTLBIT_B, Frame().held);
    Release(keys::LALT);
    Press(keys::RALT);
    EXPECT_EQ(CTLBIT_B, Frame().held);
    // A key assigned to Alt itself never reports either.
    SetKeyboardKey(CTLID_C, VK_ALT);
    EXPECT_EQ(CTLBIT_B, Frame().held);
    Release(keys::RALT);
    EXPECT_EQ(CTLBIT_A | CTLBIT_UP | CTLBIT_B, Frame().held);
}

TEST_F(ControlSystemTest, OneKeyOnTwoIdsAndOneButtonWithTwoBitsRaiseBoth) {
    SetKeyboardKey(CTLID_C, 0x58);  // X is A's default key too
    Press(keys::X);
    EXPECT_EQ(CTLBIT_A | ControlBit(CTLID_C), Frame().held);
    Release(keys::X);
    SetJoystickButton(3, static_cast<std::int32_t>(CTLBIT_A | CTLBIT_START));
    Joystick(0, 0, 1u << 3);
    EXPECT_EQ(CTLBIT_A | CTLBIT_START, Frame().held);
}

TEST_F(ControlSystemTest, KeyboardAndJoystickAreOred) {
    Press(keys::X);
    Joystick(0, 0, 1u << 0);  // button 0 is A as well
    EXPECT_EQ(CTLBIT_A, Frame().held);
    Joystick(-30000, 30000, 1u << 0);
    EXPECT_EQ(CTLBIT_A | CTLBIT_LEFT | CTLBIT_DOWN, Frame().held);
}

TEST_F(ControlSystemTest, TheStickReportsNothingInsideTheInnerHalfOfEachHalfAxis) {
    // Without a joystick at construction the centre is 0 and the ranges 32767 and -32768: the
    // dead zone runs from -16383 to 16382.
    struct Case {
        int x, y;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {0, 0, 0},
        {16382, 0, 0},
        {16383, 0, CTLBIT_RIGHT},
        {-16383, 0, 0},
        {-16384, 0, CTLBIT_LEFT},
        {0, 16382, 0},
        {0, 16383, CTLBIT_DOWN},
        {0, -16384, CTLBIT_UP},
        {32767, -32768, CTLBIT_RIGHT | CTLBIT_UP},
    };
    for (const Case& c : cases) {
        Joystick(c.x, c.y);
        EXPECT_EQ(c.bits, Frame().held) << c.x << ", " << c.y;
    }
}

TEST_F(ControlSystemTest, AJoystickPresentAtConstructionGivesTheCentre) {
    Joystick(1000, -2000);
    JoystickDevice joystick;
    EXPECT_EQ(0u, joystick.GetState());
    Joystick(1000 + (32767 - 1000) / 2, -2000);  // exactly half the plus range out
    EXPECT_EQ(CTLBIT_RIGHT, joystick.GetState());
    EXPECT_EQ((32767 - 1000) / 2, joystick.GetX());
}

TEST_F(ControlSystemTest, AJoystickBuiltBeforeThePlatformIsCalibratedOnceWhenThePlatformCanAnswer) {
    struct Case {
        const char* what;
        bool answers;   // a joystick answers at the calibration
        int restX;      // the centre that calibration takes (the axis's middle without a joystick)
    };
    const Case cases[] = {{"a joystick at rest off centre", true, 20000}, {"no joystick", false, 0}};
    for (const Case& c : cases) {
        InstallPlatform(nullptr);
        backend.input.SetJoystickCount(0);
        JoystickDevice joystick;
        joystick.Calibrate();  // no platform yet: nothing to calibrate with
        InstallPlatform(&backend.platform);
        if (c.answers) Joystick(20000, 0);
        joystick.Calibrate();
        Joystick(c.restX, 0);
        EXPECT_EQ(0u, joystick.GetState()) << c.what << ": at its centre";
        Joystick(c.restX + (32767 - c.restX) / 2, 0);
        EXPECT_EQ(CTLBIT_RIGHT, joystick.GetState()) << c.what << ": half the plus range out";
        joystick.Calibrate();  // once only: the stick held out does not become the centre
        EXPECT_EQ(CTLBIT_RIGHT, joystick.GetState()) << c.what << ": calibrated again";
    }
}

TEST_F(ControlSystemTest, ButtonsAboveTenAndAJoystickTakenAwayRaiseNothing) {
    Joystick(0, 0, 0xFFFFF800u);  // buttons 11 to 31
    EXPECT_EQ(0u, Frame().held);
    EXPECT_EQ(-1, FindPressedJoystickButton(control.GetJoystick()));
    Joystick(30000, 0, (1u << 10) | (1u << 4));
    EXPECT_EQ(CTLBIT_RIGHT | CTLBIT_START | ControlBit(CTLID_Y), Frame().held);
    EXPECT_EQ(1, control.GetJoystick().IsButtonDown(10));
    EXPECT_EQ(0, control.GetJoystick().IsButtonDown(11));
    EXPECT_EQ(0, control.GetJoystick().IsButtonDown(-1));
    EXPECT_EQ(4, FindPressedJoystickButton(control.GetJoystick()));
    backend.input.SetJoystickCount(0);
    EXPECT_EQ(0u, Frame().held);
    EXPECT_EQ(-1, FindPressedJoystickButton(control.GetJoystick()));
}

TEST(ControlSystem, WithoutDevicesOrPlatformEverythingStaysZero) {
    ControlSystem control;
    control.Update();
    EXPECT_EQ(0u, control.held);
    control.AddDevice(&control.GetKeyboard());
    control.AddDevice(&control.GetJoystick());
    control.Update();  // no platform installed: no key and no joystick
    EXPECT_EQ(0u, control.held | control.pressed | control.previous);
}

TEST(ControlSystem, DevicesAreChainedInTheOrderAdded) {
    ControlSystem control;
    ReplayDevice replay;
    control.AddDevice(&replay);
    control.AddDevice(&control.GetKeyboard());
    control.AddDevice(&control.GetJoystick());
    EXPECT_EQ(&replay, control.GetDeviceHead());
    EXPECT_EQ(&control.GetKeyboard(), replay.GetNext());
    EXPECT_EQ(&control.GetJoystick(), control.GetKeyboard().GetNext());
    EXPECT_EQ(nullptr, control.GetJoystick().GetNext());
}

}  // namespace
