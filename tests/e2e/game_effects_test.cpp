// Effects drawn in the running game on the sample world, headless: a flat ring half grown on the
// ground before the standing hero and a still mark (an exclamation mark) above it, read back
// against a golden picture; both end by themselves.
#include <gtest/gtest.h>

#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "platform/sdl/gl_test_support.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;

class E2eEffectsTest : public E2eHeroGameTest {
protected:
};

TEST_F(E2eEffectsTest, ARingOnTheGroundAndAMarkAboveItAreDrawn) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 hero = Position();
    const std::vector<std::uint32_t> before = Frame();
    // He faces +z, the camera behind him: 1.5 ahead of him is in the picture's lower middle.
    const Handle ring = CreateFlatRingEffect(hero.x, hero.y, hero.z + 1.5f, 4.0f, 30, 0);
    CreateMarkEffect(3, hero.x + 0.6f, hero.y + 1.6f, hero.z + 1.0f);
    ASSERT_EQ(10, App().RunFrames(10));
    ASSERT_TRUE(PG::EnableTaskHandle(ring));
    const std::vector<std::uint32_t> shown = Frame();
    EXPECT_TRUE(MatchesGolden("e2e_effects_ring_mark", kWindow, kWindow, shown, kTolerance));
    EXPECT_NE(before, shown);

    ASSERT_EQ(60, App().RunFrames(60));  // the ring and the mark have ended
    EXPECT_FALSE(PG::EnableTaskHandle(ring));
}

}  // namespace
