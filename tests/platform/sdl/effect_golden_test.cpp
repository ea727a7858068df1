// The sparks and the coloured light drawn by the real device through the game's frame render, read
// back and compared with their golden pictures: a white and a red burst in their third frame
// (fanned, tilted up and down by turns, partly faded), and a green and a cyan light column of the
// sample world's mesh file 11 beside each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dservice.h"
#include "render_frame_fixture.h"
#include "render_camera.h"
#include "render_frame.h"
#include "runflags.h"
#include "support/task_system_start.h"
#include "system/resource/model_slots.h"
#include "system/resource/resource.h"
#include "task/game/effect_light.h"
#include "task/game/effect_spark.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

class EffectGoldenTest : public RenderFrameTest {
protected:
    void SetUp() override {
        RenderFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitMeshFileSlots();
        savedRegistry = GetGameObjectRegistryLink();
        registry.Reset();
        SetGameObjectRegistryLink(&registry);
        // Render target 1 (the scene's priorities 13 to 5) shown over the whole back buffer.
        auto* screen = P0::NewSprite<Sprite2D>();
        screen->rec.attribute = ATR_RENDER_TEXTURE1 | ATR_SCREEN_UV;
        screen->rec.srcWidth = screen->rec.srcHeight = DEFAULT_RENDERTARGET_SIZE;
        screen->rec.displayWidth = kWindowWidth;
        screen->rec.displayHeight = kWindowHeight;
        P0::LinkSprite(screen, 3, 0);
    }
    void TearDown() override {
        SetGameObjectRegistryLink(savedRegistry);
        ReleaseMeshFileSlots();
        RenderFrameTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) ExecuteTaskFrame(TaskFrameControl{});
    }
    std::vector<std::uint32_t> Picture() {
        Render(device(), *effect, false);
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(device().ReadBackBuffer(pixels));
        return pixels;
    }

    ServiceLink registry;
    ServiceLink* savedRegistry = nullptr;
};

TEST_F(EffectGoldenTest, TwoSparkBurstsInTheirThirdFrameMatchTheGolden) {
    gRenderCamera.SetViewParams({0.0f, 0.4f, -2.2f}, {0.0f, 0.0f, 0.0f});
    CreateSparkBurst(-0.6f, 0.0f, 0.0f, 8, 0.4f, 10, 255, 255, 255, 0, 0);
    CreateSparkBurst(0.7f, 0.1f, 0.3f, 6, 0.3f, 10, 255, 40, 0, 1, 0);
    Frames(3);
    EXPECT_TRUE(MatchesGolden("effect_sparks", kWindowWidth, kWindowHeight, Picture(), 3));
}

TEST_F(EffectGoldenTest, AGreenAndACyanLightColumnMatchTheGolden) {
    const std::string objects = std::string(VM_WORLD_DIR) + "/common/object.mgy";
    ASSERT_EQ(1, LoadMeshFileSlot(COLOR_LIGHT_MESH_FILE, objects.c_str())) << objects;
    gRenderCamera.SetViewParams({0.0f, 1.6f, -3.2f}, {0.0f, 0.9f, 0.0f});
    CreateColorLight(-0.8f, 0.0f, 0.0f, 0xFF00FF00, COLOR_LIGHT_ENDLESS);
    CreateColorLight(0.8f, 0.0f, 0.6f, 0xFF00FFFF, COLOR_LIGHT_ENDLESS);
    Frames(5);  // turned half a radian, before the first sparkle roll
    EXPECT_TRUE(MatchesGolden("effect_lights", kWindowWidth, kWindowHeight, Picture(), 3));
}

}  // namespace
