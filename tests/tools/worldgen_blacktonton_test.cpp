// The generator's BlackTonton: its sprite draws the monsters' sheet alone (the kind's attribute
// word is 0), so every part's vertices sample a cell of the sheet painted in the part's own
// colour; the hide is near black and the eyes red, not the white the sheet is elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "../../tools/worldgen/models_monsters.h"
#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 20];

class BlackTontonWorld : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
        const std::string base = WorldFile("mons/BlackTonton/BlackTonton000");
        ASSERT_EQ(1, LoadMeshFile(mesh, (base + ".mgy").c_str(), mcb));
        ASSERT_EQ(1, LoadMaterialSet(materials, (base + ".matgy").c_str(), mcb));
        ASSERT_TRUE(LoadBmpFile(WorldFile(MONSTER_SHEET_FILE).c_str(), sheet));
        ASSERT_EQ(MONSTER_SHEET_SIZE, sheet.width);
        ASSERT_EQ(MONSTER_SHEET_SIZE, sheet.height);
    }
    void TearDown() override {
        materials.Release(mcb);
        mesh.Release(mcb);
    }
    // The sheet's texel under a vertex, as 0xRRGGBB.
    std::uint32_t TexelOf(const MeshVertex& p) const {
        const int x = std::clamp(static_cast<int>(p.u * static_cast<float>(sheet.width)), 0, sheet.width - 1);
        const int y = std::clamp(static_cast<int>(p.v * static_cast<float>(sheet.height)), 0, sheet.height - 1);
        return sheet.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.width) + x] & 0xFFFFFF;
    }
    static int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

    MCB mcb;
    MeshFile mesh;
    MaterialSet materials;
    BmpImage sheet;
};

TEST_F(BlackTontonWorld, EveryPartSamplesACellOfItsOwnColour) {
    const MeshItem& item = *mesh.Get(0);
    ASSERT_GE(materials.GetNum(), 5);
    for (int m = 0; m < materials.GetNum(); ++m) {
        const Material& part = *materials.Get(m);
        const MaterialColor& d = part.material.Diffuse;
        const auto off = [](float wanted, int got) { return std::fabs(wanted * 255.0f - static_cast<float>(got)) > 1.0f; };
        int wrong = 0;
        std::uint32_t seen = 0;
        for (int v = part.nStartVertex; v < part.nStartVertex + part.nVertexCount; ++v) {
            const std::uint32_t texel = TexelOf(item.pVertices[v]);
            if (off(d.r, Channel(texel, 16)) || off(d.g, Channel(texel, 8)) || off(d.b, Channel(texel, 0))) {
                if (wrong++ == 0) seen = texel;
            }
        }
        EXPECT_EQ(0, wrong) << "part " << m << " samples " << std::hex << seen;
    }
    // What the player sees: a black boar with red eyes.
    const std::uint32_t hide = TexelOf(item.pVertices[materials.Get(0)->nStartVertex]);
    EXPECT_LT(std::max({Channel(hide, 16), Channel(hide, 8), Channel(hide, 0)}), 64) << std::hex << hide;
    int eyes = 0;
    for (int m = 0; m < materials.GetNum(); ++m) {
        const Material& part = *materials.Get(m);
        if (std::string(part.name, strnlen(part.name, sizeof part.name)) != "eyes") continue;
        const std::uint32_t eye = TexelOf(item.pVertices[part.nStartVertex]);
        EXPECT_GT(Channel(eye, 16), 200) << std::hex << eye;
        EXPECT_LT(Channel(eye, 8), 64) << std::hex << eye;
        ++eyes;
    }
    EXPECT_EQ(1, eyes);
}

}  // namespace
