// The water surface: its 25 × 25 grid, the plane at the run's water level, the texture's 32 cells,
// the bob and the waves on the one shared clock, and 666 raising or lowering the level 0.01 a frame
// for 99 frames (a second 666 during a change ignored).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "field_fixture.h"
#include "task/game/objfield/obj_watersurface.h"

namespace {

class WaterSurfaceTest : public FieldObjectTest {
protected:
    // Every case starts at water level -0.1 with animation 0. The wave clock is saved first so
    // that TearDown can put it back.
    void SetUp() override {
        FieldObjectTest::SetUp();
        savedClock = WaterWaveClock();
        RunObject().SetWaterLevel(-0.1f);
        RunObject().SetWaterAnimation(0);
    }
    void TearDown() override {
        WaterWaveClock() = savedClock;  // shared by the whole program
        FieldObjectTest::TearDown();
    }
    static WaterSurfaceWork& Water(Handle h) { return FieldWork<WaterSurfaceWork>(h); }
    static MeshItem& Grid(Handle h) { return *MeshFileServicePG::GetData(Water(h).hMesh)->Get(0); }
    // Counts the frames run while the surface stays in WaterLevelState, capped at 200 so a change
    // that never ends cannot hang the test.
    int FramesChanging(Handle h) {
        int n = 0;
        while (ProcessOf(h) == &WaterLevelState && n < 200) {
            Frames(1);
            ++n;
        }
        return n;
    }

    float savedClock = 0.0f;
};

// Unlike the dry-ice sheet, this grid runs from 0 to 120 rather than around the origin. Vertex r ×
// 25 + c lies at x = 5c and z = 5r with u = 2c and v = 2r. For example, (12, 3) gives x 15, z 60,
// u 6, v 24.
TEST_F(WaterSurfaceTest, TheGridCoversOneHundredTwentyInFiveUnitCells) {
    const Handle h = CreateWaterSurface();
    const MeshItem& g = Grid(h);
    ASSERT_EQ(625, g.nVerticesNum);
    ASSERT_EQ(1152, g.nFacesNum);
    const struct {
        int r, c;
        float x, z, u, v;
    } cases[] = {{0, 0, 0, 0, 0, 0}, {0, 24, 120, 0, 48, 0}, {24, 0, 0, 120, 0, 48}, {12, 3, 15, 60, 6, 24}};
    for (const auto& c : cases) {
        const MeshVertex& v = g.pVertices[c.r * 25 + c.c];
        EXPECT_EQ(c.x, v.position.x) << c.r << " " << c.c;
        EXPECT_EQ(c.z, v.position.z);
        EXPECT_EQ(0.0f, v.position.y);
        EXPECT_NEAR(c.u, v.u, 1e-4f);
        EXPECT_NEAR(c.v, v.v, 1e-4f);
        EXPECT_EQ(0x64009BFFu, v.color);
    }
    const std::uint16_t first[6] = {0, 26, 1, 0, 25, 26};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(first[i], g.pIndices[i]);
    // The last cell's second triangle.
    EXPECT_EQ(23 * 25 + 23 + 26, g.pIndices[1152 * 3 - 1]);
    const ScrollMeshSprite& s = *Water(h).pSprite;
    EXPECT_EQ(WATER_TEXTURE_SLOT, s.rec.textureSlot);
    EXPECT_EQ(WATER_EXTRA, s.rec.extra);
    EXPECT_EQ(WATER_SPRITE_PRIORITY, PriorityOf(Water(h).pSprite));
}

TEST_F(WaterSurfaceTest, TheTextureStepsThroughThirtyTwoCellsOfAnEighth) {
    const struct {
        float phase, u, v;
    } cases[] = {{0.0f, 0, 0},          {2.7f, 0.375f, 0},      {3.7f, 0, 0.125f},
                 {30.9f, 0.375f, 0.875f}, {31.7f, 0, 0}, {45.0f, 0.125f, 0.375f}};
    const Handle h = CreateWaterSurface();
    WaterSurfaceWork& w = Water(h);
    // The phase is set directly and AnimateWaterTexture is called by hand, so the cell is checked
    // without running frames.
    for (const auto& c : cases) {
        w.texturePhase = c.phase;
        AnimateWaterTexture(w);
        EXPECT_EQ(c.u, w.pSprite->rec.startU) << c.phase;
        EXPECT_EQ(c.v, w.pSprite->rec.startV) << c.phase;
    }
    // A new cell every 2.5 frames.
    w.texturePhase = 0.0f;
    // Five frames from phase 0 at a cell every 2.5 frames move two cells: 2 × 0.125 = 0.25 in u.
    Frames(5);
    EXPECT_EQ(0.25f, w.pSprite->rec.startU);
}

// With animation 0 the sprite follows the level through its base height only. The offset and the
// vertex heights stay 0.
TEST_F(WaterSurfaceTest, WithoutAnimationThePlaneLiesFlatAtTheWaterLevel) {
    const Handle h = CreateWaterSurface();
    RunObject().SetWaterLevel(0.7f);
    Frames(30);
    EXPECT_EQ(0.7f, Water(h).pSprite->rec.baseHeight);
    EXPECT_EQ(0.0f, Water(h).pSprite->rec.heightOffset);
    EXPECT_EQ(0.0f, Grid(h).pVertices[300].position.y);
}

TEST_F(WaterSurfaceTest, Code0RaisesTheWaterByNinetyNineHundredthsAndASecondCodeIsIgnored) {
    const struct {
        int code;
        float level;
    } cases[] = {{0, -0.1f + 0.99f}, {1, -0.1f - 0.99f}};
    for (const auto& c : cases) {
        RunObject().SetWaterLevel(-0.1f);
        const Handle h = CreateWaterSurface();
        // The script command returns 1 and puts the surface into WaterLevelState at once.
        EXPECT_EQ(1, Run("@SENDMSG WATERSURFACE 666 " + std::to_string(c.code)));
        EXPECT_EQ(&WaterLevelState, ProcessOf(h));
        Frames(1);
        // A second number during the change leaves the end level unchanged; it is not added to the
        // change.
        SendTaskMessage(h, TASKMSG_NUMBER, c.code, Handle());  // ignored
        EXPECT_EQ(100, FramesChanging(h) + 1);  // the level changes on 99 frames, the 100th ends it
        EXPECT_NEAR(c.level, RunObject().GetWaterLevel(), 1e-4f) << c.code;
        // When the change ends, the sprite's base height matches the run's water level, and ten
        // frames later the level is still where the change left it.
        EXPECT_EQ(RunObject().GetWaterLevel(), Water(h).pSprite->rec.baseHeight);
        EXPECT_EQ(&WaterIdleState, ProcessOf(h));
        Frames(10);
        EXPECT_NEAR(c.level, RunObject().GetWaterLevel(), 1e-4f);
        MsgDelete.Send(h, Handle());
        EXPECT_FALSE(Alive(h));
    }
}

TEST_F(WaterSurfaceTest, OtherCodesAndNamesAreNotTaken) {
    const Handle h = CreateWaterSurface();
    // Code 2 leaves the surface idle, and MsgIsName takes only the full name.
    SendTaskMessage(h, TASKMSG_NUMBER, 2, Handle());
    EXPECT_EQ(&WaterIdleState, ProcessOf(h));
    EXPECT_EQ(1, MsgIsName.Send(h, "WATERSURFACE", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, "WATER", Handle()));
}

// The offset is sin(time) × 0.2 + 0.2, so it ranges from 0 to 0.4. Seventy frames are long enough
// to come within 1e-3 of both ends.
TEST_F(WaterSurfaceTest, TheBobRisesUpToFourTenthsAboveTheLevel) {
    RunObject().SetWaterAnimation(WATER_ANIMATION_BOB);
    const Handle h = CreateWaterSurface();
    float low = 1.0f, high = -1.0f;
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        const float b = Water(h).pSprite->rec.heightOffset;
        EXPECT_NEAR(std::sin(Water(h).time) * 0.2f + 0.2f, b, 1e-6f);
        low = std::min(low, b);
        high = std::max(high, b);
    }
    EXPECT_NEAR(0.0f, low, 1e-3f);
    EXPECT_NEAR(0.4f, high, 1e-3f);
}

