/*
 * Checks the field service's ground queries and water rules against small worlds built on the
 * spot. Step and water classes depend only on the heights given, so those tests need no setup. The
 * GroundQueries fixture starts the task system, resets the run's space tree and field, and writes
 * flat squares to a test folder to load into numbered height-field slots. Each query test then
 * arranges spaces, sectors and slots, and checks GetGroundHeight's answer together with the ground
 * data and space it leaves for the next caller.
 */
#include "fieldsystem/fieldservice.h"

#include <gtest/gtest.h>

#include <string>

#include "field_fixture.h"
#include "spacesystem/spacesystem.h"
#include "support/stop_matchers.h"
#include "system/file/test_folder.h"
#include "task/game/game_run_field.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

namespace {

// The class depends on a minus b, positive when a is higher. The cases pin the borders: 0.29 is 1
// but 0.3 is 2, 1.19 is 3 but 1.2 is 4, and 2.49 is 4 but 2.5 is 5. Going down, -0.2 is still 0,
// -0.21 is -1, -1.01 is -2 and -1.51 is -3.
TEST(ClassifyStep, ClassesOfTheHeightDifference) {
    struct Case {
        float a, b;
        int step;
    } cases[] = {
        {0.3f, 0, 2},   {0.29f, 0, 1},  {0, 0, 0},     {-0.2f, 0, 0},  {-0.21f, 0, -1}, {-1.5f, 0, -2},
        {-1.51f, 0, -3}, {2.5f, 0, 5},  {-1.0f, 0, -1}, {-1.01f, 0, -2}, {0.7f, 0, 3},   {1.19f, 0, 3},
        {1.2f, 0, 4},   {2.49f, 0, 4},  {0.01f, 0, 1},  {10.5f, 10.2f, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.step, ClassifyStep(c.a, c.b)) << c.a << " - " << c.b;
}

// With the level at 10, anything above it is class 0. Less than 0.3 under is 1 (9.71), 0.3 up to
// 0.5 under is 2 (9.7, 9.51), and 0.5 or more under is 3 however deep. The surface is at the level
// for classes 0 and 1, and 0.3 or 0.5 below it for 2 and 3.
TEST(WaterClasses, DepthAndSurfaceAgainstTheLevel) {
    GameRunField run;
    run.SetWaterLevel(10.0f);
    struct Case {
        float y;
        int depthClass;
    } cases[] = {{10.0f, 1}, {9.7f, 2}, {9.5f, 3}, {10.01f, 0}, {9.71f, 1}, {9.51f, 2}, {-100.0f, 3}};
    for (const Case& c : cases) EXPECT_EQ(c.depthClass, run.GetWaterDepthClass(c.y)) << c.y;
    EXPECT_EQ(9.5f, run.GetWaterSurfaceLevel(3));
    EXPECT_EQ(10.0f - 0.3f, run.GetWaterSurfaceLevel(2));
    EXPECT_EQ(10.0f, run.GetWaterSurfaceLevel(1));
    EXPECT_EQ(10.0f, run.GetWaterSurfaceLevel(0));
}

class GroundQueries : public FieldGeometryTest {
protected:
    void SetUp() override {
        FieldGeometryTest::SetUp();
        StartTaskSystem();
        run.spaceSystem.ResetSpaceSystem();
        run.ResetField();
    }
    void TearDown() override {
        StopTaskSystem();
        FieldGeometryTest::TearDown();
    }
    // Writes a set of one flat square (two triangles) at height h over [x0, x0 + 10] × [0, 10].
    std::string FlatFile(const std::string& name, float x0, float h) {
        TriangleCellSet set;
        // The two triangles share the diagonal from (x0 + 10, 0) to (x0, 10), so they cover the
        // whole square at height h.
        Fill(set, {{{x0, h, 0}, {x0, h, 10}, {x0 + 10, h, 0}}, {{x0 + 10, h, 0}, {x0, h, 10}, {x0 + 10, h, 10}}});
        const std::string path = folder / name;
        SaveTriangleCellSet(set, path.c_str());
        return path;
    }

    TestFolder folder;
    GameRunField run;
};

// A space system with no tree reports no space, while the run's tree reports its root even though
// the query fails; either way the failure leaves the last height at 0.
TEST_F(GroundQueries, NothingLoadedAnswersFalseWithTheEmptyGround) {
    SpaceSystem none;
    EXPECT_FALSE(GetGroundHeight(5, 0, 5, none));
    EXPECT_EQ(0.0f, GetLastGroundData().fHeight);
    EXPECT_EQ(nullptr, GetLastGroundSpace());
    EXPECT_FALSE(GetGroundHeight(5, 0, 5, run.spaceSystem));  // a tree, but slot 0 is empty
    EXPECT_EQ(run.spaceSystem.GetRoot(), GetLastGroundSpace());
}

// Only slots 0 to 9 exist. Loads into 10 or -1 return 0 and name no field, slot 9 takes the
// square's two triangles, and a space pointing at slot 12 finds no ground.
TEST_F(GroundQueries, SlotsOutsideZeroToNineNameNothing) {
    const std::string path = FlatFile("a.tcs", 0, 1);
    EXPECT_EQ(0, LoadHeightFieldSlot(10, path.c_str()));
    EXPECT_EQ(0, run.LoadHeightField(-1, path.c_str()));
    EXPECT_EQ(nullptr, GetHeightField(10));
    EXPECT_EQ(nullptr, GetHeightField(-1));
    EXPECT_EQ(1, run.LoadHeightField(9, path.c_str()));
    ASSERT_NE(nullptr, GetHeightField(9));
    EXPECT_EQ(2, GetHeightField(9)->Triangles().GetNum());
    run.spaceSystem.GetRoot()->SetHeightFieldSlot(12);
    EXPECT_FALSE(GetGroundHeight(5, 0, 5, run.spaceSystem));
}

// The split at x = 50 gives the leaves A_F and A_B. A_B keeps slot 0 and answers height 1 at x =
// 5, while A_F, set to slot 3, answers 4 at x = 65.
TEST_F(GroundQueries, TheLeafsSlotAnswersAndItsAnswerStaysForTheCaller) {
    run.spaceSystem.SplitSpace({50, 0, 0}, {1, 0, 0}, "A");
    run.LoadHeightField(0, FlatFile("zero.tcs", 0, 1).c_str());
    run.LoadHeightField(3, FlatFile("three.tcs", 60, 4).c_str());
    run.spaceSystem.FindSpace("A_F")->SetHeightFieldSlot(3);

    EXPECT_TRUE(GetGroundHeight(5, 0, 5, run.spaceSystem));
    EXPECT_EQ(1.0f, GetLastGroundData().fHeight);
    EXPECT_EQ(run.spaceSystem.FindSpace("A_B"), GetLastGroundSpace());
    EXPECT_TRUE(GetGroundHeight(65, 0, 5, run.spaceSystem));
    EXPECT_EQ(4.0f, GetLastGroundData().fHeight);
    EXPECT_EQ(run.spaceSystem.FindSpace("A_F"), GetLastGroundSpace());
    // Even when the query fails, the last space is still the leaf that was searched.
    EXPECT_FALSE(GetGroundHeight(5 + 60, 0, 50, run.spaceSystem));  // slot 3 has nothing there
    EXPECT_EQ(0.0f, GetLastGroundData().fHeight);
    EXPECT_EQ(run.spaceSystem.FindSpace("A_F"), GetLastGroundSpace());
}

// The sector's box spans x and z from 0 to 10, but slot 2's square starts at x = 20. The sector
// therefore finds nothing at (5, 5), and the root answers from slot 0.
TEST_F(GroundQueries, ASectorWithoutGroundPassesTheSearchOnToTheTree) {
    run.LoadHeightField(0, FlatFile("zero.tcs", 0, 1).c_str());
    run.LoadHeightField(2, FlatFile("two.tcs", 20, 2).c_str());  // nothing under x < 20
    Sector* sector = run.spaceSystem.CreateSector({0, -10, 0}, {10, 10, 10}, "Hut");
    sector->space.SetHeightFieldSlot(2);
    EXPECT_TRUE(GetGroundHeight(5, 0, 5, run.spaceSystem));
    EXPECT_EQ(1.0f, GetLastGroundData().fHeight);
    EXPECT_EQ(run.spaceSystem.GetRoot(), GetLastGroundSpace());
}

// Both boxes are the same, so the sector created first answers, with slot 1 at height 7. (10, 10,
// 10) is the boxes' far corner, so faces count as inside.
TEST_F(GroundQueries, TheFirstSectorThatAnswersWins) {
    run.LoadHeightField(0, FlatFile("zero.tcs", 0, 1).c_str());
    run.LoadHeightField(1, FlatFile("one.tcs", 0, 7).c_str());
    run.LoadHeightField(2, FlatFile("two.tcs", 0, 9).c_str());
    Sector* first = run.spaceSystem.CreateSector({0, -10, 0}, {10, 10, 10}, "First");
    Sector* second = run.spaceSystem.CreateSector({0, -10, 0}, {10, 10, 10}, "Second");
    first->space.SetHeightFieldSlot(1);
    second->space.SetHeightFieldSlot(2);
    EXPECT_TRUE(GetGroundHeight(10, 10, 10, run.spaceSystem));  // on the faces of both boxes
    EXPECT_EQ(7.0f, GetLastGroundData().fHeight);
    EXPECT_EQ(&first->space, GetLastGroundSpace());
    EXPECT_TRUE(GetGroundHeight(5, 11, 5, run.spaceSystem));  // above both boxes: the tree
    EXPECT_EQ(1.0f, GetLastGroundData().fHeight);
}

// The triangle rises one unit per unit of x, so its downhill x at (2, 2) is -0.5. An empty slot
// and a slot outside 0 to 9 both give a zero vector.
TEST_F(GroundQueries, SlopeAndCrossedEdgeBySlot) {
    TriangleCellSet set;
    Fill(set, {{{0, 0, 0}, {0, 0, 10}, {10, 10, 0}}});
    const std::string path = folder / "slope.tcs";
    SaveTriangleCellSet(set, path.c_str());
    run.LoadHeightField(4, path.c_str());
    EXPECT_NEAR(-0.5f, run.GetSlopeDirection(4, 2, 2).x, 1e-6f);
    EXPECT_EQ(0.0f, run.GetSlopeDirection(5, 2, 2).x);   // an empty slot
    EXPECT_EQ(0.0f, run.GetSlopeDirection(11, 2, 2).x);  // no slot
    // The path from x = -2 to x = 2 at z = 2 crosses the edge P→Q, from (0, 0, 0) to (0, 0, 10).
    // The ray form with direction +x and length 4 ends at the same point and finds the same edge.
    const EdgeCrossing direct = FindCrossedEdge(4, Vector3{-2, 0, 2}, Vector3{2, 0, 2});
    EXPECT_EQ(0, direct.bNone);
    EXPECT_EQ(0.0f, direct.vStart.x);  // P→Q, the edge x = 0
    EXPECT_EQ(10.0f, direct.vEnd.z);
    const EdgeCrossing ray = FindCrossedEdge(4, Vector3{-2, 0, 2}, Vector3{1, 0, 0}, 4.0f);
    EXPECT_EQ(0, ray.bNone);
    EXPECT_EQ(10.0f, ray.vEnd.z);
    EXPECT_EQ(1, FindCrossedEdge(10, Vector3{-2, 0, 2}, Vector3{2, 0, 2}).bNone);
}

TEST_F(GroundQueries, ResetFieldKeepsTheWaterLevelAndReleaseEndsTheSlots) {
    run.SetWaterLevel(3.5f);
    run.SetWaterAnimation(2);
    std::snprintf(run.szAreaName, sizeof(run.szAreaName), "%s", "湖の畔");
    run.ResetField();
    EXPECT_EQ(3.5f, run.GetWaterLevel());
    EXPECT_EQ(0, run.nWaterAnimation);
    EXPECT_STREQ("", run.szAreaName);

    // The free-task count is taken before the load. After the release it has grown by
    // HEIGHTFIELD_SLOT_NUM, so the release ends a task for every slot, not just the loaded one.
    const int freeTasks = PG::GetTaskFreeCount();
    std::uint32_t usedBefore = 0, freeUnits = 0, used = 0;
    PG::GetMemoryUsage(&usedBefore, &freeUnits);
    run.LoadHeightField(0, FlatFile("zero.tcs", 0, 1).c_str());
    ReleaseHeightFieldSlots();
    EXPECT_EQ(freeTasks + HEIGHTFIELD_SLOT_NUM, PG::GetTaskFreeCount());
    EXPECT_EQ(nullptr, GetHeightField(0));
    PG::GetMemoryUsage(&used, &freeUnits);
    EXPECT_LT(used, usedBefore);  // the ten holders and the loaded field are back
    ReleaseHeightFieldSlots();      // nothing left to release
    EXPECT_FALSE(GetGroundHeight(5, 0, 5, run.spaceSystem));
}

// Reinitialising the pool drops the loaded slot with no release call.
TEST_F(GroundQueries, SlotsOfAReinitialisedPoolAreGone) {
    run.LoadHeightField(0, FlatFile("zero.tcs", 0, 1).c_str());
    PG::Initialize();
    EXPECT_EQ(nullptr, GetHeightField(0));
}

}  // namespace
