/*
 * Checks the height field's grid of 10 × 10 cells and the point queries that search it. Triangles
 * are filled into a set in the fixture's memory block, and BuildGrid gives each cell a list of the
 * triangles that touch it, in ascending index order. Queries for height, the triangle under a
 * point, downhill direction and crossed edges find the cell under the point and search the
 * triangles it lists. Points outside the 250 × 250 area are clamped to the border cells. Release
 * returns every block the build took.
 */
#include "fieldsystem/heightfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "support/stop_matchers.h"
#include "system/file/test_folder.h"
#include "system/tools/geometry_hit2d.h"

namespace {

using HeightFields = FieldGeometryTest;

std::vector<int> CellList(const HeightField& field, int row, int column) {
    const HeightFieldCell& cell = field.Cell(row, column);
    return std::vector<int>(cell.pIndices, cell.pIndices + cell.nCount);
}

// Column comes from x and row from z, each the coordinate over 10, truncated and clamped to 0–24.
// So (9.99, 10) is row 1, column 0; 250 and 1e30 clamp to 24, negatives clamp to 0, and a NaN x
// lands in column 0.
TEST(CellIndex, TruncatesAndClampsToTheBorderCells) {
    struct Case {
        float x, z;
        int row, column;
    } cases[] = {
        {0, 0, 0, 0},     {9.99f, 10, 1, 0}, {15, 249, 24, 1}, {250, 250, 24, 24},
        {-5, 300, 24, 0}, {-0.5f, -12, 0, 0}, {1e30f, -1e30f, 0, 24}, {NAN, 35, 3, 0},
    };
    for (const Case& c : cases) {
        const CellIndices at = CellIndex(c.x, c.z);
        EXPECT_EQ(c.row, at.row) << c.x << "," << c.z;
        EXPECT_EQ(c.column, at.column) << c.x << "," << c.z;
    }
}

// A triangle that only touches a cell's edge or corner is still listed there, so the second
// triangle appears in rows 1 and 2 of columns 0 and 1. A triangle wholly outside the area is
// listed nowhere, and a cell with no triangles keeps a null list.
TEST_F(HeightFields, ATriangleIsListedInEveryCellItTouchesAndNoOther) {
    HeightField field;
    Build(field, {
                     {{1, 0, 1}, {1, 0, 9}, {9, 0, 1}},      // inside cell (0, 0)
                     {{10, 0, 20}, {10, 0, 25}, {15, 0, 20}},  // touches x = 10: columns 0 and 1 of row 2
                     {{300, 0, 5}, {300, 0, 9}, {310, 0, 5}},  // outside the area
                 });
    EXPECT_EQ((std::vector<int>{0}), CellList(field, 0, 0));
    EXPECT_TRUE(CellList(field, 0, 1).empty());
    EXPECT_EQ((std::vector<int>{1}), CellList(field, 1, 0));  // touches its corner (10, 20)
    EXPECT_EQ((std::vector<int>{1}), CellList(field, 2, 0));
    EXPECT_EQ((std::vector<int>{1}), CellList(field, 2, 1));
    EXPECT_EQ((std::vector<int>{1}), CellList(field, 1, 1));  // z = 20 is the edge of row 1 too
    EXPECT_TRUE(CellList(field, 3, 1).empty());
    for (int i = 0; i < HEIGHTFIELD_CELL_NUM; ++i) EXPECT_TRUE(CellList(field, i, 24).empty()) << i;
    EXPECT_EQ(nullptr, field.Cell(5, 5).pIndices);
}

// The triangle x + z ≤ 250 meets cell (12, 12) only at (125, 125) and cell (13, 12) only at its
// corner (120, 130). Cell (13, 13) starts at x + z = 260 and stays empty.
TEST_F(HeightFields, ALargeTriangleCoversTheCellsUnderItInAscendingOrder) {
    HeightField field;
    Build(field, {
                     {{0, 0, 0}, {0, 0, 250}, {250, 0, 0}},      // the lower-left half of the area
                     {{5, 1, 5}, {5, 1, 8}, {8, 1, 5}},          // a small one in cell (0, 0)
                 });
    EXPECT_EQ((std::vector<int>{0, 1}), CellList(field, 0, 0));
    EXPECT_EQ((std::vector<int>{0}), CellList(field, 12, 12));  // touches the diagonal at (125, 125)
    EXPECT_EQ((std::vector<int>{0}), CellList(field, 24, 0));
    EXPECT_TRUE(CellList(field, 24, 24).empty());
    EXPECT_EQ((std::vector<int>{0}), CellList(field, 13, 12));  // its corner (120, 130) is on the edge
    EXPECT_TRUE(CellList(field, 13, 13).empty());
}

TEST_F(HeightFields, QueriesAnswerHeightSurfaceAndBitsOfTheTriangleUnderThePoint) {
    HeightField field;
    Build(field, {{{0, 0, 0}, {10, 5, 0}, {0, 0, 10}}});
    field.Triangles().Get(0)->attributes.Set(15);
    field.Triangles().Get(0)->dwSurface = 0xFF336699;
    FieldData answer;
    // The plane is y = x / 2, so (5, 1) gives 2.5, and the triangle's surface word and bit 15 are
    // copied into the answer.
    ASSERT_EQ(1, field.Query(answer, 5, 1));
    EXPECT_FLOAT_EQ(2.5f, answer.fHeight);
    EXPECT_EQ(0xFF336699u, answer.dwSurface);
    EXPECT_TRUE(answer.attributes.Test(15));

    answer.fHeight = 42.0f;
    EXPECT_EQ(0, field.Query(answer, 9, 9));  // outside the triangle: the answer is untouched
    EXPECT_EQ(42.0f, answer.fHeight);
}

TEST_F(HeightFields, OnASharedEdgeTheLowerIndexIsFound) {
    HeightField field;
    Build(field, {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {{10, 2, 0}, {0, 2, 10}, {10, 2, 10}}});
    FieldData answer;
    // (5, 5) lies on the shared edge and takes triangle 0's height of 0; (6, 6) lies only in
    // triangle 1.
    field.Query(answer, 5, 5);
    EXPECT_EQ(0.0f, answer.fHeight);
    field.Query(answer, 6, 6);
    EXPECT_EQ(2.0f, answer.fHeight);
}

TEST_F(HeightFields, PointsOutsideTheAreaUseTheBorderCell) {
    HeightField field;
    Build(field, {{{-20, 3, -20}, {-20, 3, 20}, {20, 3, -20}}});  // reaches into cell (0, 0)
    FieldData answer;
    // (-5, -5) is clamped to cell (0, 0), and since x + z = -10, the point lies inside the listed
    // triangle.
    EXPECT_EQ(1, field.Query(answer, -5, -5));
    EXPECT_EQ(3.0f, answer.fHeight);
    EXPECT_EQ(0, field.Query(answer, -19, 300));  // cell (24, 0) lists nothing
}

// Mended: a vertical triangle under the point is skipped instead of stopping the game; the
// ground below it is found.
TEST_F(HeightFields, AWallIsSkippedByTheGroundSearch) {
    HeightField field;
    Build(field, {
                     {{0, 0, 5}, {10, 0, 5}, {0, 4, 5}},   // a wall along z = 5
                     {{0, 1, 0}, {0, 1, 10}, {10, 1, 0}},  // the floor beneath
                 });
    FieldData answer;
    // (2, 5) lies on the wall's base line, so both triangles hold it in XZ. The wall, listed
    // first, is passed over and the floor answers.
    ASSERT_EQ(1, field.Query(answer, 2, 5));
    EXPECT_EQ(1.0f, answer.fHeight);
    EXPECT_EQ(field.Triangles().Get(1), field.FindTriangle(2, 5));
}

TEST_F(HeightFields, SlopeDirectionPointsDownhill) {
    HeightField field;
    Build(field, {
                     {{0, 0, 0}, {0, 0, 10}, {10, 10, 0}},   // rises toward +x at 45°
                     {{20, 0, 0}, {20, 0, 10}, {30, 0, 0}},  // flat
                 });
    // The rising triangle's normal is (-√½, √½, 0), and the downhill vector (-0.5, -0.5, 0) points
    // away from the rise.
    const Vector3 down = field.SlopeDirection(2, 2);
    EXPECT_NEAR(-0.5f, down.x, 1e-6f);
    EXPECT_NEAR(-0.5f, down.y, 1e-6f);
    EXPECT_NEAR(0.0f, down.z, 1e-6f);
    EXPECT_NEAR(std::sqrt(0.5f), std::sqrt(down.x * down.x + down.y * down.y), 1e-6f);  // √(1 - n.y²)
    // A flat triangle has no downhill in x or z, and a point with no triangle gives a zero vector.
    const Vector3 flat = field.SlopeDirection(22, 2);
    EXPECT_EQ(0.0f, flat.x);
    EXPECT_EQ(0.0f, flat.z);
    const Vector3 none = field.SlopeDirection(50, 50);
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
}

TEST_F(HeightFields, TheCrossedEdgeIsTheEndTrianglesEdgeThePathCrosses) {
    HeightField field;
    // Two triangles sharing the diagonal from (10, 0) to (0, 10); the second's edge P→Q is it.
    Build(field, {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {{10, 0, 0}, {0, 0, 10}, {10, 0, 10}}});
    // Both ends lie in triangle 0, so no edge is crossed.
    const EdgeCrossing inside = field.FindCrossedEdge(1, 1, 2, 3);
    EXPECT_EQ(1, inside.bNone);
    // The path ends in triangle 1 and crosses its edge P→Q, from (10, 0) to (0, 10). The direction
    // is that edge normalised, (-√½, √½), and the normal turns it a quarter turn.
    const EdgeCrossing across = field.FindCrossedEdge(2, 2, 8, 8);
    ASSERT_EQ(0, across.bNone);
    EXPECT_EQ(10.0f, across.vStart.x);
    EXPECT_EQ(0.0f, across.vStart.z);
    EXPECT_EQ(0.0f, across.vEnd.x);
    EXPECT_EQ(10.0f, across.vEnd.z);
    const float h = std::sqrt(0.5f);
    EXPECT_FLOAT_EQ(-h, across.vDirection.x);
    EXPECT_FLOAT_EQ(h, across.vDirection.z);
    EXPECT_FLOAT_EQ(-h, across.vNormal.x);  // (-e.z, 0, e.x)
    EXPECT_FLOAT_EQ(-h, across.vNormal.z);
    EXPECT_EQ(1, field.FindCrossedEdge(2, 2, 50, 50).bNone);  // no triangle under the end
}

TEST_F(HeightFields, LoadReadsTheFileAndAFailedLoadStops) {
    TestFolder folder;
    TriangleCellSet set;
    Fill(set, {{{0, 0, 0}, {0, 0, 10}, {10, 4, 0}}});
    const std::string path = folder / "field.tcs";
    SaveTriangleCellSet(set, path.c_str());
    HeightField field;
    // The loaded triangle lies on y = 0.4 x, so (5, 1) gives 2.
    ASSERT_EQ(1, field.Load(path.c_str(), mcb));
    FieldData answer;
    EXPECT_EQ(1, field.Query(answer, 5, 1));
    EXPECT_FLOAT_EQ(2.0f, answer.fHeight);

    // A file with a bad header and a missing file each stop the load with the failing check's
    // text.
    const std::string bad = folder.Write("bad.tcs", std::string("\x05\x00\x00\x00", 4));
    EXPECT_STOP(field.Load(bad.c_str(), mcb), "0");
    EXPECT_STOP(field.Load((folder / "missing.tcs").c_str(), mcb), "fp && \"LoadTriangleCellSet erro\"");
}

TEST_F(HeightFields, EveryCellListsExactlyTheTrianglesTheOverlapTestFindsInAscendingOrder) {
    // Triangles of every scale at pseudo-random places, some reaching outside the area: each
    // cell's list must be what the polygon overlap test gives for that square and every triangle.
    HeightField field;
    TriangleCellSet& set = field.Triangles();
    constexpr int kTriangles = 120;
    ASSERT_EQ(kTriangles, set.Create(kTriangles, mcb));
    std::uint32_t state = 12345;
    // A linear congruential step from a fixed seed, so every run builds the same triangles. The
    // top 24 bits of the state over 2^24 give a value in [0, range).
    auto next = [&state](float range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (int t = 0; t < kTriangles; ++t) {
        // Sizes cycle through 3, 25 and 400, and anchors fall in [-25, 275), so some triangles
        // reach past the area on either side.
        const float size = t % 3 == 0 ? 3.0f : t % 3 == 1 ? 25.0f : 400.0f;
        const float x = next(300.0f) - 25.0f, z = next(300.0f) - 25.0f;
        set.Get(t)->Set({x, 0, z}, {x + next(size), 1, z + next(size)}, {x - next(size), 2, z + next(size)});
    }
    // Triangle 0 is reset so its corners lie exactly on cell lines, where every touching cell must
    // list it.
    set.Get(0)->Set({10, 0, 10}, {10, 0, 20}, {20, 0, 10});  // corners on the cell lines
    ASSERT_EQ(1, field.BuildGrid(mcb));

    for (int i = 0; i < HEIGHTFIELD_CELL_NUM; ++i) {
        for (int j = 0; j < HEIGHTFIELD_CELL_NUM; ++j) {
            // Cell (i, j) spans x from 10 j to 10 (j + 1) and z from 10 i to 10 (i + 1), matching
            // column from x and row from z.
            const Rect square{10.0f * j, 10.0f * i, 10.0f * (j + 1), 10.0f * (i + 1)};
            std::vector<int> expected;
            for (int t = 0; t < kTriangles; ++t) {
                const FieldTriangle& tri = *set.Get(t);
                const Vector2 points[3] = {{tri.vP.x, tri.vP.z}, {tri.vQ.x, tri.vQ.z}, {tri.vR.x, tri.vR.z}};
                if (PolygonTouchesRect(square, Polygon{3, points})) expected.push_back(t);
            }
            EXPECT_EQ(expected, CellList(field, i, j)) << "cell " << i << ", " << j;
            if (expected.empty()) { EXPECT_EQ(nullptr, field.Cell(i, j).pIndices) << "cell " << i << ", " << j; }
        }
    }
}

TEST_F(HeightFields, ReleaseGivesEveryBlockBack) {
    std::uint32_t usedBefore = 0, freeUnits = 0, used = 0;
    // The usage before the build is the baseline the release must restore.
    mcb.GetUsage(&usedBefore, &freeUnits);
    {
        HeightField field;
        Build(field, {{{0, 0, 0}, {0, 0, 100}, {100, 0, 0}}, {{5, 1, 5}, {5, 1, 8}, {8, 1, 5}}});
        mcb.GetUsage(&used, &freeUnits);
        EXPECT_GT(used, usedBefore);
        field.Release(mcb);
        EXPECT_EQ(0, field.Triangles().GetNum());
        EXPECT_EQ(nullptr, field.FindTriangle(1, 1));
    }
    mcb.GetUsage(&used, &freeUnits);
    // Back at the baseline, so nothing the build allocated remains in the block.
    EXPECT_EQ(usedBefore, used);
}

TEST(CornerHeights, InterpolatesAcrossTheDiagonal) {
    // The corners are h0 at (0, 0), h1 at (0, 10), h2 at (10, 10) and h3 at (10, 0). (5, 5) lies
    // on the h0–h2 diagonal and gets their mean, 10.
    const CornerHeights corners(0.0f, 10.0f, 20.0f, 30.0f);
    EXPECT_FLOAT_EQ(0.0f, corners.HeightAt(0, 0));   // the corner itself (no 0 / 0)
    EXPECT_FLOAT_EQ(20.0f, corners.HeightAt(10, 10));
    EXPECT_FLOAT_EQ(10.0f, corners.HeightAt(0, 10));  // a < b: along h1
    EXPECT_FLOAT_EQ(30.0f, corners.HeightAt(10, 0));  // otherwise along h3
    EXPECT_FLOAT_EQ(10.0f, corners.HeightAt(5, 5));   // the diagonal runs from h0 to h2
}

}  // namespace
