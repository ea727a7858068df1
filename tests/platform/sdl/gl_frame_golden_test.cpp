// A whole frame on the real device: a mesh, a billboard and a line in the scene, the scene shown
// on the back buffer by a 2D quad, and a text on top, compared with its golden picture.
#include <gtest/gtest.h>

#include <vector>

#include "d3dservice.h"
#include "render_frame_fixture.h"
#include "render_camera.h"
#include "render_frame.h"
#include "runflags.h"
#include "support/task_system_start.h"
#include "system/resource/resource.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// The triangle's three vertices, which gItem points at; SetUp rewrites them before each test, so
// no earlier test's values are drawn.
MeshVertex gVertices[3];
std::uint16_t gIndices[3] = {0, 1, 2};
MeshItem gItem{3, gVertices, 1, gIndices};
// Lookup handed to the drawers in SetUp: index 0 gives the one triangle whatever the handle, and
// any other index gives nullptr.
MeshItem* FindItem(Handle, int index) { return index == 0 ? &gItem : nullptr; }

class GlFrameTest : public RenderFrameTest {
protected:
    void SetUp() override {
        RenderFrameTest::SetUp();
        // Stops when the base fixture failed, so neither lookups nor camera are set on a
        // half-built device.
        if (HasFatalFailure()) return;
        SetDrawerLookups(FindItem, nullptr);
        gRenderCamera.SetViewParams({0, 0, -15.5f}, {0, 0, 0});
        // A triangle of red, green and blue corners.
        const float corners[3][2] = {{-12, -8}, {-2, 10}, {4, -8}};
        const std::uint32_t colours[3] = {0xffff0000, 0xff00ff00, 0xff0000ff};
        for (int i = 0; i < 3; ++i) {
            gVertices[i] = MeshVertex{};
            gVertices[i].position = {corners[i][0], corners[i][1], 0.0f};
            gVertices[i].normal = {0.0f, 0.0f, -1.0f};
            gVertices[i].color = colours[i];
        }
    }
    void TearDown() override {
        // Clears the lookups before the base teardown, so no drawer reaches this file's globals
        // once the test is over.
        SetDrawerLookups(nullptr, nullptr);
        RenderFrameTest::TearDown();
    }
};

TEST_F(GlFrameTest, MeshBillboardLine2DAndTextMatchTheGolden) {
    auto* mesh = PG::NewSprite<MeshSprite>();
    // Culling is off, so the triangle is drawn whichever way its corners wind.
    mesh->rec.attribute = ATR_DISABLE_TEXTURE | ATR_ENABLE_VERTEXCOLOR | ATR_CULL_NONE;
    PG::LinkSprite(mesh, 20, 0);
    auto* board = P1::NewSprite<BillboardSprite>();
    board->rec.attribute = ATR_DISABLE_TEXTURE | ATR_ENABLE_COLOR;
    board->rec.colour = 0xffffff00;
    // Scales the billboard by 8 on x and y, and sets row 3 of its world matrix to 8, 6, -1.
    board->rec.world.matrix.m[0][0] = board->rec.world.matrix.m[1][1] = 8.0f;
    board->rec.world.matrix.m[3][0] = 8.0f;
    board->rec.world.matrix.m[3][1] = 6.0f;
    board->rec.world.matrix.m[3][2] = -1.0f;
    P1::LinkSprite(board, 18, 0);
    auto* line = PG::NewSprite<LineSprite>();
    line->rec.pointA = {-14, -12, -2};
    line->rec.pointB = {14, 12, -2};
    line->rec.colour = 0xff00ffff;
    PG::LinkSprite(line, 15, 0);
    auto* screen = P0::NewSprite<Sprite2D>();
    screen->rec.attribute = ATR_RENDER_TEXTURE | ATR_SCREEN_UV;
    // The 2D quad takes the whole render target and stretches it over the window's 64 × 48 client
    // area.
    screen->rec.srcWidth = screen->rec.srcHeight = DEFAULT_RENDERTARGET_SIZE;
    screen->rec.displayWidth = kWindowWidth;
    screen->rec.displayHeight = kWindowHeight;
    P0::LinkSprite(screen, 3, 0);
    auto* text = P0::NewSprite<TextSprite>();
    text->rec.text = L"V3";
    text->rec.x = 2;
    text->rec.y = 30;
    P0::LinkSprite(text, 1, 0);

    Render(device(), *effect, false);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device().ReadBackBuffer(pixels));
    // Each red, green and blue channel may differ from the golden by up to 3; on failure the drawn
    // picture is written out to be checked.
    EXPECT_TRUE(MatchesGolden("frame_mesh_billboard_line_2d_text", kWindowWidth, kWindowHeight, pixels, 3));
    EXPECT_EQ(1, GetQuadCount());
    EXPECT_EQ(3, GetTriangleCount());
}

}  // namespace
