// The sample world's ground, as the generator writes it: the map mesh and its materials load, the
// triangle cell set is what the converter makes of them, and the stage is walkable everywhere
// with the heights, surface bits and step classes it was laid out with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "field_fixture.h"
#include "fieldsystem/fieldservice.h"
#include "fieldsystem/map_converter.h"
#include "support/generated_world.h"

namespace {

// The layout's heights: terraces, the ramp, plateau and bank, the pool, the wall, else grass.
float LaidOutHeight(float x, float z) {
    // The terraces are 20 wide in x, and (x - 120) / 20 picks the band: x = 170 gives band 2,
    // height 1.0.
    if (120 <= x && x < 200 && 80 <= z && z < 120) return (const float[]){0.25f, 0.5f, 1.0f, 2.0f}[static_cast<int>((x - 120) / 20)];
    // The ramp climbs from 0 at x = 150 to 8 at x = 190, giving 4 at x = 170. The plateau stays at
    // 8, and the bank falls from 8 to 0 between x = 230 and 235, giving 4 at x = 232.5.
    if (150 <= x && x < 235 && 20 <= z && z < 60) {
        if (x < 190) return (x - 150) / 40 * 8;
        if (x < 230) return 8;
        return 8 - (x - 230) / 5 * 8;
    }
    if (180 <= x && x < 230 && 170 <= z && z < 220) return -1.5f;
    if (180 <= x && x < 230 && 160 <= z && z < 170) {  // the shallows: ramp, 0.2 below the water, ramp, 0.4 below
        // At z = 161 the first ramp gives -0.15. The flat from z = 162 to 165 is -0.3, and the
        // second ramp falls from -0.3 to -0.5 over one unit of z.
        if (z < 162) return -0.3f * (z - 160) / 2;
        if (z < 165) return -0.3f;
        if (z < 166) return -0.3f - 0.2f * (z - 165);
        return -0.5f;
    }
    // The wall is 5 high and 5 wide in x; its western side at x = 110 is the edge the step test
    // finds.
    if (110 <= x && x < 115 && 100 <= z && z < 160) return 5;
    if (130 <= x && x < 140 && 40 <= z && z < 45) return -0.2f;  // the puddle
    // The south-west corner: the tower and its ramp, the runway and its ramp, the ledge block, the
    // ladder's wall.
    if (10 <= x && x < 20 && 10 <= z && z < 20) return 16;
    // The tower's ramp meets the tower's height of 16 at x = 20 and reaches the grass at x = 36.
    if (20 <= x && x < 36 && 10 <= z && z < 14) return 36 - x;
    // This ramp rises 0.2 per unit of z up to the runway's height of 2 at z = 20. The ledge block
    // beside the runway stands 0.8 higher.
    if (45 <= x && x < 49 && 10 <= z && z < 20) return (z - 10) * 0.2f;
    if (45 <= x && x < 49 && 20 <= z && z < 30) return 2;
    if (43 <= x && x < 51 && 32 <= z && z < 36) return 2.8f;
    if (60 <= x && x < 70 && 30 <= z && z < 34) return 4;
    return 0;
}

class GeneratedGround : public GeneratedWorldTest<FieldGeometryTest> {
protected:
    void SetUp() override {
        GeneratedWorldTest::SetUp();
        // If the base fixture failed fatally, the stage file is never loaded.
        if (HasFatalFailure()) return;
        ASSERT_EQ(1, field.Load(File("stage0.tcs").c_str(), mcb));
    }
    static std::string File(const std::string& name) { return WorldFile("map/stage0/" + name); }
    FieldData Ground(float x, float z) {
        FieldData answer;
        // A miss is recorded as a failure naming the point, but the caller still gets the
        // default-made answer and carries on.
        EXPECT_EQ(1, field.Query(answer, x, z)) << x << "," << z;
        return answer;
    }

