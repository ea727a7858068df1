// Rain, fallen leaves and map sounds: the rain's ten strokes ahead of its target and their rings on
// the ground, placed anew each frame and hidden once the target has ended (it is asked nothing
// then); the leaves' offsets and their chance; the sound's interval and chance; the "@3DMAP" lines
// that make them.
#include "task/game/map_weather.h"

#include <gtest/gtest.h>

#include <set>

#include "map_fixture.h"
#include "map_target.h"
#include "support/stop_matchers.h"
#include "system/sound/played_sounds.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/task.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

class MapWeatherTest : public MapTest {
protected:
    static FieldEffectRain* Rain(Handle h) { return EffectWorkOf<FieldEffectRain>(h); }
    static const LineDrawRec& Drop(Handle h, int i) { return Rain(h)->pDrops[i]->rec; }
};

TEST_F(MapWeatherTest, RainDrawsTenStrokesInTheSquareAheadOfItsTargetWithRingsOnTheGroundBelow) {
    MapTarget target;
    target.position = {50.0f, 2.0f, 60.0f};
    target.facing = {3.0f, 0.0f, 0.0f};  // reduced to the unit x
    const Handle hRain = CreateFieldEffectRain(target.hTask, 0);
    EXPECT_EQ(1, MsgIsName.Send(hRain, RAIN_NAME, Handle()));
    for (int i = 0; i < RAIN_DROP_NUM; ++i) {
        const LineDrawRec& line = Drop(hRain, i);
        EXPECT_EQ(RAIN_DROP_COLOUR, line.colour);
        EXPECT_EQ(RAIN_ALPHA, line.alpha);
        EXPECT_EQ(0u, line.attribute & ATR_HIDE);
        EXPECT_FLOAT_EQ(line.pointA.x, line.pointB.x);
        EXPECT_FLOAT_EQ(line.pointA.z, line.pointB.z);
        EXPECT_FLOAT_EQ(1.0f, line.pointB.y - line.pointA.y) << "a stroke of length 1";
        // One unit ahead (+x), within ±3 either way; the lower end from 0.5 below to level.
        EXPECT_GE(line.pointA.x, 51.0f - 3.0f);
        EXPECT_LE(line.pointA.x, 51.0f + 3.0f);
        EXPECT_GE(line.pointA.z, 60.0f - 3.0f);
        EXPECT_LE(line.pointA.z, 60.0f + 3.0f);
        EXPECT_GE(line.pointA.y, 1.5f);
        EXPECT_LE(line.pointA.y, 2.0f);
        // Its ring lies on the flat ground (height 0) under the lower end, shown.
        const FlatRingWork* ring = EffectWorkOf<FlatRingWork>(Rain(hRain)->hRipples[i]);
        ASSERT_NE(nullptr, ring);
        EXPECT_FLOAT_EQ(line.pointA.x, ring->x);
        EXPECT_FLOAT_EQ(0.0f, ring->y);
        EXPECT_FLOAT_EQ(line.pointA.z, ring->z);
        EXPECT_EQ(0u, ring->pSprite->rec.attribute & ATR_HIDE);
    }
    // Standing still it still flickers: the next frame places the strokes anew.
    const Vector3 before = Drop(hRain, 0).pointA;
    Frames(1);
    const Vector3 after = Drop(hRain, 0).pointA;
    // At least one of x and z must differ after a frame.
    EXPECT_FALSE(before.x == after.x && before.z == after.z);
}

TEST_F(MapWeatherTest, RainWhoseTargetHasEndedHidesItsDropsAndAsksItNothing) {
    MapTarget target;
    target.position = {50.0f, 0.0f, 60.0f};
    const Handle hRain = CreateFieldEffectRain(target.hTask, 0);
    // Two frames with the target alive before it ends.
    Frames(2);
    target.End();
    const int asks = target.positionAsks;
    Frames(3);
    EXPECT_EQ(asks, target.positionAsks) << "an ended target is not asked";
    ASSERT_TRUE(PG::EnableTaskHandle(hRain)) << "the rain goes on with the pool";
    // Every stroke is hidden once its target is gone.
    for (int i = 0; i < RAIN_DROP_NUM; ++i) EXPECT_NE(0u, Drop(hRain, i).attribute & ATR_HIDE) << i;
    // The rain ignores a number message and returns 0.
    EXPECT_EQ(0, PG::SendTaskMessage(hRain, TASKMSG_NUMBER, 5, Handle())) << "666 does nothing";
}

TEST_F(MapWeatherTest, DeletedRainFreesItsLines) {
    MapTarget target;
    const Handle hRain = CreateFieldEffectRain(target.hTask, 0);
    // Counted just before the delete; only the rain's own object goes.
    const int before = ObjectCount();
    DeleteGameObject(Rain(hRain)->entry);
    EXPECT_FALSE(PG::EnableTaskHandle(hRain));
    EXPECT_EQ(before - 1, ObjectCount()) << "the rings are left to the pool";
}

TEST(MapLeaves, OffsetsRunFromMinusTheSpreadToNineTenthsOfItInTenthSteps) {
    const struct {
        int draw;
        float offset;
    } cases[] = {{0, -2.0f}, {1, -1.8f}, {10, 0.0f}, {11, 0.2f}, {19, 1.8f}};
    // The offset is -spread + draw times spread / 10: spread 2 and draw 11 give -2 + 2.2 = 0.2,
    // and draw 19 gives 1.8.
    for (const auto& c : cases) EXPECT_NEAR(c.offset, LeafOffset(c.draw, 2.0f), 1e-6f) << c.draw;
}

