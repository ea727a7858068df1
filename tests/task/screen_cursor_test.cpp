// The menus' cursors: the wrap within a cursor's places and the shared glow.
#include "task/screen_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(WrapIndexTest, StepsPastEitherEndComeRoundToTheOther) {
    const struct {
        int value, count, wrapped;
    } cases[] = {
        {0, 9, 0}, {8, 9, 8}, {9, 9, 0}, {-1, 9, 8}, {-10, 9, 8}, {19, 9, 1}, {-1, 3, 2}, {3, 3, 0}, {5, 1, 0},
    };
    // Traced: -10 in 9 gives 8 (-10 + 18), 19 in 9 gives 1, and any value in a count of 1 gives 0.
    for (const auto& c : cases) EXPECT_EQ(c.wrapped, WrapIndex(c.value, c.count)) << c.value << " in " << c.count;
}

// The glow swings between 55 and 255 with a period of 2π / 0.2 ≈ 31.4 steps.
TEST(CursorGlowTest, SwingsBetween55And255WithAPeriodOfAbout31Steps) {
    CursorGlow glow;
    // Before any step the glow is at full 255.
    EXPECT_EQ(255, glow.GetAlpha());
    glow.Step();
    // After one step: (sin 0.2 + 1) / 2 ≈ 0.599, × 200 truncates to 119, giving 174.
    EXPECT_EQ(55 + static_cast<int>(200.0f * ((std::sin(0.2f) + 1.0f) / 2.0f)), glow.GetAlpha());
    int low = 255, high = 0;
    std::vector<int> peaks;
    int previous = glow.GetAlpha(), rising = 1;
    for (int step = 2; step <= 200; ++step) {
        glow.Step();
        const int alpha = glow.GetAlpha();
        low = std::min(low, alpha);
        high = std::max(high, alpha);
        // A peak is the step before a fall that follows a rise; equal values keep the last
        // direction.
        if (rising && alpha < previous) peaks.push_back(step - 1);
        rising = alpha > previous ? 1 : alpha < previous ? 0 : rising;
        previous = alpha;
    }
    EXPECT_EQ(55, low);
    EXPECT_GE(high, 254) << "sin reaches 1 only at exact multiples, which the steps miss";
    ASSERT_GE(peaks.size(), 5u);
    // Successive peaks lie 30 to 33 steps apart, around the 31.4-step period.
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        EXPECT_GE(peaks[i] - peaks[i - 1], 30);
        EXPECT_LE(peaks[i] - peaks[i - 1], 33);
    }
}

}  // namespace
