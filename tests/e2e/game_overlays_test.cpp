// The sample world's overlays on the real game, headless on the SDL backend: its global script
// makes the window 481 pixels square and three overlays, "::WorldScreen" (render target 0 into
// render target 1), "::MainScreen" (render target 1 over the whole window) and "::DebugScreen"
// (a quarter-size view at the right edge, shown only with the debug display). A picture
// drawn into the scene thus reaches the window, scaled from 512 to 481 pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "d3dservice.h"
#include "e2e/e2e_game.h"
#include "debug_display_flags.h"
#include "orvservice.h"
#include "system/resource/bmp_writer.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTarget = 512;
constexpr int kSceneSize = 256;  // the scene picture: the common bitmap at its own size in target 0
constexpr int kCommonTextureSlot = 20;  // the first slot handed out: start-up's common bitmap

class GameOverlays : public E2eGameTest {
protected:
    GameOverlays() {
        // No screens: nothing but the test's picture is drawn and no fade covers it.
        world.Write("gamen.txt", "*init\r\n@END\r\n");
        // The common bitmap as flat 32-texel cells (red grows to the right, green downwards), so
        // that a cell's centre keeps its colour however the picture is scaled.
        std::vector<std::uint32_t> cells(static_cast<std::size_t>(kSceneSize) * kSceneSize);
        for (int y = 0; y < kSceneSize; ++y)
            for (int x = 0; x < kSceneSize; ++x)
                cells[static_cast<std::size_t>(y * kSceneSize + x)] =
                    0xff000000u | static_cast<std::uint32_t>(x / 32 * 32 + 16) << 16 |
                    static_cast<std::uint32_t>(y / 32 * 32 + 16) << 8 | ((x / 32 + y / 32) % 2 == 0 ? 0xc0u : 0x40u);
        EXPECT_TRUE(WriteBmp24((world / "common/common.bmp"), kSceneSize, kSceneSize, cells.data()));
    }
    void SetUp() override { StartUp(); }

    std::vector<std::uint32_t> Target(int n) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(Device().ReadTexture(gRenderText.GetTexture(n), pixels));
        return pixels;
    }
    // A picture in the scene: the common bitmap of start-up (texture slot 20, the test's cells) at
    // the top left of target 0.
    void DrawIntoTheScene() {
        Sprite2D* sprite = P0::NewSprite<Sprite2D>();
        ASSERT_NE(nullptr, sprite);
        const std::int16_t source[4] = {0, 0, kSceneSize, kSceneSize};
        SetSpriteImage(sprite, kCommonTextureSlot, source);
        P0::LinkSprite(sprite, 20, 0);
    }
};

int CountNotNear(const std::vector<std::uint32_t>& pixels, int width, int x0, int y0, int x1, int y1,
                 std::uint32_t colour) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (ColourDistance(pixels[static_cast<std::size_t>(y * width + x)], colour) >= 40) ++count;
    return count;
}

TEST_F(GameOverlays, TheScenePictureReachesTheWholeWindowThroughTheOverlays) {
    const BackBufferSize size = Device().GetBackBufferSize();
    ASSERT_EQ(kWindow, size.width);
    ASSERT_EQ(kWindow, size.height);
    EXPECT_EQ(kTarget, GetRenderTargetSize());
    for (const char* name : {"::WorldScreen", "::MainScreen", "::DebugScreen"})
        EXPECT_FALSE(gServiceP0.FindSubTask(name, false).IsNull()) << name;

    DrawIntoTheScene();
    ASSERT_EQ(2, App().RunFrames(2));
    const std::vector<std::uint32_t> scene = Target(0);
    const std::vector<std::uint32_t> copy = Target(1);
    ASSERT_EQ(scene.size(), copy.size());
    // Target 1 holds target 0's picture, texel for texel.
    int differing = 0;
    for (std::size_t i = 0; i < scene.size(); ++i) differing += ColourDistance(scene[i], copy[i]) < 8 ? 0 : 1;
    EXPECT_EQ(0, differing);
    EXPECT_GT(CountNotNear(scene, kTarget, 0, 0, kSceneSize, kSceneSize, 0x000000), kSceneSize * kSceneSize / 4);

    // The window shows target 1 scaled to 481 pixels: the picture covers its top left 241 square
    // and the rest stays black; the corner view is hidden with the debug display.
    const std::vector<std::uint32_t> frame = Frame();
    const int edge = kSceneSize * kWindow / kTarget;
    // The centres of the picture's 32-texel cells below its logo row.
    for (int ty = 48; ty < kSceneSize; ty += 32) {
        for (int tx = 16; tx < kSceneSize; tx += 32) {
            const std::uint32_t texel = copy[static_cast<std::size_t>(ty * kTarget + tx)];
            const int x = tx * kWindow / kTarget;
            const int y = ty * kWindow / kTarget;
            EXPECT_LT(ColourDistance(texel, frame[static_cast<std::size_t>(y * kWindow + x)]), 24) << tx << "," << ty;
        }
    }
    EXPECT_EQ(0, CountNotNear(frame, kWindow, edge + 2, 0, kWindow, kWindow, 0x000000));
    EXPECT_EQ(0, CountNotNear(frame, kWindow, 0, edge + 2, kWindow, kWindow, 0x000000));
}

TEST_F(GameOverlays, TheDebugDisplayShowsTheQuarterSizeViewBesideItsButtons) {
    DrawIntoTheScene();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    ASSERT_EQ(1, SDL_PushEvent(&key));
    ASSERT_EQ(2, App().RunFrames(2));
    ASSERT_EQ(1, IsDebugDisplayShown());
    const std::vector<std::uint32_t> frame = Frame();
    // The view (360, 88) to (480, 208) shows all of target 1 at 120 pixels: the scene's
    // picture in its top left quarter, black in the rest of it.
    const std::vector<std::uint32_t> copy = Target(1);
    for (int t = 48; t < kSceneSize; t += 64) {
        const std::uint32_t texel = copy[static_cast<std::size_t>(t * kTarget + t)];
        const int at = t * 120 / kTarget;
        EXPECT_LT(ColourDistance(texel, frame[static_cast<std::size_t>((88 + at) * kWindow + 360 + at)]), 24) << t;
    }
    EXPECT_EQ(0, CountNotNear(frame, kWindow, 360 + 62, 88 + 62, 480, 208, 0x000000));
}

}  // namespace
