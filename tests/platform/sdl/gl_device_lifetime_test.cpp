// The device's objects and its window's context going while the rasteriser may still be drawing
// with them: a frame's targets, textures and copies are queued and the window closes (or a whole
// backend ends) before anything waits for them, again and again in one process. Every round must
// draw what it asked for when it reads back, and no round may hang or break the heap (run it with
// MALLOC_PERTURB_ set to see freed memory the driver still uses).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/gl_test_support.h"

namespace {

constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;

// Queues a busy frame: a large target filled by many screen quads over a sampled texture, the
// target copied onto the back buffer, then the texture and the target released at once.
void QueueBusyFrame(GraphicsDevice& device, GraphicsEffect& effect, int size) {
    const TextureId target = device.CreateRenderTargetTexture(size, size);
    const SurfaceId depth = device.CreateDepthSurface(size, size);
    std::vector<std::uint32_t> texels(64 * 64, kGreen);
    const TextureId picture = device.CreateTexture(64, 64, texels.data(), true);
    ASSERT_NE(TextureId::None, target);
    ASSERT_NE(TextureId::None, picture);
    ASSERT_TRUE(device.SetRenderTarget(device.GetTextureSurface(target)));
    ASSERT_TRUE(device.SetDepthSurface(depth));
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kRed, 1.0f);
    const float s = static_cast<float>(size);
    const GfxScreenVertex quad[4] = {{0, 0, 0, 1, 0x00ffffff, 0, 0},
                                     {s, 0, 0, 1, 0x00ffffff, 1, 0},
                                     {s, s, 0, 1, 0x00ffffff, 1, 1},
                                     {0, s, 0, 1, 0x00ffffff, 0, 1}};
    ASSERT_TRUE(effect.SetTechnique("tech03"));
    ASSERT_TRUE(effect.SetFloat("g_Alpha", 1.0f));
    ASSERT_TRUE(effect.SetTexture("g_MeshTexture", picture));
    int passes = 0;
    ASSERT_TRUE(effect.Begin(&passes));
    ASSERT_TRUE(effect.BeginPass(9));
    device.SetVertexFormat(VertexFormat::Screen);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(device.DrawPrimitive(PrimitiveType::TriangleFan, 2, quad, sizeof(GfxScreenVertex)));
    effect.EndPass();
    effect.End();
    ASSERT_TRUE(device.SetRenderTarget(device.GetBackBufferSurface()));
    ASSERT_TRUE(device.SetDepthSurface(device.GetBackBufferDepthSurface()));
    device.CopySurfaceOpaque(device.GetTextureSurface(target));
    device.ReleaseTexture(picture);
    device.ReleaseSurface(depth);
    device.ReleaseTexture(target);
}

TEST(GlDeviceLifetime, WindowsClosedAndBackendsEndedWithDrawingQueuedLeaveNothingBehind) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        SdlBackend backend;
        ASSERT_TRUE(backend.Initialize());
        InstallPlatform(&backend.platform());
        Application& app = backend.platform().GetApplication();
        GraphicsDevice& device = backend.platform().GetGraphics();
        for (int window = 0; window < 3; ++window) {
            const int size = 256 + 128 * window;
            ASSERT_TRUE(app.OpenWindow(SmallWindow(size, size)));
            GraphicsEffect* effect = device.CreateEffectFromFile(EffectFilePath());
            ASSERT_NE(nullptr, effect);
            for (int frame = 0; frame < 3; ++frame) {
                QueueBusyFrame(device, *effect, size);
                device.Present();
            }
            if (window == 1) {
                // One window reads its last frame back: the queued copy shows the target's picture.
                std::vector<std::uint32_t> pixels;
                ASSERT_TRUE(device.ReadBackBuffer(pixels));
                ASSERT_FALSE(pixels.empty());
                EXPECT_EQ(kGreen, pixels[pixels.size() / 2]);
            }
            app.CloseWindow();  // the other windows close with their drawing still queued
        }
        InstallPlatform(nullptr);
    }
}

}  // namespace
