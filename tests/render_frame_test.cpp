// The frame render's order of passes, targets and sprites, recorded on the null device.
#include "render_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "d3dservice.h"
#include "platform/null/null_backend.h"
#include "platform/platform.h"
#include "quillmesh_hud.h"
#include "render_camera.h"
#include "runflags.h"
#include "support/stop_matchers.h"
#include "system/resource/resource.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

namespace {

// A single triangle. FindItem, installed through SetDrawerLookups, returns it only for index 0.
MeshVertex gVertices[3] = {{}, {}, {}};
std::uint16_t gIndices[3] = {0, 1, 2};
MeshItem gItem{3, gVertices, 1, gIndices};
MeshItem* FindItem(Handle, int index) { return index == 0 ? &gItem : nullptr; }

class RenderFrameTest : public TaskSystemTest {
protected:
    // Device creation, the HUD and the reset run before the textures and effect are loaded. The
    // camera sits at z -15.5 looking at the origin. The log is cleared last so each test sees only
    // its own frame.
    void SetUp() override {
        TaskSystemTest::SetUp();
        InstallPlatform(&backend.platform);
        ASSERT_TRUE(backend.window.Open("Velmora 3D", 64, 64, false));
        D3DServiceOnDeviceCreated(backend.graphics);
        HudOnDeviceCreated(backend.graphics);
        D3DServiceOnDeviceReset(backend.graphics);
        cResTexture.Init();
        effect = backend.graphics.CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx");
        ASSERT_NE(nullptr, effect);
        SetDrawerLookups(FindItem, nullptr);
        gRenderCamera.SetViewParams({0, 0, -15.5f}, {0, 0, 0});
        ResetFieldOfView();
        ResetRunFlags();
        SetGameDrawEnable(1);
        backend.log.Clear();
    }
    // Undoes SetUp, with the device lost before it is destroyed and the platform uninstalled after
    // the window closes.
    void TearDown() override {
        SetDrawerLookups(nullptr, nullptr);
        cResTexture.ReleaseAll();
        D3DServiceOnDeviceLost();
        HudOnDeviceDestroyed();
        D3DServiceOnDeviceDestroyed();
        ResetRenderState();
        backend.window.Close();
        InstallPlatform(nullptr);
        TaskSystemTest::TearDown();
    }

    // The frame's targets, clears and draws, one word each.
    std::string Trace() {
        // Keeps only target, clear, draw, technique and pass entries, so parameter uploads do not
        // clutter the expected trace.
        std::string out;
        for (const std::string& entry : backend.log.entries()) {
            if (entry.rfind("SetRenderTarget", 0) == 0 || entry.rfind("Clear", 0) == 0 ||
                entry.rfind("Draw", 0) == 0 || entry.rfind("Effect BeginPass", 0) == 0 ||
                entry.rfind("Effect SetTechnique", 0) == 0)
                out += entry + "\n";
        }
        return out;
    }

