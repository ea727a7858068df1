// The generator's field objects: mesh file 11 keeps the effects' items beside every field object's
// item 0 to 27, the grass's and the fir's wind poses have the vertex counts of their base models
// (so the winds can morph them), every vertex of a field model samples the white patch of the
// slot-2 sheet, and the sheets hold the pick-ups', insects' and flame's rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

constexpr std::uint32_t GREEN = 0xff00ff00;  // the transparent key

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 20];

class FieldWorld : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
    }
    void TearDown() override {
        objects.Release(mcb);
        trees.Release(mcb);
    }
    MCB mcb;
    MeshFile objects, trees;
};

int Ink(const BmpImage& image, int u, int v, int w, int h) {
    int ink = 0;
    for (int y = v; y < v + h; ++y)
        for (int x = u; x < u + w; ++x) ink += image.pixels[static_cast<std::size_t>(y) * image.width + x] != GREEN;
    return ink;
}

TEST_F(FieldWorld, EveryItemIsFilledAndTheWindPosesMatchTheirModels) {
    ASSERT_EQ(1, LoadMeshFile(objects, WorldFile("common/object.mgy").c_str(), mcb));
    ASSERT_EQ(28, objects.GetNum());
    for (int i = 0; i < 28; ++i) EXPECT_GT(objects.Get(i)->nFacesNum, 0) << i;
    EXPECT_EQ(objects.Get(6)->nVerticesNum, objects.Get(7)->nVerticesNum);
    EXPECT_EQ(objects.Get(6)->nVerticesNum, objects.Get(8)->nVerticesNum);
    for (int i : {0, 1, 2, 6, 10, 17, 22}) {  // 2 and 10: the debris, 2 also the stone
        const MeshItem& item = *objects.Get(i);
        for (int v = 0; v < item.nVerticesNum; ++v) {
            EXPECT_EQ(248.0f / 256.0f, item.pVertices[v].u) << i;
            EXPECT_EQ(248.0f / 256.0f, item.pVertices[v].v) << i;
        }
    }
    ASSERT_EQ(1, LoadMeshFile(trees, WorldFile("common/tree.mgy").c_str(), mcb));
    ASSERT_EQ(7, trees.GetNum());
    EXPECT_GT(trees.Get(4)->nFacesNum, 0);
    EXPECT_EQ(trees.Get(4)->nVerticesNum, trees.Get(5)->nVerticesNum);
    EXPECT_EQ(trees.Get(4)->nVerticesNum, trees.Get(6)->nVerticesNum);
    // The fir stands about 3 high on its foot.
    float top = 0.0f;
    for (int v = 0; v < trees.Get(4)->nVerticesNum; ++v) top = std::max(top, trees.Get(4)->pVertices[v].position.y);
    EXPECT_GT(top, 2.5f);
}

TEST_F(FieldWorld, TheSheetsHoldEveryRectangle) {
    BmpImage slot2, slot9, slot7;
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/field.bmp").c_str(), slot2));
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/effect.bmp").c_str(), slot9));
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/effect2.bmp").c_str(), slot7));
    const struct {
        int u, v;
    } pickUps[] = {{0, 112}, {32, 112}, {64, 112}, {96, 112}, {0, 144}};
    for (const auto& r : pickUps) EXPECT_GT(Ink(slot2, r.u, r.v, 32, 32), 100) << r.u << " " << r.v;
    EXPECT_EQ(0xffffffffu, slot2.pixels[static_cast<std::size_t>(248) * 256 + 248]);
    for (int x = 0; x < 64; x += 16)
        for (int y = 0; y < 32; y += 16) EXPECT_GT(Ink(slot9, x, y, 16, 16), 20) << x << " " << y;
    EXPECT_GT(Ink(slot9, 128, 32, 16, 16), 20);
    EXPECT_GT(Ink(slot9, 144, 32, 16, 16), 20);
    EXPECT_GT(Ink(slot7, 144, 0, 48, 48), 500);
}

}  // namespace
