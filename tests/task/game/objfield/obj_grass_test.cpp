// Grass: the hero's touch shakes a tuft for 10 frames with sound 4 (a second touch inside them is
// not noticed), a strike cuts it (four leaves, three bugs with flag bit 0, the tuft gone), the
// camera's radius-4 sensor shows it, and the wind bends the shared model between its two poses.
#include <gtest/gtest.h>

#include <cmath>

#include "field_fixture.h"
#include "system/resource/model_slots.h"
#include "task/game/objfield/obj_bug.h"
#include "task/game/objfield/obj_grass.h"

namespace {

class GrassTest : public FieldObjectTest {
protected:
    static GrassWork& Tuft(Handle h) { return FieldWork<GrassWork>(h); }
};

TEST_F(GrassTest, ATouchShakesTheTuftForTenFramesWithSoundFour) {
    const Handle h = CreateGrass("G1", 10, 0, 10, 0.5f, "Root", 0);
    Frames(1);
    Latch(Tuft(h).sphere, HIT_HERO_BODY);
    Frames(1);  // the tuft reads the touch: shaking from here
    ASSERT_EQ(&GrassShakingState, ProcessOf(h));
    EXPECT_EQ(1, CountSound(GRASS_SOUND));
    EXPECT_NE(0.0f, std::fabs(Tuft(h).dirX) + std::fabs(Tuft(h).dirZ));
    int frames = 0;
    while (ProcessOf(h) == &GrassShakingState && frames < 50) {
        if (frames == 3) Latch(Tuft(h).sphere, HIT_HERO_BODY);  // a second touch: not noticed
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(10, frames);
    EXPECT_EQ(&GrassStandingState, ProcessOf(h));
    EXPECT_EQ(1, CountSound(GRASS_SOUND));
    // Upright again: the world matrix of (0, yaw, 0) at the position.
    const Matrix4 upright = FieldWorld(0.5f, {10, 0, 10});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(upright.m[r][c], Tuft(h).pModel->rec.world.matrix.m[r][c]);
}

TEST_F(GrassTest, AStrikeCutsItIntoFourLeavesAndBugsOnlyWithFlagBitZero) {
    for (std::uint32_t flags : {0u, 1u, 4u}) {
        const int leaves = Count(&LeafFallProc), bugs = Count(&BugCrawlingState);
        const Handle h = CreateGrass("G", 20, 0, 20, 0, "Root", flags);
        Latch(Tuft(h).sphere, HIT_HERO_ATTACK | HIT_HERO_BODY);
        Frames(1);
        EXPECT_EQ(&GrassCutState, ProcessOf(h));
        EXPECT_EQ(leaves, Count(&LeafFallProc));
        Frames(1);  // the first frame of the cut
        EXPECT_FALSE(Alive(h));
        EXPECT_FALSE(Registered(h));
        EXPECT_EQ(leaves + 4, Count(&LeafFallProc));
        EXPECT_EQ(bugs + ((flags & 1) != 0 ? 3 : 0), Count(&BugCrawlingState)) << flags;
    }
}

TEST_F(GrassTest, ACutWhilePgIsShortOfRoomLeavesOutItsLeavesButNotItsBugs) {
    const Handle h = CreateGrass("G", 20, 0, 20, 0, "Root", 1);
    FillPgTasksLeaving(DECORATION_FREE_RESERVE - 1);
    const int leaves = Count(&LeafFallProc), bugs = Count(&BugCrawlingState);
    Latch(Tuft(h).sphere, HIT_HERO_ATTACK | HIT_HERO_BODY);
    Frames(2);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(leaves, Count(&LeafFallProc));
    EXPECT_EQ(bugs + 3, Count(&BugCrawlingState));
}

TEST_F(GrassTest, ABlastNeitherCutsNorShakes) {
    const Handle h = CreateGrass("G", 20, 0, 20, 0, "Root", 0);
    Latch(Tuft(h).sphere, 1u << 11);
    Frames(1);
    EXPECT_EQ(&GrassStandingState, ProcessOf(h));
}

TEST_F(GrassTest, TheNearSensorShowsIt) {
    const Handle h = CreateGrass("G", 20, 0, 20, 0, "Root", 0);
    Latch(Tuft(h).sphere, 0, SENSOR_NEAR);
    Frames(1);
    EXPECT_EQ(0u, Tuft(h).pModel->rec.attribute & ATR_HIDE);
    EXPECT_EQ(ATR_ENABLE_VERTEXCOLOR, Tuft(h).pModel->rec.attribute);
    Frames(1);  // no sensor in the last pass
    EXPECT_EQ(ATR_HIDE, Tuft(h).pModel->rec.attribute & ATR_HIDE);
    const MeshDrawRec& rec = Tuft(h).pModel->rec;
    EXPECT_EQ(GRASS_MESH_ITEM, rec.meshIndex);
    EXPECT_EQ(2, rec.textureSlot);
    EXPECT_EQ(0xFFFF00u, rec.colour);
    EXPECT_EQ(21, PriorityOf(Tuft(h).pModel));
}

TEST_F(GrassTest, TheWindMorphsTheSharedModelAndIgnoresDelete) {
    // The first vertex of the poses: 7 at x 0, 8 at x 1 (the test file's items all match).
    GetResMeshItem(11, GRASS_WIND_ITEM_A)->pVertices[0].position.x = 0.0f;
    GetResMeshItem(11, GRASS_WIND_ITEM_B)->pVertices[0].position.x = 1.0f;
    const Handle h = CreateGrassMorph();
    EXPECT_FALSE(Registered(h));
    Frames(1);
    // phase 0.06: w = (sin + 1) / 2, the base = w × A + (1 − w) × B.
    const float w = (std::sin(0.06f) + 1.0f) / 2.0f;
    EXPECT_NEAR(1.0f - w, GetResMeshItem(11, GRASS_MESH_ITEM)->pVertices[0].position.x, 1e-5f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, SendTaskMessage(h, MsgDelete.GetId(), 0, Handle()));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Alive(h));
}

}  // namespace
