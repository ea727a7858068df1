// The texture bank on the recording device: the fixed and handed-out slots, loads, the stops of
// misuse, and the release at a device loss with the reload from the kept names at the reset.
#include "system/resource/resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "d3dservice_fixture.h"
#include "support/stop_matchers.h"
#include "system/resource/bmp_writer.h"
#include "xgy/xgy_test_support.h"

namespace {

class TextureBankTest : public NullDeviceTest {
protected:
    // a.bmp is 2 × 2 and b.bmp is 1 × 1 (its single pixel is the second entry), so the width of a
    // texture shows which file a slot holds.
    void SetUp() override {
        NullDeviceTest::SetUp();
        const std::uint32_t pixels[4] = {0xff00ff00, 0xff112233, 0xff445566, 0xff778899};
        ASSERT_TRUE(WriteBmp24(File("a.bmp"), 2, 2, pixels));
        ASSERT_TRUE(WriteBmp24(File("b.bmp"), 1, 1, pixels + 1));
        bank.Init();
    }
    // The bank releases its textures before the device fixture is torn down.
    void TearDown() override {
        bank.ReleaseAll();
        NullDeviceTest::TearDown();
    }
    std::string File(const char* name) { return folder.File(name); }

    TempFolder folder;
    ResTexture bank;
};

// The free count covers only the slots above the fixed range. Allocation hands out the lowest free
// slot, starting at 20, and asking a full bank stops.
TEST_F(TextureBankTest, TheFirstSlotHandedOutIsTwentyAndAFullBankStops) {
    EXPECT_EQ(RESTEXTURE_MAX - RESTEXTURE_FIXED, bank.GetFreeCount());
    EXPECT_EQ(20, bank.AllocTextureSlot());
    for (int n = 21; n < RESTEXTURE_MAX; ++n) EXPECT_EQ(n, bank.AllocTextureSlot());
    EXPECT_EQ(0, bank.GetFreeCount());
    EXPECT_STOP(bank.AllocTextureSlot(), "0");
    bank.FreeTextureSlot(25);
    EXPECT_EQ(25, bank.AllocTextureSlot());  // the lowest free slot again
}

TEST_F(TextureBankTest, FixedSlotsLoadAtOnceAndHandedOutOnesOnlyOnceTaken) {
    // Fixed slots need no allocation. A slot above them must be handed out first, and negative,
    // out-of-range or unreadable loads all stop.
    EXPECT_EQ(1, bank.LoadTextureSlot(19, File("a.bmp").c_str()));
    EXPECT_NE(TextureId::None, bank.GetResource(19));
    EXPECT_EQ(File("a.bmp"), bank.GetSlot(19).szFileName);
    EXPECT_STOP(bank.LoadTextureSlot(25, File("a.bmp").c_str()), "0");
    EXPECT_STOP(bank.LoadTextureSlot(40, File("a.bmp").c_str()), "0");
    EXPECT_STOP(bank.LoadTextureSlot(-1, File("a.bmp").c_str()), "0");
    EXPECT_STOP(bank.LoadTextureSlot(3, File("missing.bmp").c_str()), "0");
    EXPECT_EQ(TextureId::None, bank.GetResource(11));  // none until a script loads it
}

TEST_F(TextureBankTest, ALoadReplacesTheSlotsTexture) {
    ASSERT_EQ(1, bank.LoadTextureSlot(5, File("a.bmp").c_str()));
    const TextureId first = bank.GetResource(5);
    ASSERT_EQ(1, bank.LoadTextureSlot(5, File("b.bmp").c_str()));
    EXPECT_NE(first, bank.GetResource(5));
    // The old id now reports a width of 0, and only one texture remains on the device, so the
    // replaced texture was released rather than kept.
    EXPECT_EQ(0, device().GetTextureSize(first).width);  // released
    EXPECT_EQ(1, device().GetTextureSize(bank.GetResource(5)).width);
    EXPECT_EQ(1, device().TextureCount());
}

TEST_F(TextureBankTest, AFreedSlotStopsWhenAskedForItsTexture) {
    const int slot = [&] {
        int n = -1;
        // Eleven allocations from slot 20 hand out 20 to 30, so n ends at 30.
        for (int i = 0; i < 11; ++i) n = bank.AllocTextureSlot();
        return n;
    }();
    ASSERT_EQ(30, slot);
    ASSERT_EQ(1, bank.LoadTextureSlot(30, File("a.bmp").c_str()));
    // Freeing releases the texture but keeps the file name; asking a freed slot for its texture
    // stops on its in-use flag.
    bank.FreeTextureSlot(30);
    EXPECT_EQ(0, device().TextureCount());
    EXPECT_EQ(File("a.bmp"), bank.GetSlot(30).szFileName);  // the name stays
    EXPECT_STOP(bank.GetResource(30), "cRes[h].bUse");
    EXPECT_STOP(bank.GetResource(40), "0");
}

TEST_F(TextureBankTest, ANameOfFiftyCharactersStops) {
    std::string name = File("a.bmp");
    // The file is copied so that it exists; only its name, the temporary folder's path plus 54
    // characters, is too long for szFileName.
    const std::string longName = folder.File(std::string(50, 'x') + ".bmp");
    std::filesystem::copy_file(name, longName);
    EXPECT_STOP(bank.LoadTextureSlot(2, longName.c_str()), "strlen(szFile) < sizeof(szFileName)");
}

TEST_F(TextureBankTest, ADeviceLossReleasesAndTheResetReloadsFromTheKeptNames) {
    // This sets up three loaded slots: fixed slot 0, a handed-out slot, and a handed-out slot that
    // is then freed. Only the first two should come back after a reset.
    ASSERT_EQ(1, bank.LoadTextureSlot(0, File("a.bmp").c_str()));
    const int own = bank.AllocTextureSlot();
    ASSERT_EQ(1, bank.LoadTextureSlot(own, File("b.bmp").c_str()));
    const int freed = bank.AllocTextureSlot();
    ASSERT_EQ(1, bank.LoadTextureSlot(freed, File("a.bmp").c_str()));
    bank.FreeTextureSlot(freed);
    const TextureId before = bank.GetResource(0);

    // ReleaseTextures empties the device and clears the ids but leaves every slot's name, which
    // Reload then uses.
    bank.ReleaseTextures();
    EXPECT_EQ(0, device().TextureCount());
    EXPECT_EQ(TextureId::None, bank.GetResource(0));
    EXPECT_EQ(File("a.bmp"), bank.GetSlot(0).szFileName);

    bank.Reload();
    EXPECT_EQ(2, device().TextureCount());  // the freed slot is not loaded again
    EXPECT_NE(TextureId::None, bank.GetResource(0));
    EXPECT_NE(before, bank.GetResource(0));
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device().ReadTexture(bank.GetResource(0), pixels));
    // The pixel written as 0xff00ff00 reads back as 0 after the reload, the same keyed result a
    // first load gives.
    EXPECT_EQ(0x00000000u, pixels[0]);  // keyed again
    EXPECT_EQ(1, device().GetTextureSize(bank.GetResource(own)).width);
}

TEST_F(TextureBankTest, AReloadThatFailsStops) {
    ASSERT_EQ(1, bank.LoadTextureSlot(4, File("a.bmp").c_str()));
    bank.ReleaseTextures();
    // With the kept file gone, Reload's load fails and stops instead of leaving the slot empty.
    std::filesystem::remove(File("a.bmp"));
    EXPECT_STOP(bank.Reload(), "bRet");
}

TEST_F(TextureBankTest, WithoutADeviceReloadAndLoadStop) {
    // Closing the window leaves no device, so both Reload and a load stop before touching any
    // file.
    backend.window.Close();
    EXPECT_STOP(bank.Reload(), "pd3dDevice");
    EXPECT_STOP(bank.LoadTextureSlot(1, File("a.bmp").c_str()), "pd3dDevice");
}

}  // namespace