TEST_F(WaterSurfaceTest, WavesRunOnOneClockSharedByEverySurfaceAndStayWhenTheAnimationChanges) {
    RunObject().SetWaterAnimation(WATER_ANIMATION_WAVES);
    const Handle a = CreateWaterSurface();
    const Handle b = CreateWaterSurface();
    const float start = WaterWaveClock();
    Frames(3);
    // Two surfaces each advance the shared clock once a frame, so three frames add 6 steps.
    EXPECT_NEAR(start + 6 * WATER_WAVE_STEP, WaterWaveClock(), 1e-5f);
    const float clock = WaterWaveClock();
    const struct {
        int i, j;
    } cases[] = {{0, 0}, {3, 7}, {24, 24}};
    for (const auto& c : cases) {
        // Vertex (i, j) stands at sin(clock + 1.57(i + 1) + 1.57(j + 1)). Surface b computes this
        // from the same clock that surface a also advanced.
        const float expected = std::sin(clock + 1.57f * (c.i + 1) + 1.57f * (c.j + 1));
        EXPECT_NEAR(expected, Grid(b).pVertices[c.i * 25 + c.j].position.y, 1e-5f) << c.i << " " << c.j;
    }
    const float kept = Grid(a).pVertices[3 * 25 + 7].position.y;
    EXPECT_NE(0.0f, kept);
    // After switching to the bob, the wave heights stay as they were, the clock stops, and the
    // bob's offset takes over.
    RunObject().SetWaterAnimation(WATER_ANIMATION_BOB);
    Frames(5);
    EXPECT_EQ(kept, Grid(a).pVertices[3 * 25 + 7].position.y);
    EXPECT_EQ(clock, WaterWaveClock());
    EXPECT_GT(Water(a).pSprite->rec.heightOffset, 0.0f);
}

}  // namespace
