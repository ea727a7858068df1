// Texture slots on the real device: a colour-keyed bitmap loads transparent where it was green
// and shows what lies behind it there; slots handed out from 20; a real device loss and reset
// (a switch of full screen) releases the slots' textures and loads them again from their files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dservice.h"
#include "platform/sdl/gl_test_support.h"
#include "support/stop_matchers.h"
#include "system/resource/resource.h"
#include "xgy/xgy_test_support.h"

namespace {

constexpr int kSize = 8;

// The device callbacks' slot and service parts, in the order start-up calls them; set on the
// application while they live, so that a test that fails half-way leaves none behind for the
// window's closing to call.
class SlotCallbacks : public ApplicationCallbacks {
public:
    SlotCallbacks(Application& app, ResTexture& bank) : app_(app), bank_(bank) { app_.SetCallbacks(this); }
    ~SlotCallbacks() override { app_.SetCallbacks(nullptr); }
    SlotCallbacks(const SlotCallbacks&) = delete;
    SlotCallbacks& operator=(const SlotCallbacks&) = delete;
    bool OnDeviceReset(GraphicsDevice& device, BackBufferSize) override {
        ++resets;
        bank_.Reload();
        D3DServiceOnDeviceReset(device);
        return true;
    }
    void OnDeviceLost() override {
        ++losses;
        D3DServiceOnDeviceLost();
        bank_.ReleaseTextures();
    }
    int resets = 0;
    int losses = 0;

private:
    Application& app_;
    ResTexture& bank_;
};

class GlTextureSlotTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        // Green all round a red 4 × 4 middle.
        std::vector<std::uint32_t> pixels(kSize * kSize, 0xff00ff00);
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x) pixels[static_cast<std::size_t>(y * kSize + x)] = 0xffff0000;
        ASSERT_TRUE(WriteBmp24(File("keyed.bmp"), kSize, kSize, pixels.data()));
        bank.Init();
    }
    void TearDown() override {
        bank.ReleaseAll();
        SdlDeviceTest::TearDown();
    }
    std::string File(const char* name) { return folder.File(name); }

    // Slots are loaded by names relative to the folder, as the game names its content: a slot
    // keeps its name in a field of 50 bytes, which a long TMPDIR would overflow.
    TempFolder folder;
    InFolder inFolder{folder.Path()};
    ResTexture bank;
};

TEST_F(GlTextureSlotTest, AKeyedBitmapIsTransparentWhereItWasGreenAndShowsTheBackgroundThere) {
    ASSERT_EQ(1, bank.LoadTextureSlot(7, "keyed.bmp"));
    const TextureId texture = bank.GetResource(7);
    const auto loaded = Read(texture);
    ASSERT_EQ(static_cast<std::size_t>(kSize * kSize), loaded.size());
    EXPECT_EQ(0x00000000u, loaded[0]);
    EXPECT_EQ(0xffff0000u, loaded[3 * kSize + 3]);

    // Drawn with its texture alpha (tech03 pass 0) over blue, at its own size.
    GraphicsEffect* effect = device().CreateEffectFromFile(EffectFilePath());
    ASSERT_NE(nullptr, effect);
    const TextureId target = device().CreateRenderTargetTexture(kSize, kSize);
    ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(target)));
    device().Clear(CLEAR_TARGET, 0xff0000ff, 1.0f);
    ASSERT_TRUE(effect->SetTechnique("tech03"));
    ASSERT_TRUE(effect->SetTexture("g_MeshTexture", texture));
    ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
    DrawScreenQuad(nullptr, 0, 0, kSize, kSize, *effect, 0, 0, 0, 1, 1, 0x00ffffff, device(), 0);
    const auto drawn = Read(target);
    EXPECT_EQ(0xff0000ffu, drawn[0] | 0xff000000u);
    EXPECT_EQ(0xff0000ffu, drawn[kSize * kSize - 1] | 0xff000000u);
    EXPECT_EQ(0xffff0000u, drawn[3 * kSize + 3] | 0xff000000u);
    device().SetRenderTarget(device().GetBackBufferSurface());
}

TEST_F(GlTextureSlotTest, SlotsAreHandedOutFromTwentyUntilTheBankIsFull) {
    EXPECT_EQ(20, bank.AllocTextureSlot());
    for (int n = 21; n < RESTEXTURE_MAX; ++n) bank.AllocTextureSlot();
    EXPECT_STOP(bank.AllocTextureSlot(), "0");
}

TEST_F(GlTextureSlotTest, ARealDeviceResetLoadsTheSlotsAgainFromTheirFiles) {
    SlotCallbacks callbacks(app(), bank);
    ASSERT_EQ(1, bank.LoadTextureSlot(0, "keyed.bmp"));
    const int own = bank.AllocTextureSlot();
    ASSERT_EQ(1, bank.LoadTextureSlot(own, "keyed.bmp"));
    const int freed = bank.AllocTextureSlot();
    ASSERT_EQ(1, bank.LoadTextureSlot(freed, "keyed.bmp"));
    bank.FreeTextureSlot(freed);
    const TextureId before = bank.GetResource(0);

    app().ToggleFullScreen();  // device lost, the switch, device reset
    EXPECT_EQ(1, callbacks.losses);
    EXPECT_EQ(1, callbacks.resets);
    const TextureId after = bank.GetResource(0);
    EXPECT_NE(TextureId::None, after);
    EXPECT_NE(before, after);
    EXPECT_EQ(0, device().GetTextureSize(before).width);  // the old one went with the loss
    const auto pixels = Read(after);
    ASSERT_EQ(static_cast<std::size_t>(kSize * kSize), pixels.size());
    EXPECT_EQ(0x00000000u, pixels[0]);
    EXPECT_EQ(0xffff0000u, pixels[4 * kSize + 4]);
    EXPECT_NE(TextureId::None, bank.GetResource(own));
    EXPECT_EQ(RESTEXTURE_MAX - RESTEXTURE_FIXED - 1, bank.GetFreeCount());  // the freed slot stays free

    app().ToggleFullScreen();
    app().CloseWindow();
}

}  // namespace
