/*
 * Tests the drawers: the pass-selection tables, atlas cells and 2D rectangles as free functions,
 * then WorldDrawer, ScreenDrawer and TextDrawer drawing on the null device. Mesh lookups all go to
 * one two-triangle square and one material. Textures go to ResolveFixed, which hands back whatever
 * gResolved holds. Before each test the fixture registers the lookups, zeroes the draw counters
 * and begins the world drawer with identity matrices; afterwards it ends the drawer and clears the
 * lookups before the device fixture tears down.
 */
#include "drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "d3dservice_fixture.h"
#include "render_camera.h"
#include "support/stop_matchers.h"

namespace {

struct PassCase {
    std::uint32_t attribute;
    int pass;
};

// Each row sets its own flag together with the flag tested next, showing that the earlier rule
// wins. ATR_SPHERE_MAP gives pass 7 whatever else is set.
TEST(DrawerPassSelection, MeshPassFirstMatchWins) {
    const std::uint32_t A = ATR_DISABLE_TEXTURE, V = ATR_ENABLE_VERTEXCOLOR, C = ATR_ENABLE_COLOR;
    const PassCase cases[] = {
        {ATR_ADD | A, 13},          {ATR_ADD | ATR_ADDALPHA, 13}, {ATR_ADDALPHA | ATR_PASS4, 14},
        {ATR_PASS4 | ATR_PASS5, 4}, {ATR_PASS5 | V | C, 5},       {V | C, 10},
        {A | V | C, 15},            {V, 8},                       {A | C, 12},
        {A | V, 17},                {C, 16},                      {A, 0},
        {0, 0},                     {ATR_SPHERE_MAP | ATR_ADD, 7}, {ATR_SPHERE_MAP | C, 7},
        {ATR_SPHERE_MAP | A, 7},    {ATR_SPHERE_MAP, 7},
    };
    for (const PassCase& c : cases) EXPECT_EQ(c.pass, SelectMeshPass(c.attribute)) << std::hex << c.attribute;
}

// The screen-quad order is: additive 1, texture alpha 0, 2D added alpha 3, pass-4 flag 13,
// disabled texture 2, sphere map 12, pass-5 flag 8, and 9 when nothing matches.
TEST(DrawerPassSelection, ScreenQuadPassFirstMatchWins) {
    const PassCase cases[] = {
        {ATR_ADD | ATR_ENABLE_TEXTUREALPHA, 1},
        {ATR_ENABLE_TEXTUREALPHA | ATR_2D_ADDALPHA, 0},
        {ATR_2D_ADDALPHA | ATR_PASS4, 3},
        {ATR_PASS4 | ATR_DISABLE_TEXTURE, 13},
        {ATR_DISABLE_TEXTURE | ATR_SPHERE_MAP, 2},
        {ATR_SPHERE_MAP | ATR_PASS5, 12},
        {ATR_PASS5, 8},
        {0, 9},
    };
    for (const PassCase& c : cases) EXPECT_EQ(c.pass, Select2DPass(c.attribute)) << std::hex << c.attribute;
}

// The atlas is four cells a side, counted row by row. Cell 6 is column 2, row 1, giving (0.5,
// 0.25); cell 15 is column 3, row 3, giving (0.75, 0.75).
TEST(DrawerPassSelection, AtlasCellCorners) {
    float u = -1.0f, v = -1.0f;
    AtlasCellStart(6, &u, &v);
    EXPECT_FLOAT_EQ(0.5f, u);
    EXPECT_FLOAT_EQ(0.25f, v);
    AtlasCellStart(15, &u, &v);
    EXPECT_FLOAT_EQ(0.75f, u);
    EXPECT_FLOAT_EQ(0.75f, v);
}

// Without flags the rectangle is the position plus the source size: 10 + 64 = 74 and 20 + 32 = 52.
TEST(DrawerScreenRect, SourceSizeDisplaySizeAndScaling) {
    Sprite2DDrawRec rec;
    rec.x = 10, rec.y = 20, rec.srcWidth = 64, rec.srcHeight = 32;
    rec.displayWidth = 8, rec.displayHeight = 4;
    ScreenRect r = Screen2DRect(rec, 512);
    EXPECT_FLOAT_EQ(74, r.x1);
    EXPECT_FLOAT_EQ(10, r.x0);
    EXPECT_FLOAT_EQ(52, r.y1);
    // ATR_2D_SCALED maps the 256-unit screen onto the 512 target, doubling position and size: x0 =
    // 20, x1 = 20 + 128 = 148, and y1 = 40 + 64 = 104.
    rec.attribute = ATR_2D_SCALED;
    r = Screen2DRect(rec, 512);
    EXPECT_FLOAT_EQ(20, r.x0);
    EXPECT_FLOAT_EQ(40, r.y0);
    EXPECT_FLOAT_EQ(148, r.x1);
    EXPECT_FLOAT_EQ(104, r.y1);
    // ATR_SCREEN_UV uses the display size, unscaled, instead: 10 + 8 = 18 and 20 + 4 = 24.
    rec.attribute = ATR_SCREEN_UV;
    r = Screen2DRect(rec, 512);
    EXPECT_FLOAT_EQ(18, r.x1);
    EXPECT_FLOAT_EQ(24, r.y1);
}

// A square of two triangles the mesh lookups hand out.
MeshVertex gVertices[4];
std::uint16_t gIndices[6] = {0, 1, 2, 0, 2, 3};
MeshItem gItem{4, gVertices, 2, gIndices};
Material gMaterial;
// Only index 0 finds anything; any other index gives null, so tests can ask for a missing mesh or
// material.
MeshItem* FindItem(Handle, int index) { return index == 0 ? &gItem : nullptr; }
const Material* FindMaterial(Handle, int index) { return index == 0 ? &gMaterial : nullptr; }

TextureId gResolved = TextureId::None;
// Ignores its arguments and returns whatever the test last put in gResolved.
TextureId ResolveFixed(const std::uint8_t*, const std::uint32_t*) { return gResolved; }

class DrawerTest : public NullDeviceTest {
protected:
    void SetUp() override {
        NullDeviceTest::SetUp();
        effect = LoadEffect();
        ASSERT_NE(nullptr, effect);
        SetDrawerLookups(FindItem, FindMaterial);
        gResolved = TextureId::None;
        gDrawCounters = {};
        world.BuildUnitQuad();
        world.Begin(&device(), effect, ResolveFixed, Matrix4::Identity(), Matrix4::Identity());
        TakeLog();
    }
    void TearDown() override {
        // The world drawer ends before the device fixture releases its objects and uninstalls the
        // platform.
        world.End();
        SetDrawerLookups(nullptr, nullptr);
        NullDeviceTest::TearDown();
    }
    bool Logged(const std::string& entry) {
        const auto& log = backend.log.entries();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    GraphicsEffect* effect = nullptr;
    WorldDrawer world;
};

// The first mesh takes pass 13 from ATR_ADD and applies its depth-write, cull and fill flags. The
// second, with no flags, shows those states were put back after the first draw.
TEST_F(DrawerTest, MeshDrawPassAndStatesRestored) {
    MeshDrawRec mesh;
    mesh.attribute = ATR_ADD | ATR_DISABLE_TEXTURE | ATR_ZWRITE_OFF | ATR_CULL_NONE | ATR_FILL_WIREFRAME;
    world.DrawMesh(&mesh);
    mesh.attribute = 0;
    world.DrawMesh(&mesh);
    const auto& draws = device().draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ("tech01", draws[0].technique);
    EXPECT_EQ(13, draws[0].pass);
    EXPECT_FALSE(draws[0].depthWrite);
    EXPECT_EQ(CullMode::None, draws[0].cull);
    EXPECT_EQ(FillMode::Wireframe, draws[0].fill);
    EXPECT_EQ(0, draws[1].pass);
    EXPECT_TRUE(draws[1].depthWrite);
    EXPECT_TRUE(draws[1].depthTest);
    EXPECT_EQ(CullMode::CounterClockwise, draws[1].cull);
    EXPECT_EQ(FillMode::Solid, draws[1].fill);
    // Two draws, each of the square's two triangles.
    EXPECT_EQ(4, gDrawCounters.triangles);
}

// With ATR_SPHERE_MAP the effect gets the atlas cell's start and a cell scale of 0.25, one of four
// cells a side.
TEST_F(DrawerTest, SphereMapForcesPass7AtTheAtlasCell) {
    MeshDrawRec mesh;
    mesh.attribute = ATR_SPHERE_MAP | ATR_ENABLE_COLOR;
    mesh.atlasCell = 6;
    world.DrawMesh(&mesh);
    ASSERT_EQ(1u, device().draws().size());
    EXPECT_EQ(7, device().draws()[0].pass);
    EXPECT_TRUE(Logged("Effect SetFloat g_Scale 0.25"));
    EXPECT_TRUE(Logged("Effect SetFloat g_StartU 0.5"));
    EXPECT_TRUE(Logged("Effect SetFloat g_StartV 0.25"));
}

// ATR_HIDE stops every draw kind before anything reaches the device or the quad counter.
TEST_F(DrawerTest, HiddenSpritesDrawNothing) {
    MeshDrawRec mesh;
    mesh.attribute = ATR_HIDE;
    world.DrawMesh(&mesh);
    LineDrawRec line;
    line.attribute |= ATR_HIDE;
    world.DrawLine(&line);
    Sprite2DDrawRec quad;
    quad.attribute = ATR_HIDE;
    world.Draw2D(&quad);
    EXPECT_TRUE(device().draws().empty());
    EXPECT_EQ(0, gDrawCounters.quads);
}

// On the 128 × 64 texture, the source rectangle (32, 16) to (96, 48) becomes texture coordinates
// 0.25 to 0.75 both ways.
TEST_F(DrawerTest, Draw2DPlacementOnTheRenderTarget) {
    const std::uint32_t pixels[128 * 64] = {};
    gResolved = device().CreateTexture(128, 64, pixels, false);
    Sprite2DDrawRec quad;
    quad.x = 20, quad.y = 40;
    quad.srcX = 32, quad.srcY = 16, quad.srcWidth = 64, quad.srcHeight = 32;
    quad.attribute = ATR_2D_SCALED;
    world.Draw2D(&quad);
    ASSERT_EQ(1u, device().draws().size());
    const NullDraw& d = device().draws()[0];
    EXPECT_EQ("tech03", d.technique);
    EXPECT_EQ(9, d.pass);
    EXPECT_EQ(PrimitiveType::TriangleFan, d.type);
    // 2D quads draw with depth test and depth write off.
    EXPECT_FALSE(d.depthTest);
    EXPECT_FALSE(d.depthWrite);
    ASSERT_EQ(4u, d.screenVertices.size());
    // (10, 20) of the 256-unit screen on a 512 target, 64 × 32 doubled.
    quad.x = 10, quad.y = 20;
    // The first quad sits at (20, 40) and is scaled: it runs from (40, 80) to (40 + 128, 80 + 64)
    // = (168, 144).
    EXPECT_FLOAT_EQ(40, d.screenVertices[0].x);
    EXPECT_FLOAT_EQ(80, d.screenVertices[0].y);
    EXPECT_FLOAT_EQ(168, d.screenVertices[2].x);
    EXPECT_FLOAT_EQ(144, d.screenVertices[2].y);
    EXPECT_FLOAT_EQ(0.25f, d.screenVertices[0].u);
    EXPECT_FLOAT_EQ(0.25f, d.screenVertices[0].v);
    EXPECT_FLOAT_EQ(0.75f, d.screenVertices[2].u);
    EXPECT_FLOAT_EQ(0.75f, d.screenVertices[2].v);
    EXPECT_EQ(1, gDrawCounters.quads);

    // Drawn again from (10, 20): 2 × 10 = 20 and 20 + 128 = 148 across, 2 × 20 = 40 and 40 + 64 =
    // 104 down.
    world.Draw2D(&quad);
    const NullDraw& e = device().draws()[1];
    EXPECT_FLOAT_EQ(20, e.screenVertices[0].x);
    EXPECT_FLOAT_EQ(40, e.screenVertices[0].y);
    EXPECT_FLOAT_EQ(148, e.screenVertices[2].x);
    EXPECT_FLOAT_EQ(104, e.screenVertices[2].y);

    // Depth is back on for what follows.
    MeshDrawRec mesh;
    world.DrawMesh(&mesh);
    EXPECT_TRUE(device().draws()[2].depthTest);
    EXPECT_TRUE(device().draws()[2].depthWrite);
}

// With no texture resolved, the whole picture's 0 to 1 coordinates are used and the texture slot
// is bound to 0.
TEST_F(DrawerTest, Draw2DWithoutTextureCoversTheWholePicture) {
    Sprite2DDrawRec quad;
    quad.srcWidth = 16, quad.srcHeight = 16;
    world.Draw2D(&quad);
    ASSERT_EQ(1u, device().draws().size());
    const NullDraw& d = device().draws()[0];
    EXPECT_FLOAT_EQ(0, d.screenVertices[0].u);
    EXPECT_FLOAT_EQ(1, d.screenVertices[2].u);
    EXPECT_FLOAT_EQ(1, d.screenVertices[2].v);
    EXPECT_TRUE(Logged("Effect SetTexture g_MeshTexture 0"));
}

// A line goes through as a two-vertex line list in the untextured constant-colour pass. A
// billboard with axis mask 0 draws the unit quad built in SetUp as a triangle list, its first
// vertex at x -0.5.
TEST_F(DrawerTest, LineAndBillboard) {
    LineDrawRec line;
    line.pointA = {1, 2, 3};
    line.pointB = {4, 5, 6};
    line.colour = 0xff102030;
    world.DrawLine(&line);
    BillboardDrawRec board;
    board.axisMask = 0;
    board.world.matrix.m[3][0] = 7.0f;
    world.DrawBillboard(&board);
    const auto& draws = device().draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(PrimitiveType::LineList, draws[0].type);
    EXPECT_EQ(12, draws[0].pass);  // disabled texture with a constant colour
    ASSERT_EQ(2u, draws[0].meshVertices.size());
    EXPECT_FLOAT_EQ(6, draws[0].meshVertices[1].z);
    EXPECT_EQ(0xff102030u, draws[0].meshVertices[0].colour);
    EXPECT_EQ(PrimitiveType::TriangleList, draws[1].type);
    ASSERT_EQ(4u, draws[1].meshVertices.size());
    EXPECT_FLOAT_EQ(-0.5f, draws[1].meshVertices[0].x);
    EXPECT_FLOAT_EQ(1, draws[1].meshVertices[2].u);
    EXPECT_EQ(2, gDrawCounters.triangles);  // the line is not counted
}

// A mesh index the lookup does not know stops on pMesh, and a resolved texture id the device never
// made stops on tex.
TEST_F(DrawerTest, MissingMeshAndTextureStop) {
    MeshDrawRec mesh;
    mesh.meshIndex = 3;
    EXPECT_STOP(world.DrawMesh(&mesh), "pMesh");
    gResolved = TextureId{999};
    BillboardDrawRec board;
    EXPECT_STOP(world.DrawBillboard(&board), "tex");
}

// Start index 3 with one face reads indices 3 to 5, inside the item's six. Two faces would need
// indices up to 8, and material 1 is not found, so neither of those draws anything and neither
// stops.
TEST_F(DrawerTest, MeshPartOutsideTheItemDrawsNothing) {
    MeshPartDrawRec part;
    gMaterial.nStartIndex = 3;
    gMaterial.nFaceCount = 1;
    world.DrawMeshParts(&part);
    ASSERT_EQ(1u, device().draws().size());
    EXPECT_EQ(1, device().draws()[0].count);
    gMaterial.nFaceCount = 2;  // would read past the item's six indices
    world.DrawMeshParts(&part);
    part.materialIndex = 1;
    world.DrawMeshParts(&part);
    EXPECT_EQ(1u, device().draws().size());
    gMaterial = Material{};
}

// Calling a slot a drawer does not serve stops on "0". That covers billboards, scroll meshes and
// text on the screen drawer, text on the world drawer, and 2D quads and meshes on the text drawer.
// The screen drawer's line and mesh add one draw between them, and the text drawer's line adds
// none.
TEST_F(DrawerTest, SlotTableOfTheScreenAndTextDrawers) {
    ScreenDrawer screen;
    screen.BeginFixedView(&device(), effect, ResolveFixed);
    BillboardDrawRec board;
    EXPECT_STOP(screen.DrawBillboard(&board), "0");
    ScrollMeshDrawRec scroll;
    EXPECT_STOP(screen.DrawScrollMesh(&scroll), "0");
    TextDrawRec text;
    EXPECT_STOP(screen.DrawText(&text), "0");
    EXPECT_STOP(world.DrawText(&text), "0");
    LineDrawRec line;
    screen.DrawLine(&line);
    MeshDrawRec mesh;
    screen.DrawMesh(&mesh);
    screen.EndFixedView();
    // EndFixedView drops the device pointer.
    EXPECT_EQ(nullptr, screen.device());
    EXPECT_EQ(1u, device().draws().size());

    TextDrawer textDrawer;
    textDrawer.Begin(&device());
    Sprite2DDrawRec quad;
    EXPECT_STOP(textDrawer.Draw2D(&quad), "0");
    EXPECT_STOP(textDrawer.DrawMesh(&mesh), "0");
    textDrawer.DrawLine(&line);
    textDrawer.End();
    EXPECT_EQ(1u, device().draws().size());
}

TEST_F(DrawerTest, FixedViewFillsTheScreenWithAUnitQuad) {
    ScreenDrawer screen;
    screen.BeginFixedView(&device(), effect, ResolveFixed);
    // With row vectors, x = 0.5·m00 + 0.5·m10 + m30; the z row drops out because z = 0.
    const Matrix4& vp = screen.viewProjection();
    // The corner (0.5, 0.5, 0) lands on clip (1, 1).
    const float x = 0.5f * vp.m[0][0] + 0.5f * vp.m[1][0] + vp.m[3][0];
    const float y = 0.5f * vp.m[0][1] + 0.5f * vp.m[1][1] + vp.m[3][1];
    const float w = 0.5f * vp.m[0][3] + 0.5f * vp.m[1][3] + vp.m[3][3];
    EXPECT_FLOAT_EQ(1.0f, x / w);
    EXPECT_FLOAT_EQ(1.0f, y / w);
    screen.EndFixedView();
}

// The fixed view uses the field of view's own projection (far plane 1000, so a point 900 deep is
// still in front of it) and gives the camera back as it found it, zoom included.
TEST_F(DrawerTest, FixedViewReachesTheFarPlaneOfTheFieldOfViewAndRestoresTheCamera) {
    // The camera is moved and zoomed first, so the restore is checked against values unlike the
    // defaults.
    const RenderCamera before = gRenderCamera;
    gRenderCamera.SetViewParams({3.0f, 4.0f, 5.0f}, {0.0f, 1.0f, 0.0f});
    SetFieldOfView(0.25f);
    const Matrix4 view = gRenderCamera.GetView();
    const Matrix4 projection = gRenderCamera.GetProjection();

    ScreenDrawer screen;
    screen.BeginFixedView(&device(), effect, ResolveFixed);
    EXPECT_FLOAT_EQ(1.0f, GetFieldOfView()) << "the widest view while the pass draws";
    const Matrix4& vp = screen.viewProjection();
    // Clip depth z / w of a point on the view axis at depth z, again with row vectors.
    const auto depth = [&](float z) {
        return (z * vp.m[2][2] + vp.m[3][2]) / (z * vp.m[2][3] + vp.m[3][3]);
    };
    EXPECT_LT(depth(900.0f), 1.0f) << "inside a far plane of 1000";
    EXPECT_GT(depth(1000.0f), 0.99999f);
    EXPECT_NEAR(1.0f, depth(999.5f), 1e-5f);
    screen.EndFixedView();

    EXPECT_FLOAT_EQ(0.25f, GetFieldOfView());
    // Comparing bytes checks that the matrices came back exactly, not just nearly.
    EXPECT_EQ(0, std::memcmp(&view, &gRenderCamera.GetView(), sizeof view));
    EXPECT_EQ(0, std::memcmp(&projection, &gRenderCamera.GetProjection(), sizeof projection));
    EXPECT_FLOAT_EQ(3.0f, gRenderCamera.GetEye().x);
    EXPECT_FLOAT_EQ(1.0f, gRenderCamera.GetLookAt().y);
    // Puts the shared camera and field of view back for later tests.
    gRenderCamera = before;
    ResetFieldOfView();
}


// A recording device that copies surfaces when asked (or refuses, as a device without copies).
class CopyingDevice : public NullGraphics {
public:
    using NullGraphics::NullGraphics;
    // Records every source it is asked for and answers with accept, so a refused copy still shows
    // up in copies.
    bool CopySurfaceOpaque(SurfaceId source) override {
        copies.push_back(source);
        return accept;
    }
    bool accept = true;
    std::vector<SurfaceId> copies;
};

// A screen quad that would show each texel of a whole render target unchanged on its own pixel
// (the plain picture, untinted, opaque, its own size at the corner) becomes a copy of the
// target's surface; any tint, fade, offset, part, scaling or other pass is drawn as a quad.
TEST_F(DrawerTest, APlainWholeTargetPictureIsCopiedAndEverythingElseDrawn) {
    CopyingDevice copying(backend.log, backend.window);
    GraphicsEffect* copyEffect = copying.CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx");
    ASSERT_NE(nullptr, copyEffect);
    gResolved = copying.CreateRenderTargetTexture(64, 32);
    ASSERT_NE(TextureId::None, gResolved);
    const SurfaceId surface = copying.GetTextureSurface(gResolved);
    WorldDrawer drawer;
    drawer.Begin(&copying, copyEffect, ResolveFixed, Matrix4::Identity(), Matrix4::Identity());

    Sprite2DDrawRec plain;
    plain.srcWidth = 64, plain.srcHeight = 32;
    plain.colour = 0x00ffffff;  // alpha 0: no tint
    struct Case {
        const char* what;
        void (*change)(Sprite2DDrawRec&);
        bool copied;
    };
    // Each case changes one thing from the plain picture, and only the unchanged one may become a
    // copy.
    const Case cases[] = {
        {"plain", [](Sprite2DDrawRec&) {}, true},
        {"tinted", [](Sprite2DDrawRec& r) { r.colour = 0x01000000; }, false},
        {"fading", [](Sprite2DDrawRec& r) { r.alpha = 254; }, false},
        {"moved", [](Sprite2DDrawRec& r) { r.x = 1; }, false},
        {"part", [](Sprite2DDrawRec& r) { r.srcX = 1, r.srcWidth = 63; }, false},
        {"narrower", [](Sprite2DDrawRec& r) { r.srcWidth = 63; }, false},
        {"display size", [](Sprite2DDrawRec& r) { r.attribute = ATR_SCREEN_UV, r.displayWidth = 60, r.displayHeight = 30; }, false},
        {"scaled", [](Sprite2DDrawRec& r) { r.attribute = ATR_2D_SCALED; }, false},
        {"added", [](Sprite2DDrawRec& r) { r.attribute = ATR_ADD; }, false},
        {"texture alpha", [](Sprite2DDrawRec& r) { r.attribute = ATR_ENABLE_TEXTUREALPHA; }, false},
    };
    for (const Case& c : cases) {
        Sprite2DDrawRec rec = plain;
        c.change(rec);
        copying.copies.clear();
        copying.ClearDraws();
        gDrawCounters = {};
        drawer.Draw2D(&rec);
        // A copy replaces the draw but still counts as one quad.
        EXPECT_EQ(c.copied ? 1u : 0u, copying.copies.size()) << c.what;
        if (c.copied) {
            EXPECT_EQ(surface, copying.copies[0]) << c.what;
        }
        EXPECT_EQ(c.copied ? 0u : 1u, copying.draws().size()) << c.what;
        EXPECT_EQ(1, gDrawCounters.quads) << c.what;
    }

    // A device that cannot copy gets the quad; depth is back on either way.
    copying.accept = false;
    copying.ClearDraws();
    // The copy is asked for and refused, so the quad falls back to pass 9.
    drawer.Draw2D(&plain);
    ASSERT_EQ(1u, copying.draws().size());
    EXPECT_EQ(9, copying.draws()[0].pass);
    copying.accept = true;
    drawer.Draw2D(&plain);
    MeshDrawRec mesh;
    drawer.DrawMesh(&mesh);
    // The second plain picture was copied, so the two draws are the refused one's quad and the
    // mesh, which has depth on.
    ASSERT_EQ(2u, copying.draws().size());
    EXPECT_TRUE(copying.draws()[1].depthTest);
    EXPECT_TRUE(copying.draws()[1].depthWrite);
    drawer.End();
}

}  // namespace
