// A joystick plugged in before the game starts, headless on the sample world: a wheel or throttle
// whose stick rests off the middle of its axes is the centre the game measures from, so at rest it
// walks nobody, and a push from there still walks the hero.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "e2e_hero.h"

namespace {

// A joystick of SDL's own making (a virtual device) whose two axes the test sets. The offscreen
// window never has the focus, and SDL passes a joystick's moves to an unfocused program only when
// told to.
class VirtualJoystick {
public:
    VirtualJoystick() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        subsystem_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (!subsystem_) return;
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_WHEEL, 2, 11, 0);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualJoystick() {
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // The game reads the first joystick: this one, when no other is attached.
    bool IsTheFirst() const { return joystick_ != nullptr && index_ == 0 && SDL_NumJoysticks() == 1; }
    void Set(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(joystick_, 0, x);
        SDL_JoystickSetVirtualAxis(joystick_, 1, y);
    }

private:
    bool subsystem_ = false;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

using E2eJoystickTest = E2eHeroGameTest;

TEST_F(E2eJoystickTest, AStickRestingOffCentreWalksNobodyAndAPushFromThereWalksTheHero) {
    VirtualJoystick wheel;
    if (!wheel.IsTheFirst()) GTEST_SKIP() << "no virtual joystick, or another joystick comes first";
    // At rest far right and far up: more than half of each half-axis from the middle.
    wheel.Set(20000, -24000);
    ReachStandingHero();
    if (HasFatalFailure()) return;

    const Vector3 start = Position();
    ASSERT_EQ(120, App().RunFrames(120));
    EXPECT_TRUE(Row() == &DescWait || Row() == &DescRest) << "he stands, or rests as a hero left alone does";
    const Vector3 rest = Position();
    EXPECT_FLOAT_EQ(start.x, rest.x);
    EXPECT_FLOAT_EQ(start.z, rest.z);

    // Half of the way from the rest to the top of the axis: he walks (once a rest has ended).
    wheel.Set(20000, -24000 + (-32768 + 24000) / 2);
    const auto walked = [&] {
        const Vector3 p = Position();
        return std::abs(p.x - rest.x) + std::abs(p.z - rest.z) > 1.0f;
    };
    EXPECT_GT(RunUntil(walked, 300), 0) << "the push walks him";
}

}  // namespace
