// The sprite kinds: what each hands to the drawer, what a new one holds, the image setters, the
// base's report and the table of priority names.
#include "typesafeprocess/p_system/sprite_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "recording_drawer.h"
#include "task_system_fixture.h"

namespace {

using SpriteKinds = TaskSystemTest;

// A kind that forgot its own accept.
class BareSprite : public Sprite {
public:
    // Declares the 2D kind bit but has no accept override of its own.
    static constexpr unsigned KIND_BIT = SPRITEKIND_2D;
    int payload = 0;
};

TEST_F(SpriteKinds, EachKindCallsItsOwnDrawerSlotInLinkOrder) {
    RecordingDrawer drawer;
    // All seven kinds are linked at one priority, so the trace shows both the drawer method each
    // calls and the link order.
    PG::LinkSprite(drawer.Name(PG::NewSprite<TextSprite>(), "t"), 24, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<ScrollMeshSprite>(), "w"), 24, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<MeshPartSprite>(), "p"), 24, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<MeshSprite>(), "m"), 24, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<BillboardSprite>(), "b"), 24, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<LineSprite>(), "l"), 24, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<Sprite2D>(), "q"), 24, 0);
    PG::DrawSprites(24, drawer, 0);
    EXPECT_EQ("Text:t ScrollMesh:w MeshParts:p Mesh:m Billboard:b Line:l 2D:q", drawer.Take());
}

TEST_F(SpriteKinds, AKindWithoutItsOwnAcceptIsReportedAndNotDrawn) {
    RecordingDrawer drawer;
    Sprite2D* before = drawer.Name(PG::NewSprite<Sprite2D>(), "before");
    BareSprite* bare = PG::NewSprite<BareSprite>();
    Sprite2D* after = drawer.Name(PG::NewSprite<Sprite2D>(), "after");
    PG::LinkSprite(before, 3, 0);
    PG::LinkSprite(bare, 3, 0);
    PG::LinkSprite(after, 3, 0);
    ReportCapture capture;
    PG::DrawSprites(3, drawer, 0);
    // The bare sprite is skipped; the sprites on both sides of it are still drawn.
    EXPECT_EQ("2D:before 2D:after", drawer.Take());
    ASSERT_EQ(1u, capture.Count());
    EXPECT_EQ("!\" accept()を定義していないスプライトが存在します\"", capture.records()[0].expr);
    // Reported once, without stopping.
    EXPECT_FALSE(capture.records()[0].stop);
}

TEST_F(SpriteKinds, NewSpritesCarryTheirKindsDefaults) {
    const ScrollMeshDrawRec& w = PG::NewSprite<ScrollMeshSprite>()->rec;
    EXPECT_TRUE(w.hMesh.IsNull());
    EXPECT_EQ(-0.5f, w.baseHeight);
    // Height offset, start U and start V add up to zero.
    EXPECT_EQ(0.0f, w.heightOffset + w.startU + w.startV);
    EXPECT_EQ(0.2f, w.extra);
    EXPECT_EQ(0xFFFFFFFFu, w.colour);
    EXPECT_EQ(0u, w.attribute);

    const Matrix4 identity = Matrix4::Identity();
    // Default-constructed, compared bytewise as the all-zero matrix.
    const Matrix4 zero;
    const MeshDrawRec& m = P1::NewSprite<MeshSprite>()->rec;
    EXPECT_TRUE(m.hMesh.IsNull());
    EXPECT_EQ(0, std::memcmp(&identity, &m.world.matrix, sizeof(Matrix4)));
    EXPECT_EQ(0, std::memcmp(&zero, &m.world.scratch, sizeof(Matrix4)));
    // For mesh, mesh-part and 2D sprites the colour holds three bytes, with alpha kept separately
    // as 255; billboard, line and text colours default to 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFu, m.colour);
    EXPECT_EQ(255, m.alpha);
    EXPECT_EQ(0u, m.attribute);
    EXPECT_EQ(0, m.meshIndex + m.textureSlot + m.atlasCell + m.extra[0] + m.extra[1] + m.extra[2]);

    const MeshPartDrawRec& p = PG::NewSprite<MeshPartSprite>()->rec;
    EXPECT_TRUE(p.hMesh.IsNull() && p.hMaterialSet.IsNull());
    EXPECT_EQ(0, std::memcmp(&identity, &p.world.matrix, sizeof(Matrix4)));
    EXPECT_EQ(0xFFFFFFu, p.colour);
    EXPECT_EQ(255, p.alpha);
    EXPECT_EQ(0, p.meshIndex + p.textureSlot + p.materialIndex + p.atlasCell);

    const BillboardDrawRec& b = P1::NewSprite<BillboardSprite>()->rec;
    EXPECT_EQ(0, std::memcmp(&identity, &b.world.matrix, sizeof(Matrix4)));
    EXPECT_EQ(0, b.textureSlot);
    EXPECT_EQ(0xFFFFFFFFu, b.colour);
    EXPECT_EQ(255, b.alpha);
    EXPECT_EQ(0u, b.attribute);
    // axisMask defaults to 7; the 3D image setter must leave it there.
    EXPECT_EQ(7, b.axisMask);

    const LineDrawRec& l = PG::NewSprite<LineSprite>()->rec;
    EXPECT_EQ(0xFFFFFFFFu, l.colour);
    EXPECT_EQ(255, l.alpha);
    EXPECT_EQ(0x28000u, l.attribute);

    const Sprite2DDrawRec& q = P0::NewSprite<Sprite2D>()->rec;
    EXPECT_EQ(0, q.textureSlot);
    EXPECT_EQ(0xFFFFFFu, q.colour);
    EXPECT_EQ(255, q.alpha);
    EXPECT_EQ(0u, q.attribute);
    EXPECT_EQ(0, q.textureMasking);

    const TextDrawRec& t = PSys::NewSprite<TextSprite>()->rec;
    EXPECT_EQ(nullptr, t.text);
    EXPECT_EQ(0xFFFFFFFFu, t.colour);
    EXPECT_EQ(0u, t.attribute);
}

