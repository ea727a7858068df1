// The spark burst: its lines fade over the life and go on the frame after, the fan's angles with
// and without the spin flag, the tilt up and down by turns, and the cap of 36 lines.
#include "task/game/effect_spark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effect_kinds_fixture.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

using SparkTest = EffectKindTest;

// The burst's task: the newest registered object.
Handle NewestTask(const std::vector<Handle>& tasks) { return tasks.empty() ? Handle() : tasks.back(); }

// The angle about y of a line's reach (from +z toward +x), in 0..2π.
float YawOf(Vector3 d) {
    // atan2(x, z) measures from +z toward +x, and negative results are shifted up by 2π. For
    // example, d = (−1, 0, 0) gives −π/2, which becomes 3π/2.
    const float a = std::atan2(d.x, d.z);
    return a < 0.0f ? a + 2.0f * PI : a;
}
// The inner fmod can return a negative value; adding 2π and taking fmod again maps it into 0..2π.
// For example, −1 becomes about 5.283.
float Wrapped(float a) { return std::fmod(std::fmod(a, 2.0f * PI) + 2.0f * PI, 2.0f * PI); }
void ExpectSameAngle(float expected, float actual, const char* what) {
    // Taking the smaller of d and 2π − d lets angles on either side of 0 compare as near. For
    // example, 0.0001 and 2π − 0.0001 are only 0.0002 apart.
    const float d = std::fabs(Wrapped(expected) - Wrapped(actual));
    EXPECT_LT(std::min(d, 2.0f * PI - d), 1e-3f) << what << ": " << expected << " against " << actual;
}

TEST_F(SparkTest, ALifeOfTenFadesTheLinesFrom229ToZeroAndTheBurstIsGoneOnThe11thFrame) {
    const int sprites = PG::GetSpriteFreeCount(), ccbs = PG::GetCcbFreeCount();
    // The burst is made at 10, 1, 10 with four red lines, a starting radius of 0.5 and a life of
    // 10.
    CreateSparkBurst(10, 1, 10, 4, 0.5f, 10, 255, 0, 0, 0, 0);
    const Handle h = NewestTask(RegisteredTasks());
    ASSERT_TRUE(Alive(h));
    const SparkBurstWork& w = WorkOf<SparkBurstWork>(h);
    // Creation takes one sprite for each line.
    EXPECT_EQ(sprites - 4, PG::GetSpriteFreeCount());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SPARK_LINE_PRIORITY, PriorityOf(w.pLines[i]));
        EXPECT_EQ(0xFFFF0000u, w.pLines[i]->rec.colour) << "opaque at creation";
    }

    std::vector<int> alphas;
    for (int frame = 1; frame <= 10; ++frame) {
        Frames(1);
        ASSERT_TRUE(Alive(h)) << "frame " << frame;
        const std::uint32_t colour = w.pLines[0]->rec.colour;
        alphas.push_back(static_cast<int>(colour >> 24));
        EXPECT_EQ(0xFF0000u, colour & 0xFFFFFFu) << "the colour stays red";
        for (int i = 1; i < 4; ++i) EXPECT_EQ(colour, w.pLines[i]->rec.colour);
        // The radius grows by 0.1 a frame, so on frame 3 it is 0.8.
        EXPECT_NEAR(0.5f + 0.1f * frame, w.fRadius, 1e-4f);
    }
    // These values are 255 × (10 − frame) / 10 with the fraction dropped. For example, frame 1
    // gives 229.5, which becomes 229, and frame 3 gives 178.5, which becomes 178.
    EXPECT_EQ((std::vector<int>{229, 204, 178, 153, 127, 102, 76, 51, 25, 0}), alphas);
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount()) << "every line given back";
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
}

TEST_F(SparkTest, TheFanStartsAtCounterTimesStepWithTheSpinFlagAndAtZeroWithout) {
    for (int spin : {0, 1}) {
        CreateSparkBurst(20, 1, 20, 4, 0.5f, 10, 255, 255, 255, spin, 0);
        const Handle h = NewestTask(RegisteredTasks());
        SparkBurstWork& w = WorkOf<SparkBurstWork>(h);
        for (int frame = 1; frame <= 3; ++frame) {
            Frames(1);
            // With the spin flag the fan starts at frame × 25.5, which the wrapped comparison
            // reduces. For example, frame 1 gives 25.5 − 8π ≈ 0.367.
            const float offset = spin != 0 ? frame * 25.5f : 0.0f;
            // The angles add up: line i stands i × π / 4 beyond line i − 1.
            float angle = offset;
            for (int i = 0; i < 4; ++i) {
                // Because the steps add up, the lines stand at offset, offset + π/4, offset + 3π/4
                // and offset + 6π/4.
                angle += i * PI / 4.0f;
                const LineDrawRec& line = w.pLines[i]->rec;
                const Vector3 d = line.pointB - w.vCentre;
                ExpectSameAngle(angle, YawOf(d), "yaw");
                const float r = w.fRadius;
                // Even lines tilt up by π/8 and odd lines tilt down by π/8. The outer point's
                // height is therefore ±r sin(π/8), and its horizontal reach is r cos(π/8).
                EXPECT_NEAR((i % 2 == 0 ? 1.0f : -1.0f) * r * std::sin(PI / 8.0f), d.y, 1e-4f) << "tilt of line " << i;
                EXPECT_NEAR(r * std::cos(PI / 8.0f), std::hypot(d.x, d.z), 1e-4f);
                // The inner end of each line lies on the same ray, at a fifth of the outer point's
                // offset from the centre.
                const Vector3 inner = line.pointA - w.vCentre;
                EXPECT_NEAR(0.2f * d.x, inner.x, 1e-5f);
                EXPECT_NEAR(0.2f * d.y, inner.y, 1e-5f);
                EXPECT_NEAR(0.2f * d.z, inner.z, 1e-5f);
            }
        }
        // Deleting the burst here, instead of waiting out its life of 10, makes each spin case
        // start with no burst of its own left.
        DeleteGameObject(w.entry);
        EXPECT_FALSE(Alive(h));
    }
}

TEST_F(SparkTest, ABurstHoldsAtMost36LinesAndANegativeCountNone) {
    const struct {
        int count;
        int lines;
    } cases[] = {{1, 1}, {16, 16}, {36, 36}, {37, 36}, {200, 36}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        const int sprites = PG::GetSpriteFreeCount();
        CreateSparkBurst(5, 1, 5, c.count, 0.5f, 10, 0, 255, 0, 1, 0);
        const Handle h = NewestTask(RegisteredTasks());
        SparkBurstWork& w = WorkOf<SparkBurstWork>(h);
        EXPECT_EQ(c.lines, w.nLines) << c.count;
        EXPECT_EQ(sprites - c.lines, PG::GetSpriteFreeCount()) << c.count;
        Frames(1);
        // The priority is checked after one frame, which shows the lines stay in the draw list
        // once the burst has run.
        for (int i = 0; i < c.lines; ++i) EXPECT_EQ(SPARK_LINE_PRIORITY, PriorityOf(w.pLines[i])) << c.count << " line " << i;
        DeleteGameObject(w.entry);
        // Deleting the burst gives back every line's sprite at once.
        EXPECT_EQ(sprites, PG::GetSpriteFreeCount()) << c.count;
    }
}

}  // namespace