TEST_F(MapWeatherTest, LeavesFallEveryIntervalForChanceOneAndOftenerNeverForLargerChances) {
    // Chance 1 (and 0): a leaf on every interval-th frame, none between.
    for (int chance : {0, 1}) {
        const int before = ObjectCount();
        // Interval 5: a leaf on the fifth frame and on every fifth after.
        const Handle hLeaves = CreateFieldEffectFallenLeaves({100.0f, 0.0f, 100.0f}, 2.0f, 5, chance);
        Frames(4);
        EXPECT_EQ(before + 1, ObjectCount()) << "only the leaves' own task, chance " << chance;
        Frames(1);
        EXPECT_EQ(before + 2, ObjectCount()) << "one leaf on the fifth frame, chance " << chance;
        Frames(5);
        EXPECT_EQ(before + 3, ObjectCount()) << "and the next on the tenth, chance " << chance;
        // Each chance's leaves are deleted so the next starts its count afresh.
        DeleteGameObject(EffectWorkOf<FieldEffectFallenLeaves>(hLeaves)->entry);
    }
    // Chance 200 every frame: far fewer than one a frame.
    const int before = ObjectCount();
    CreateFieldEffectFallenLeaves({100.0f, 0.0f, 100.0f}, 2.0f, 1, 200);
    Frames(20);
    // Less the leaves' own task: fewer than 10 leaves in 20 frames.
    EXPECT_LT(ObjectCount() - before - 1, 10);
}

TEST_F(MapWeatherTest, NoLeafFallsWhilePgIsShortOfRoom) {
    CreateFieldEffectFallenLeaves({100.0f, 0.0f, 100.0f}, 2.0f, 1, 1);
    // One task short of the reserve; with interval 1 and chance 1, each of the 10 frames would
    // otherwise drop a leaf.
    FillPgTasksLeaving(DECORATION_FREE_RESERVE - 1);
    const int before = ObjectCount();
    Frames(10);
    EXPECT_EQ(before, ObjectCount());
}

TEST_F(MapWeatherTest, ASoundWithChanceOnePlaysOnEveryIntervalAndOneWithChanceFourLess) {
    PlayedSounds sounds;
    // Slot 12, interval 60, chance 1.
    const Handle hSound = CreateSoundEffect(12, 60, 1);
    EXPECT_EQ(1, MsgIsName.Send(hSound, SOUNDEFFECT_NAME, Handle()));
    // 59 frames: nothing yet; the first sound comes on the 60th.
    Frames(59);
    EXPECT_EQ(0, sounds.Count(12));
    EXPECT_EQ(SOUNDEFFECT_PRIORITY, RESTCB::GetTask(hSound)->priority) << "moved from 14 to run";
    Frames(1);
    EXPECT_EQ(1, sounds.Count(12));
    Frames(120);
    // 120 more frames bring the 120th and 180th frames: 3 in all.
    EXPECT_EQ(3, sounds.Count(12));
    DeleteGameObject(EffectWorkOf<SoundEffect>(hSound)->entry);

    sounds.Take();
    // Interval 1, chance 4: about 50 sounds in 200 frames, checked loosely between 10 and 120.
    CreateSoundEffect(13, 1, 4);
    Frames(200);
    EXPECT_GT(sounds.Count(13), 10);
    EXPECT_LT(sounds.Count(13), 120) << "about one frame in four";
}

TEST_F(MapWeatherTest, TheCommandMakesEachKindAndRefusesASoundWithoutPlay) {
    PlaceStanding(30.0f, 30.0f);
    const int before = ObjectCount();
    EXPECT_EQ(1, Map("RAIN PCHR BIT(1,2)"));
    EXPECT_FALSE(Named(RAIN_NAME).IsNull());
    // Position 10 0 10, spread 2, interval 30, chance 4.
    EXPECT_EQ(1, Map("FALLENLEAVES 10 0 10 2 30 4"));
    const FieldEffectFallenLeaves* leaves = EffectWorkOf<FieldEffectFallenLeaves>(Named(FALLENLEAVES_NAME));
    ASSERT_NE(nullptr, leaves);
    EXPECT_FLOAT_EQ(2.0f, leaves->spread);
    EXPECT_EQ(30, leaves->interval);
    EXPECT_EQ(4, leaves->chance);
    // STOP makes nothing and returns 0; only PLAY makes a sound task.
    EXPECT_EQ(0, Map("SOUNDEFFECT STOP 12 120 2"));
    EXPECT_EQ(1, Map("SOUNDEFFECT PLAY 12 120 2"));
    const SoundEffect* sound = EffectWorkOf<SoundEffect>(Named(SOUNDEFFECT_NAME));
    ASSERT_NE(nullptr, sound);
    EXPECT_EQ(12, sound->slot);
    EXPECT_EQ(120, sound->interval);
    EXPECT_EQ(2, sound->chance);
    EXPECT_EQ(before + 3 + RAIN_DROP_NUM, ObjectCount()) << "rain, its ten rings, leaves, sound";
    EXPECT_THROW(Map("RAIN NOBODY"), StopError) << "the named task must exist";
}

}  // namespace
