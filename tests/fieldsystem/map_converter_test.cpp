/*
 * Checks how a mesh and its materials become a triangle cell set. It covers how surface-name
 * letters and a triangle's normal height become attribute bits, and how ConvertMapMesh and
 * ConvertMapFiles apply them, refuse bad material ranges and name the file at fault. The
 * MapConversion fixture builds one four-triangle mesh item and a material set whose ranges run
 * over its faces in order. The tests convert these and compare the resulting bits through BitsOf.
 */
#include "fieldsystem/map_converter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "system/file/test_folder.h"

namespace {

// Lists the set attribute bits in ascending order, so a test compares a triangle's whole bit set
// against one literal; only bits 0 to 63 are examined.
std::vector<int> BitsOf(const FieldTriangle& triangle) {
    std::vector<int> bits;
    for (int b = 0; b < 64; ++b)
        if (triangle.attributes.Test(b)) bits.push_back(b);
    return bits;
}

TEST(SurfaceLetters, TheLettersAfterTheFirstThreeSetTheirBits) {
    // Each case is a name and the bits it must set on a fresh triangle. As the cases show, case
    // does not matter (d and D give 10, w and W give 15), and L and C consume the next character:
    // L1 gives 21, L0 gives 20, and C with a, b or c gives 30, 31 or 32.
    struct Case {
        const char* name;
        std::vector<int> bits;
    } cases[] = {
        {"xxxDW", {10, 15}},
        {"abcdgws", {10, 12, 15, 16}},
        {"DDDx", {}},               // the first three are skipped
        {"abc", {}},
        {"ab", {}},
        {"", {}},
        {"___L1", {21}},
        {"___l0", {20}},
        {"___LX", {}},              // X is L's argument: it sets nothing and is used up
        {"___LD", {}},              // ... even when it is a letter of its own
        {"___LDD", {10}},
        {"___L", {}},               // no argument left
        {"___CaCBcc", {30, 31, 32}},
        {"___cW", {}},
        {"___zz9 -S", {16}},        // other characters are ignored
    };
    for (const Case& c : cases) {
        FieldTriangle triangle;
        ApplySurfaceLetters(triangle, c.name);
        EXPECT_EQ(c.bits, BitsOf(triangle)) << c.name;
    }
}

TEST(SurfaceLetters, ANameFillingItsWholeFieldStops) {
    FieldTriangle triangle;
    char field[SURFACENAME_SIZE];
    std::memset(field, 'D', sizeof(field));  // no terminator within the field
    // Without a terminator, the length check inside ApplySurfaceLetters must stop rather than read
    // past the array.
    EXPECT_STOP(ApplySurfaceLetters(triangle, field), "nLen<SURFACENAME_SIZE");
    field[SURFACENAME_SIZE - 1] = '\0';  // 127 characters
    ApplySurfaceLetters(triangle, field);
    EXPECT_TRUE(triangle.attributes.Test(FIELDATR_D));
}

TEST(SlopeBits, TheNormalsHeightChoosesFloorSlopeOrWall) {
    // Above 0.6 is floor (bit 0), above 0.2 up to 0.6 is slope (bit 1), and 0.2 or less, down to
    // facing straight down, is wall (bit 2).
    struct Case {
        float y;
        int bit;
    } cases[] = {{0.61f, 0}, {0.6f, 1}, {0.21f, 1}, {0.2f, 2}, {0.0f, 2}, {-1.0f, 2}, {1.0f, 0}};
    for (const Case& c : cases) {
        FieldTriangle triangle;
        // All three slope bits and an unrelated bit 40 are set first, so the expectation shows
        // that the other slope bits are cleared and bit 40 is kept.
        triangle.attributes.Set(0);
        triangle.attributes.Set(1);
        triangle.attributes.Set(2);
        triangle.attributes.Set(40);
        triangle.vNml = {0.0f, c.y, 0.0f};
        SetSlopeBits(triangle);
        EXPECT_EQ((std::vector<int>{c.bit, 40}), BitsOf(triangle)) << c.y;
    }
}

class MapConversion : public FieldGeometryTest {
protected:
    // Four triangles: a floor, a slope, a wall and a second floor, each vertex with its own colour.
    void MakeMesh() {
        mesh.Create(1, mcb);
        MeshItem& item = *mesh.Get(0);
        // Twelve vertices and four faces; with indices 0 to 11, face f uses vertices 3f, 3f+1 and
        // 3f+2.
        CreateMeshItem(item, 12, 4, mcb);
        const Vector3 points[12] = {{0, 0, 0},  {0, 0, 10},  {10, 0, 0},   // floor
                                    {20, 0, 0}, {20, 0, 10}, {30, 20, 0},  // steep slope: normal y 0.45
                                    {40, 0, 0}, {50, 0, 0},  {40, 5, 0},   // wall
                                    {60, 2, 0}, {60, 2, 10}, {70, 2, 0}};  // second floor
        for (int v = 0; v < 12; ++v) {
            item.pVertices[v].position = points[v];
            // The low byte of each colour is its vertex number, so dwSurface shows which vertex it
            // came from.
            item.pVertices[v].color = 0xFF000000u | static_cast<std::uint32_t>(v);
        }
        for (int i = 0; i < 12; ++i) item.pIndices[i] = static_cast<std::uint16_t>(i);
    }
    // Each pair is a face count and a surface name, laid end to end; nStartIndex counts indices,
    // three per face, so {{0, a}, {2, b}} starts both at index 0 and b covers faces 0 and 1.
    void MakeMaterials(std::initializer_list<std::pair<int, const char*>> ranges) {
        materials.Create(static_cast<int>(ranges.size()), mcb);
        int m = 0, first = 0;
        for (const auto& [count, surface] : ranges) {
            Material& material = *materials.Get(m++);
            material.nStartIndex = 3 * first;
            material.nFaceCount = count;
            std::snprintf(material.surfaceName, sizeof(material.surfaceName), "%s", surface);
            first += count;
        }
    }

