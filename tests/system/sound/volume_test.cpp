// The volume rule shared by sound effects and music.
#include "system/sound/volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Volume, AttenuationTable) {
    struct Case {
        float volume;
        int attenuation;
        float clamped;
    };
    const Case cases[] = {
        {0.0f, -9600, 0.0f},   {0.1f, -3000, 0.1f},  {0.5f, -903, 0.5f},     {1.0f, 0, 1.0f},
        {0.125f, -2709, 0.125f}, {0.0001f, -9600, 0.0001f},  // -12000 before the clamp
        {2.0f, 0, 1.0f},       {-0.5f, -9600, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), -9600, 0.0f},
    };
    for (const Case& c : cases) {
        float v = c.volume;
        EXPECT_EQ(c.attenuation, VolumeToAttenuation(v)) << c.volume;
        EXPECT_EQ(c.clamped, v) << c.volume;  // the argument is clamped in place
    }
}

TEST(Volume, GainOfAnAttenuation) {
    EXPECT_FLOAT_EQ(1.0f, AttenuationToGain(0));
    EXPECT_NEAR(0.3535f, AttenuationToGain(-903), 0.0005f);  // half volume
    EXPECT_NEAR(0.0316f, AttenuationToGain(-3000), 0.0005f);
    EXPECT_LT(AttenuationToGain(-9600), 0.00002f);
}

}  // namespace
