// The generator's monsters whose sprites draw the monsters' sheet alone (game texture 3, no
// vertex colours): the Snail, the GrassBug, the Mimikku, the Pibotto, the JellySnail, the Cannon,
// Drago, the Giant and the B_flower. Every vertex samples a texel of the sheet that shows its
// part's colour, the same all round the point it samples, so each part is drawn in its own colour
// and not in white.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 20];

class SheetCellsWorld : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
        ASSERT_TRUE(LoadBmpFile(WorldFile("mons/monsters.bmp").c_str(), sheet));
        ASSERT_EQ(256, sheet.width);
        ASSERT_EQ(256, sheet.height);
    }
    std::uint32_t At(int x, int y) const {
        return sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x] | 0xFF000000u;
    }

    MCB mcb;
    BmpImage sheet;
};

TEST_F(SheetCellsWorld, EveryVertexSamplesACellOfItsPartsColour) {
    struct Case {
        const char* mesh;
        std::size_t colours;
    } cases[] = {
        {"mons/snail/snail00.mgy", 4},          // body, shell, spiral, eyes
        {"mons/grassBug/grassBug00.mgy", 5},    // body, wings, legs, eyes, feelers
        {"mons/Mimikku/mimikku000.mgy", 5},     // wood, rim, teeth, eyes, feet
        {"mons/Pibotto/Pibotto000.mgy", 4},     // fur, snout, eyes, paws
        {"mons/JellySnail/JellySnail00.mgy", 4},  // body, shell, spiral, eyes
        {"mons/Cannon/Cannon000.mgy", 5},       // carriage, wheels, barrel, muzzle, rim
        {"mons/Drago/Drago00.mgy", 5},          // scales, belly, wings, horns, eyes
        {"mons/Giant/Giant00.mgy", 5},          // skin, feet, cloth, eyes, brows
        {"mons/B_flower/B_flower00.mgy", 5},    // stem, leaves, petals, middle, mouth
    };
    for (const Case& c : cases) {
        MeshFile mesh;
        ASSERT_EQ(1, LoadMeshFile(mesh, WorldFile(c.mesh).c_str(), mcb)) << c.mesh;
        const MeshItem& item = *mesh.Get(0);
        ASSERT_GT(item.nVerticesNum, 0) << c.mesh;
        std::set<std::uint32_t> colours;
        int wrong = 0;
        for (int v = 0; v < item.nVerticesNum; ++v) {
            const MeshVertex& p = item.pVertices[v];
            const int x = static_cast<int>(p.u * 256.0f), y = static_cast<int>(p.v * 256.0f);
            if (x < 3 || x >= 253 || y < 3 || y >= 253) {
                ++wrong;
                continue;
            }
            // The texel and its neighbours (filtering reads them too) show the part's colour.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (At(x + dx, y + dy) != (p.color | 0xFF000000u)) ++wrong;
            colours.insert(p.color);
        }
        EXPECT_EQ(0, wrong) << c.mesh;
        EXPECT_EQ(c.colours, colours.size()) << c.mesh;
        EXPECT_EQ(0u, colours.count(0xFFFFFFFFu)) << c.mesh << ": no white part";
        mesh.Release(mcb);
    }
    // Zel's cells stay where its model samples them.
    EXPECT_EQ(0xFF58A040u, At(8, 8)) << "Zel's body";
}

}  // namespace