    NullBackend backend;
    GraphicsEffect* effect = nullptr;
};

// Sprites across three pools, with priorities 20, 15, 10, 3 and 1. With true the back buffer is
// cleared red and the HUD buttons are drawn last.
TEST_F(RenderFrameTest, TraceOfAFrame) {
    auto* mesh = PG::NewSprite<MeshSprite>();
    PG::LinkSprite(mesh, 20, 0);
    auto* line = PG::NewSprite<LineSprite>();
    PG::LinkSprite(line, 15, 0);
    auto* quad = P0::NewSprite<Sprite2D>();
    quad->rec.attribute = ATR_DISABLE_TEXTURE;
    P0::LinkSprite(quad, 10, 0);
    auto* screen = P1::NewSprite<Sprite2D>();
    screen->rec.attribute = ATR_RENDER_TEXTURE1;
    screen->rec.srcWidth = 512, screen->rec.srcHeight = 512;
    P1::LinkSprite(screen, 3, 0);
    auto* text = P0::NewSprite<TextSprite>();
    text->rec.text = L"A";
    P0::LinkSprite(text, 1, 0);
    PlaceHud(170, 170);
    Render(backend.graphics, *effect, true);
    // The surfaces of render textures 0 and 1, so the expected trace can name the targets by id.
    const std::string target0 = std::to_string(static_cast<unsigned>(backend.graphics.GetTextureSurface(gRenderText.GetTexture(0))));
    const std::string target1 = std::to_string(static_cast<unsigned>(backend.graphics.GetTextureSurface(gRenderText.GetTexture(1))));
    EXPECT_EQ("Clear 3 ffff0000 1\n"  // the back buffer, red while the debug display shows
              "SetRenderTarget " + target0 + "\n"
              "Clear 3 ff000000 1\n"
              "Effect SetTechnique tech01\nEffect BeginPass 0\nDrawIndexedPrimitive trianglelist 1\n"  // 20
              "SetRenderTarget 1\n"
              "Effect SetTechnique tech03\n"  // the sun pass (no intensity map enabled)
              "SetRenderTarget " + target0 + "\n"
              "Effect SetTechnique tech01\nEffect BeginPass 12\nDrawIndexedPrimitive linelist 1\n"  // 15
              "SetRenderTarget 1\n"
              "SetRenderTarget " + target1 + "\n"
              "Clear 1 ff000000 1\n"  // colour only: the scene's depth stays
              "Effect SetTechnique tech03\nEffect BeginPass 2\nDrawPrimitive trianglefan 2\n"  // 10
              "SetRenderTarget 1\n"
              "Effect SetTechnique tech03\nEffect BeginPass 9\nDrawPrimitive trianglefan 2\n"  // 3
              "DrawText 1 0 0 0 0 noclip ffffffff \"A\"\n"  // 1
              // The HUD's buttons, while the debug display shows, labelled in the dialog's font.
              "Effect SetTechnique tech03\n"
              "Effect BeginPass 2\nDrawPrimitive trianglefan 2\n"
              "DrawText 3 39 14 160 32 clip ffffffff \"Toggle full screen\"\n"
              "Effect BeginPass 2\nDrawPrimitive trianglefan 2\n"
              "DrawText 3 39 38 160 56 clip ffffffff \"Toggle REF (F3)\"\n"
              "Effect BeginPass 2\nDrawPrimitive trianglefan 2\n"
              "DrawText 3 39 62 160 80 clip ffffffff \"Change device (F2)\"\n",
              Trace());
    // Only the two Sprite2D quads count as quads, not the HUD buttons; the mesh gives the single
    // triangle.
    EXPECT_EQ(2, GetQuadCount());
    EXPECT_EQ(1, GetTriangleCount());
    // The back-buffer quad shows target 1 across the whole 512 picture.
    const auto& draws = backend.graphics.draws();
    // Seven draws: mesh, line, quad, screen quad and three HUD buttons; the text is not a draw
    // here. Index 3 is therefore the priority-3 screen quad.
    ASSERT_EQ(7u, draws.size());
    const NullDraw& shown = draws[3];
    EXPECT_FLOAT_EQ(512, shown.screenVertices[2].x);
    EXPECT_FLOAT_EQ(1, shown.screenVertices[2].u);
}

// With game drawing off a single draw remains, in screen format, so the mesh is not drawn. With
// false the first clear is black.
TEST_F(RenderFrameTest, GameDrawOffHidesTheGamePools) {
    auto* mesh = PG::NewSprite<MeshSprite>();
    PG::LinkSprite(mesh, 20, 0);
    auto* quad = P0::NewSprite<Sprite2D>();
    P0::LinkSprite(quad, 4, 0);
    SetGameDrawEnable(0);
    Render(backend.graphics, *effect, false);
    ASSERT_EQ(1u, backend.graphics.draws().size());
    EXPECT_EQ(VertexFormat::Screen, backend.graphics.draws()[0].format);
    EXPECT_EQ("Clear 3 ff000000 1", backend.log.entries().front());
}

// Scene draws stop on either render texture. ResolveDrawTexture allows texture 0 but stops on 1.
// ResolveDrawTexture2 allows both and gives none when texturing is disabled, as does the scene
// resolve for slot 30.
TEST_F(RenderFrameTest, RenderTexturesOnlyWhereThePassAllows) {
    const std::uint8_t slot = 2;
    const std::uint32_t rt0 = ATR_RENDER_TEXTURE, rt1 = ATR_RENDER_TEXTURE1, none = ATR_DISABLE_TEXTURE;
    EXPECT_STOP(ResolveSceneDrawTexture(&slot, &rt0), "FALSE");
    EXPECT_STOP(ResolveSceneDrawTexture(&slot, &rt1), "FALSE");
    EXPECT_STOP(ResolveDrawTexture(&slot, &rt1), "FALSE");
    EXPECT_EQ(gRenderText.GetTexture(0), ResolveDrawTexture(&slot, &rt0));
    EXPECT_EQ(gRenderText.GetTexture(0), ResolveDrawTexture2(&slot, &rt0));
    EXPECT_EQ(gRenderText.GetTexture(1), ResolveDrawTexture2(&slot, &rt1));
    EXPECT_EQ(TextureId::None, ResolveDrawTexture2(&slot, &none));
    const std::uint8_t freeSlot = 30;
    EXPECT_EQ(TextureId::None, ResolveSceneDrawTexture(&freeSlot, &none));
}

// g_Fog is set once per frame. Start 10 and end 20 give 2 and -0.1, which match end/(end-start) =
// 20/10 and -1/(end-start) = -1/10.
TEST_F(RenderFrameTest, FogValuesGoToTheEffectEveryFrame) {
    Render(backend.graphics, *effect, false);
    EXPECT_EQ(1, std::count(backend.log.entries().begin(), backend.log.entries().end(),
                            std::string("Effect SetFloatArray g_Fog 1 0")));
    SetFogParameters(0xff808080, 10.0f, 20.0f);
    EXPECT_EQ(0xff808080u, backend.graphics.fogColour());
    backend.log.Clear();
    Render(backend.graphics, *effect, false);
    EXPECT_EQ(1, std::count(backend.log.entries().begin(), backend.log.entries().end(),
                            std::string("Effect SetFloatArray g_Fog 2 -0.1")));
    // Restores the default fog so later frames upload 1 and 0 again.
    ResetFogValues();
}

// Zoom is clamped to 0..1 and the kept value is returned. The angle runs linearly from pi/8 at 0
// to pi/2 at 1, so 0.5 gives 5pi/16. The projection's m[1][1] is 1/tan(angle/2).
TEST(FieldOfView, ZoomIsClamped) {
    struct Case {
        float zoom, kept, fov;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {{2.0f, 1.0f, pi / 2}, {-1.0f, 0.0f, pi / 8}, {0.5f, 0.5f, pi / 4 + pi / 16}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.kept, SetFieldOfView(c.zoom));
        EXPECT_FLOAT_EQ(c.kept, GetFieldOfView());
        EXPECT_NEAR(1.0f / std::tan(c.fov / 2), gRenderCamera.GetProjection().m[1][1], 1e-4f);
    }
    ResetFieldOfView();
}

}  // namespace

