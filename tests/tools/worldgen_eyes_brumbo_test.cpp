// The generator's eyes and Brumbo: "mons/BigEye/BigEye.mgy" holds the floating eye and, as item 1,
// the smaller eye the SmallEyes draw, both sampling a near-white texel of the monsters' sheet so
// their vertex colours stand; Brumbo's set lies under its exact UTF-8 names with four motions;
// sound 45 is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 20];

class EyesBrumboWorld : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
    }
    MCB mcb;
};

// The radius of an item: its farthest vertex from the origin.
float Radius(const MeshItem& item) {
    float r = 0.0f;
    for (int v = 0; v < item.nVerticesNum; ++v) {
        const Vector3& p = item.pVertices[v].position;
        r = std::max(r, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    }
    return r;
}

// The eyes' sprites draw their texture only: the colours must come from the sheet's texels.
TEST_F(EyesBrumboWorld, TheBigEyeFileHoldsTheSmallEyeAsItemOneColouredFromTheSheet) {
    MeshFile eyes;
    ASSERT_EQ(1, LoadMeshFile(eyes, WorldFile("mons/BigEye/BigEye.mgy").c_str(), mcb));
    ASSERT_EQ(2, eyes.GetNum());
    EXPECT_NEAR(0.5f, Radius(*eyes.Get(0)), 1e-3f);
    EXPECT_NEAR(0.25f, Radius(*eyes.Get(1)), 1e-3f);
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile(WorldFile("mons/monsters.bmp").c_str(), sheet));
    const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int i = 0; i < 2; ++i) {
        const MeshItem& item = *eyes.Get(i);
        ASSERT_GT(item.nFacesNum, 0);
        int white = 0, red = 0, dark = 0;
        for (int v = 0; v < item.nVerticesNum; ++v) {
            const MeshVertex& p = item.pVertices[v];
            const int x = static_cast<int>(p.u * sheet.width), y = static_cast<int>(p.v * sheet.height);
            const std::uint32_t t = sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x];
            const int r = channel(t, 16), g = channel(t, 8), b = channel(t, 0);
            if (r > 0xD0 && g > 0xD0 && b > 0xD0) ++white;
            if (r > 0x90 && g < 0x60 && b < 0x60) ++red;
            if (r < 0x40 && g < 0x40 && b < 0x40) {
                ++dark;
                // The models' front is -z: the game turns them by half a turn to their facing.
                EXPECT_LT(p.position.z, 0.0f) << i << ": the pupil looks along -z";
            }
        }
        EXPECT_GT(white, item.nVerticesNum / 2) << i << ": mostly the white of the eye";
        EXPECT_GT(dark, 0) << i << ": a pupil";
        EXPECT_EQ(i == 1, red > 0) << i << ": the small eye's iris is red";
    }
    eyes.Release(mcb);
}

TEST_F(EyesBrumboWorld, BrumbosSetLiesUnderItsUtf8NamesWithFourMotionsAndSoundFortyFive) {
    for (const char* suffix : {".mgy", ".bgy", ".tgy", ".matgy", ".avbgy"})
        EXPECT_TRUE(std::filesystem::exists(WorldFile(std::string("chr/Brumbo/brumbo_土下座") + suffix))) << suffix;
    for (const char* motion : {"brumbo_走る", "brumbo_歩く", "brumbo_土下座", "brumbo_ダウン01"}) {
        KeyFile keys;
        ASSERT_EQ(1, LoadKeyFile(keys, WorldFile(std::string("chr/Brumbo/") + motion + ".kgy").c_str(), mcb)) << motion;
        EXPECT_GT(keys.GetLength(), 0) << motion;
        ReleaseKeyFile(keys, mcb);
    }
    EXPECT_GT(std::filesystem::file_size(WorldFile("sound/se45.wav")), 44u);
}

}  // namespace