    HeightField field;
};

TEST_F(GeneratedGround, TheCellSetIsTheConvertersResultOfTheMapMesh) {
    MeshFile mesh;
    MaterialSet materials;
    ASSERT_EQ(1, LoadMeshFile(mesh, File("stage0.mgy").c_str(), mcb));
    ASSERT_EQ(1, LoadMaterialSet(materials, File("stage0.matgy").c_str(), mcb));
    const char* surfaces[] = {"SF_G", "SF_", "SF_S", "SF_W", "SF_W", "SF_", "SF_GCA", "SF_GCB", "SF_GCC", "SF_D", "SF_",
                              "SF_G", "SF_", "SF_", "SF_", "SF_L0", "SF_L1"};
    ASSERT_EQ(static_cast<int>(std::size(surfaces)), materials.GetNum());
    int faces = 0;
    for (int m = 0; m < materials.GetNum(); ++m) {
        EXPECT_STREQ(surfaces[m], materials.Get(m)->surfaceName) << m;
        // The materials' face ranges run back to back in order: each starts at three times the
        // faces before it, and the counts add up to the mesh's face count.
        EXPECT_EQ(3 * faces, materials.Get(m)->nStartIndex) << m;
        faces += materials.Get(m)->nFaceCount;
    }
    EXPECT_EQ(mesh.Get(0)->nFacesNum, faces);
    TriangleCellSet converted;
    ASSERT_EQ(1, ConvertMapMesh(converted, mesh, materials, mcb, "stage0.mgy", "stage0.matgy"));
    ASSERT_EQ(converted.GetNum(), field.Triangles().GetNum());
    // The drawn mesh's vertex colours are shaded; the cells were converted before the shading, so
    // each cell's surface word is its material's plain colour.
    for (int m = 0; m < materials.GetNum(); ++m) {
        const Material& material = *materials.Get(m);
        const auto channel = [](float c) { return static_cast<std::uint32_t>(std::lround(c * 255.0f)); };
        // Each channel is rounded from 0–1 to 0–255 and packed as opaque ARGB, so a diffuse red of
        // 1.0 becomes 0xFF in bits 16 to 23.
        const std::uint32_t plain = 0xFF000000u | channel(material.material.Diffuse.r) << 16 |
                                    channel(material.material.Diffuse.g) << 8 | channel(material.material.Diffuse.b);
        for (int k = 0; k < material.nFaceCount; ++k) {
            FieldTriangle& cell = *converted.Get(material.nStartIndex / 3 + k);
            cell.dwSurface = plain;
        }
    }
    // Once the surface words are set, the converted cells must match the loaded ones byte for byte
    // across the whole array.
    EXPECT_EQ(0, std::memcmp(converted.Get(0), field.Triangles().Get(0), sizeof(FieldTriangle) * converted.GetNum()));
}

TEST_F(GeneratedGround, EveryPointOfTheStageHasTheGroundItWasLaidOutWith) {
    // Queries the centre of every unit square of the 250 × 250 stage, 62,500 points in all. The
    // ASSERTs stop at the first point with no ground or the wrong height.
    for (float z = 0.5f; z < 250; z += 1) {
        for (float x = 0.5f; x < 250; x += 1) {
            FieldData answer;
            ASSERT_EQ(1, field.Query(answer, x, z)) << x << "," << z;
            ASSERT_NEAR(LaidOutHeight(x, z), answer.fHeight, 1e-4f) << x << "," << z;
        }
    }
}

TEST_F(GeneratedGround, SurfacesCarryTheirSlopeAndLetterBits) {
    struct Case {
        const char* what;
        float x, z;
        std::vector<int> bits;
    } cases[] = {
        {"grass", 10, 10, {FIELDATR_FLOOR, FIELDATR_G}},
        {"terrace", 170, 100, {FIELDATR_FLOOR}},
        {"shallows", 200, 163, {FIELDATR_FLOOR, FIELDATR_W}},
        {"wading strip", 200, 168, {FIELDATR_FLOOR, FIELDATR_W}},
        {"ramp into the shallows", 200, 161, {FIELDATR_FLOOR, FIELDATR_W}},
        {"damaging patch", 125, 52.5f, {FIELDATR_FLOOR, FIELDATR_D}},
        {"puddle", 135, 42.5f, {FIELDATR_FLOOR}},
        {"ramp", 170, 40, {FIELDATR_FLOOR, FIELDATR_S}},
        {"bank", 232.5f, 40, {FIELDATR_SLOPE, FIELDATR_S}},
        {"pool", 200, 200, {FIELDATR_FLOOR, FIELDATR_W}},
        {"wall top", 112.5f, 130, {FIELDATR_FLOOR}},
        {"lamp ground L0", 240, 135, {FIELDATR_FLOOR, FIELDATR_L0}},
        {"lamp ground L1", 240, 145, {FIELDATR_FLOOR, FIELDATR_L1}},
        {"camera patch A", 25, 205, {FIELDATR_FLOOR, FIELDATR_G, FIELDATR_CA}},
        {"camera patch B", 35, 205, {FIELDATR_FLOOR, FIELDATR_G, FIELDATR_CB}},
        {"camera patch C", 45, 205, {FIELDATR_FLOOR, FIELDATR_G, FIELDATR_CC}},
    };
    for (const Case& c : cases) {
        const FieldData ground = Ground(c.x, c.z);
        std::vector<int> bits;
        // Bits are collected in ascending order, so each case must list exactly the set bits, in
        // that order, with none extra.
        for (int b = 0; b < 64; ++b)
            if (ground.attributes.Test(b)) bits.push_back(b);
        EXPECT_EQ(c.bits, bits) << c.what;
    }
    // The bank falls 8 over 5 units of x, so its downhill vector points toward +x and is mostly
    // downward.
    const Vector3 downhill = field.SlopeDirection(232.5f, 40);
    EXPECT_GT(downhill.x, 0.4f);  // the bank falls toward +x
    EXPECT_LT(downhill.y, -0.7f);
    EXPECT_NEAR(0.0f, downhill.z, 1e-6f);
}

TEST_F(GeneratedGround, StepsAndTheWallFallIntoTheirClasses) {
    struct Case {
        const char* what;
        float toX, toZ, fromX, fromZ;
        int step;
    } cases[] = {
        {"onto the first terrace", 130, 100, 115, 100, 1},  // 0.25
        {"onto the second", 150, 100, 130, 100, 1},         // 0.25
        {"onto the third", 170, 100, 150, 100, 2},          // 0.5
        {"onto the fourth", 190, 100, 170, 100, 3},         // 1.0
        {"off the fourth", 205, 100, 190, 100, -3},         // -2.0
        {"into the pool", 200, 200, 175, 200, -2},         // -1.5
        {"against the wall", 112.5f, 130, 105, 130, 5},    // 5.0
        {"up the ramp", 171, 40, 170, 40, 1},              // 0.2 per unit
        {"up the tower's ramp", 30.75f, 12, 30.9f, 12, 1}, // 0.15
        {"off the tower", 9, 15, 11, 15, -3},              // -16
        {"from the runway to the ledge", 47, 33, 47, 29, 3}, // 0.8
    };
    // Each class comes from the target's height minus the start's, as the noted differences show;
    // the tower's ramp case compares 5.25 with 5.1.
    for (const Case& c : cases)
        EXPECT_EQ(c.step, ClassifyStep(Ground(c.toX, c.toZ).fHeight, Ground(c.fromX, c.fromZ).fHeight)) << c.what;
    // The path from x = 105 to 112 at z = 130 ends on the wall top, and the edge it crosses is the
    // wall's side, with both ends at x = 110.
    const EdgeCrossing edge = field.FindCrossedEdge(105, 130, 112, 130);
    ASSERT_EQ(0, edge.bNone);
    EXPECT_EQ(110.0f, edge.vStart.x);
    EXPECT_EQ(110.0f, edge.vEnd.x);
}

}  // namespace