#include "system/tools/profile.h"
#include "xgy/xgy_resources.h"

namespace {

// With null lookups, meshes come from the resource tasks instead. ResourceMeshItem returns the
// file's item for a valid index and null for index 2 of a two-item file or for -1. A sprite naming
// index 5 stops the render with "pMesh".
TEST_F(RenderFrameTest, DrawersFindMeshItemsThroughTheResourceTasks) {
    SetDrawerLookups(nullptr, nullptr);
    const auto hMesh = MeshFileServiceP0::Create();
    MeshFile& file = *MeshFileServiceP0::GetData(hMesh);
    ASSERT_EQ(2, file.Create(2, gMCB));
    EXPECT_EQ(file.Get(1), ResourceMeshItem(hMesh, 1));
    EXPECT_EQ(nullptr, ResourceMeshItem(hMesh, 2));
    EXPECT_EQ(nullptr, ResourceMeshItem(hMesh, -1));
    auto* mesh = PG::NewSprite<MeshSprite>();
    mesh->rec.hMesh = hMesh;
    mesh->rec.meshIndex = 5;
    PG::LinkSprite(mesh, 20, 0);
    EXPECT_STOP(Render(backend.graphics, *effect, false), "pMesh");
    // The stop left the scene pass and the profiler section open.
    gWorldDrawer.End();
    gRenderTargetScope.EndRenderToTarget(backend.graphics);
    ProfileEnd("Render");
    EXPECT_FALSE(gRenderTargetScope.IsOpen());
    // Gives the mesh file's memory back to gMCB.
    file.Release(gMCB);
}

}  // namespace
