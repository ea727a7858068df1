// The calls every screen makes each frame: the input accessors over frames, UnitScale against
// the window size setting, and PlaySe on slots that hold nothing.
#include <gtest/gtest.h>

#include <string>

#include "d3dservice.h"
#include "orv_fixture.h"
#include "orvcore.h"
#include "system/control/control_ids.h"
#include "system/sound/sound_calls.h"

namespace {

class ScreenCalls : public OrvTest {
protected:
    // Runs exactly one application frame.
    void Frame() { GetPlatform().GetApplication().RunFrames(1); }
};

TEST_F(ScreenCalls, AControlHeldOverFramesIsPressedOnlyInItsFirst) {
    ASSERT_TRUE(StartGame(backend));
    const SystemCore& core = GetSystemCore();
    backend.null.input.SetKeyDown(27, true);  // X: the attack control
    Frame();
    // Triggered is set only in the first frame of the hold, while held stays set in every held
    // frame.
    EXPECT_NE(0u, core.IsTriggeredAttack());
    EXPECT_NE(0u, core.IsHeldAttack());
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(0u, core.IsTriggeredAttack()) << "frame " << i + 2;
        EXPECT_NE(0u, core.IsHeldAttack()) << "frame " << i + 2;
    }
    // Holding attack leaves the run control untouched.
    EXPECT_EQ(0u, core.IsTriggeredRun());
    EXPECT_EQ(0u, core.IsHeldRun());

    backend.null.input.SetKeyDown(27, false);
    // After release both values clear in the next frame.
    Frame();
    EXPECT_EQ(0u, core.IsTriggeredAttack());
    EXPECT_EQ(0u, core.IsHeldAttack());
    backend.null.input.SetKeyDown(27, true);
    Frame();
    // Pressing again after a released frame triggers once more.
    EXPECT_NE(0u, core.IsTriggeredAttack()) << "a new press";
    EndGame();
}

TEST(UnitScale, MeasuresWindowPixelsAgainstTheWindowSizeSetting) {
    // The current sizes are saved so they can be restored at the end for other tests.
    const int window = GetWindowSize(), target = GetRenderTargetSize();
    struct Case {
        int windowSize;
        float x, expected;
    };
    // Traced: UnitScale gives x × 256 / window size, so 30 at 640 gives 12 and -64 at 640 gives
    // -25.6.
    for (const Case& c : {Case{256, 30.0f, 30.0f}, Case{512, 30.0f, 15.0f}, Case{640, 30.0f, 12.0f},
                          Case{640, -64.0f, -25.6f}}) {
        SetDisplaySizes(c.windowSize, target);
        EXPECT_FLOAT_EQ(c.expected, UnitScale(c.x)) << c.windowSize << " " << c.x;
    }
    SetDisplaySizes(window, target);
}

TEST_F(ScreenCalls, PlaySeOnASlotWithoutSoundPlaysNothingAndTheGameGoesOn) {
    ASSERT_TRUE(StartGame(backend));
    // Each slot answers 0 with either second argument.
    for (int slot : {4, 0, 49, 50, -1}) {
        EXPECT_EQ(0, PlaySe(slot, 0)) << slot;
        EXPECT_EQ(0, PlaySe(slot, 1)) << slot;
    }
    // No PlaySound line appears in the backend log, and the frame after still runs.
    for (const std::string& entry : BackendLog().entries()) EXPECT_EQ(std::string::npos, entry.find("PlaySound")) << entry;
    Frame();
    EndGame();
}

}  // namespace