    MeshFile mesh;
    MaterialSet materials;
    TriangleCellSet set;
};

TEST_F(MapConversion, EachMeshTriangleBecomesAFieldTriangleWithItsBits) {
    MakeMesh();
    MakeMaterials({{1, "gr_G"}, {1, "sl_S"}, {1, "wl_"}, {1, "wt_WL1"}});
    ASSERT_EQ(1, ConvertMapMesh(set, mesh, materials, mcb, "map.mgy", "map.matgy"));
    ASSERT_EQ(4, set.GetNum());
    // Floor bit 0 plus G's 12; then S's 16 on the slope, nothing after the wall name's first three
    // characters, and W's 15 and L1's 21 on the second floor.
    EXPECT_EQ((std::vector<int>{0, 12}), BitsOf(*set.Get(0)));
    EXPECT_EQ((std::vector<int>{1, 16}), BitsOf(*set.Get(1)));
    EXPECT_EQ((std::vector<int>{2}), BitsOf(*set.Get(2)));
    EXPECT_EQ((std::vector<int>{0, 15, 21}), BitsOf(*set.Get(3)));
    EXPECT_EQ(0xFF000003u, set.Get(1)->dwSurface);  // the first vertex's colour
    // All three vertices of the second floor have y = 2.
    EXPECT_EQ(2.0f, set.Get(3)->vCenter.y);
}

TEST_F(MapConversion, TrianglesOutsideEveryMaterialKeepOnlyTheirSlopeBits) {
    MakeMesh();
    MakeMaterials({{0, "___D"}, {2, "___D"}});
    ConvertMapMesh(set, mesh, materials, mcb, "map.mgy", "map.matgy");
    EXPECT_EQ((std::vector<int>{0, 10}), BitsOf(*set.Get(0)));
    EXPECT_EQ((std::vector<int>{2}), BitsOf(*set.Get(2)));
}

TEST_F(MapConversion, BadRangesStopAndAMeshWithoutItemsIsReported) {
    MakeMesh();
    MakeMaterials({{1, "___D"}});
    // Start index 4 falls inside a face, which fails the converter's alignment check.
    materials.Get(0)->nStartIndex = 4;
    EXPECT_STOP(ConvertMapMesh(set, mesh, materials, mcb, "map.mgy", "map.matgy"), "0==(dwFIoff%3)");
    materials.Get(0)->nStartIndex = 9;
    materials.Get(0)->nFaceCount = 2;  // triangles 3 and 4 of 4
    EXPECT_STOP(ConvertMapMesh(set, mesh, materials, mcb, "map.mgy", "map.matgy"), "ti< (int)cMesh.nFacesNum");
    EXPECT_NE(std::string::npos, FileErrorText().find("map.matgy"));

    MeshFile empty;
    // A mesh without items returns 0 instead of stopping, and the report names the mesh file.
    EXPECT_EQ(0, ConvertMapMesh(set, empty, materials, mcb, "empty.mgy", "map.matgy"));
    EXPECT_NE(std::string::npos, FileErrorText().find("empty.mgy"));
}

TEST_F(MapConversion, FilesInTriangleCellSetOut) {
    TestFolder folder;
    MakeMesh();
    MakeMaterials({{4, "al_CB"}});
    const std::string meshPath = folder / "map.mgy", materialPath = folder / "map.matgy", out = folder / "map.tcs";
    ASSERT_EQ(1, SaveMeshFile(mesh, meshPath.c_str()));
    ASSERT_EQ(1, SaveMaterialSet(materials, materialPath.c_str()));
    ASSERT_EQ(1, ConvertMapFiles(meshPath.c_str(), materialPath.c_str(), out.c_str(), mcb));
    TriangleCellSet loaded;
    ASSERT_EQ(1, LoadTriangleCellSet(loaded, out.c_str(), mcb));
    ASSERT_EQ(4, loaded.GetNum());
    // C consumes B, giving 31; the wall's normal gives 2.
    EXPECT_EQ((std::vector<int>{2, 31}), BitsOf(*loaded.Get(2)));

    const std::string bad = folder.Write("bad.mgy", std::string("\x01\x00\x00\x00", 4));
    // A four-byte mesh file must fail without creating the output file.
    EXPECT_EQ(0, ConvertMapFiles(bad.c_str(), materialPath.c_str(), (folder / "never.tcs").c_str(), mcb));
    EXPECT_FALSE(std::filesystem::exists(folder / "never.tcs"));

    // Materials past the mesh (triangles 3 to 5 of 4, or vertices past its 12) are refused with
    // a report naming the material file, without stopping.
    for (const auto& [faces, vertices] : {std::pair{3, 0}, std::pair{1, 13}}) {
        materials.Get(0)->nStartIndex = 9;
        materials.Get(0)->nFaceCount = faces;
        materials.Get(0)->nVertexCount = vertices;
        const std::string past = folder / "past.matgy";
        ASSERT_EQ(1, SaveMaterialSet(materials, past.c_str()));
        EXPECT_EQ(0, ConvertMapFiles(meshPath.c_str(), past.c_str(), (folder / "never.tcs").c_str(), mcb));
        EXPECT_NE(std::string::npos, FileErrorText().find("past.matgy")) << FileErrorText();
        EXPECT_NE(std::string::npos, FileErrorText().find("run past the mesh's")) << FileErrorText();
        EXPECT_FALSE(std::filesystem::exists(folder / "never.tcs"));
    }
}

}  // namespace
