// The generator's bombs: mesh file 15 holds the bomb and the long-fuse bomb, standing on their
// origin with the fuse's tip where the fuse sputters, every vertex sampling the shading strips in
// the equipment sheet's free rows, which run from a dark shadow to a bright highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 19];

class BombWorld : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
    }
    void TearDown() override { bombs.Release(mcb); }
    MCB mcb;
    MeshFile bombs;
};

int Brightness(std::uint32_t argb) { return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)); }

TEST_F(BombWorld, BothBombsStandOnTheirOriginWithTheFuseTipWhereItSputters) {
    ASSERT_EQ(1, LoadMeshFile(bombs, WorldFile("common/bomb.mgy").c_str(), mcb));
    ASSERT_EQ(2, bombs.GetNum());
    EXPECT_GT(bombs.Get(1)->nFacesNum, bombs.Get(0)->nFacesNum) << "the long fuse's band";
    for (int i = 0; i < 2; ++i) {
        const MeshItem& item = *bombs.Get(i);
        ASSERT_GT(item.nFacesNum, 0);
        float low = 1e9f, high = -1e9f, tipX = 0.0f;
        for (int v = 0; v < item.nVerticesNum; ++v) {
            const MeshVertex& p = item.pVertices[v];
            low = std::min(low, p.position.y);
            if (p.position.y > high) {
                high = p.position.y;
                tipX = p.position.x;
            }
            EXPECT_GE(p.v * 64.0f, 48.0f) << "the free rows";
            EXPECT_LE(p.v * 64.0f, 64.0f);
        }
        EXPECT_NEAR(0.0f, low, 1e-4f);
        EXPECT_NEAR(0.65f, high, 0.03f);
        EXPECT_NEAR(-0.08f, tipX, 0.03f);
    }
}

TEST_F(BombWorld, TheEquipmentSheetKeepsItsSwatchesAndShadesTheBombsBelowThem) {
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/equip.bmp").c_str(), sheet));
    ASSERT_EQ(64, sheet.width);
    auto at = [&](int x, int y) { return sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x]; };
    EXPECT_EQ(0xFF202020u, at(36, 12)) << "the black swatch stays";
    for (int row = 48; row < 64; row += 4) {
        EXPECT_LT(Brightness(at(0, row + 1)), 200) << row;
        EXPECT_GT(Brightness(at(63, row + 1)), 500) << row;
        EXPECT_LT(Brightness(at(10, row + 1)), Brightness(at(40, row + 1))) << row;
    }
}

}  // namespace
