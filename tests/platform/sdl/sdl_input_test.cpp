// Joystick and force feedback on SDL with no such device attached (the machines this runs on
// have none): every path answers "none" quietly; and the scaling of forces to SDL's levels.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlHaptic, LevelOfAMagnitude) {
    struct Case {
        int magnitude;
        int level;
    };
    const Case cases[] = {
        {0, 0},           {10000, 32767},   {-10000, -32767}, {5000, 16383},
        {14142, 32767},   // above full force: cut to SDL's range
        {-14142, -32767}, {1, 3},           {2147483647, 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(c.level, HapticLevelOfMagnitude(c.magnitude)) << c.magnitude;
}

TEST(SdlInput, WithoutJoystickOrHapticDeviceEverythingAnswersNone) {
    ASSERT_EQ(0, SDL_Init(SDL_INIT_EVENTS));
    {
        SdlInput input;
        input.Initialize();
        if (input.GetJoystickCount() > 0 || SDL_NumHaptics() > 0) GTEST_SKIP() << "a joystick is attached";
        JoystickReading reading{5, 6, 7};
        EXPECT_FALSE(input.ReadJoystick(reading));
        EXPECT_EQ(5, reading.x);  // untouched
        HapticDevice& haptic = input.GetHaptic();
        EXPECT_FALSE(haptic.Open());
        EXPECT_FALSE(haptic.IsOpen());
        EXPECT_EQ(0, haptic.GetForceAxisCount());
        EXPECT_FALSE(haptic.SetConstantForce(10000, 0, 10000));
        EXPECT_FALSE(haptic.Restart());
        haptic.Close();
        input.Shutdown();
        EXPECT_FALSE(input.ReadJoystick(reading));
    }
    SDL_Quit();
}

TEST(SdlHaptic, WithoutTheSubsystemNothingOpens) {
    SdlHaptic haptic;
    if (SDL_WasInit(SDL_INIT_HAPTIC) != 0) GTEST_SKIP() << "the haptic subsystem is running";
    EXPECT_FALSE(haptic.Open());
}

}  // namespace