TEST_F(SpriteKinds, ImageSettersCopyTheSlotAndTheSourceRectangleOnly) {
    Sprite2D* q = PG::NewSprite<Sprite2D>();
    q->rec.x = 10;
    q->rec.colour = 0x123456;
    // SpriteImageRec holds the slot and then x, y, width and height of the source rectangle.
    SetSpriteImageRec(q, SpriteImageRec{3, 16, 32, 64, 128});
    EXPECT_EQ(3, q->rec.textureSlot);
    EXPECT_EQ(16, q->rec.srcX);
    EXPECT_EQ(32, q->rec.srcY);
    EXPECT_EQ(64, q->rec.srcWidth);
    EXPECT_EQ(128, q->rec.srcHeight);
    // The position and colour set before are untouched.
    EXPECT_EQ(10, q->rec.x);
    EXPECT_EQ(0x123456u, q->rec.colour);

    const std::int16_t rect[4] = {1, 2, 512, 480};
    // The rectangle array is read in the same order: x, y, width, height.
    SetSpriteImage(q, 7, rect);
    EXPECT_EQ(7, q->rec.textureSlot);
    EXPECT_EQ(1, q->rec.srcX);
    EXPECT_EQ(2, q->rec.srcY);
    EXPECT_EQ(512, q->rec.srcWidth);
    EXPECT_EQ(480, q->rec.srcHeight);

    BillboardSprite* b = PG::NewSprite<BillboardSprite>();
    SetSprite3DImageRec(b, SpriteImageRec{2, 0, 64, 32, 16});
    EXPECT_EQ(2, b->rec.textureSlot);
    EXPECT_EQ(0, b->rec.srcX);
    EXPECT_EQ(64, b->rec.srcY);
    EXPECT_EQ(32, b->rec.srcWidth);
    EXPECT_EQ(16, b->rec.srcHeight);
    // The billboard's axis mask keeps its default.
    EXPECT_EQ(7, b->rec.axisMask);
}

TEST(SpritePriorityNames, TwentyOneDistinctNamesInScriptOrder) {
    std::set<std::string> names;
    std::set<int> priorities;
    for (const SprPrioName& entry : cStrToSprPrio) {
        names.insert(entry.name);
        priorities.insert(entry.priority);
        // Every priority lies between 5 and 33.
        EXPECT_GE(entry.priority, 5) << entry.name;
        EXPECT_LE(entry.priority, 33) << entry.name;
    }
    // 21 entries, with no name and no priority repeated.
    EXPECT_EQ(21u, names.size());
    EXPECT_EQ(21u, priorities.size());
    EXPECT_STREQ("SPRPRIO_P02_BG00", cStrToSprPrio[0].name);
    EXPECT_EQ(9, cStrToSprPrio[0].priority);
    EXPECT_STREQ("SPRPRIO_P00_BG00", cStrToSprPrio[12].name);
    EXPECT_EQ(19, cStrToSprPrio[12].priority);
    EXPECT_STREQ("SPRPRIO_P00_20", cStrToSprPrio[19].name);
    // Entry 19 is priority 33, above the 32 that the draw-list walks start from; entry 20 comes
    // after it at 32, so the table is not sorted by priority.
    EXPECT_EQ(33, cStrToSprPrio[19].priority);
    EXPECT_STREQ("SPRPRIO_P00_BG20", cStrToSprPrio[20].name);
    EXPECT_EQ(32, cStrToSprPrio[20].priority);
}

}  // namespace
