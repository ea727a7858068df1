// The script sprites' spin and its position, the area-name caption (centred in font B, shown at
// priority 8, gone in its 90th running frame) and the texture scroll of a resident mesh item.
#include "task/game/map_script_sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "d3dservice.h"
#include "map_fixture.h"
#include "support/stop_matchers.h"
#include "system/resource/model_slots.h"
#include "xgy/mesh.h"
#include "xgy/motion_matrix.h"

namespace {

class ScriptSpriteTest : public MapTest {
protected:
    static int PriorityOfTask(Handle h) { return RESTCB::GetTask(h)->priority; }
    static void ExpectMatrix(const Matrix4& expected, const Matrix4& actual, const std::string& what) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected.m[r][c], actual.m[r][c], 1e-5f) << what << " " << r << c;
    }
    static Matrix4 Spun(float angle, Vector3 p) {
        TransformMatrix t;
        t.RotateZXY(0.0f, 0.0f, angle);
        t.Translate(p.x, p.y, p.z);
        return t.m;
    }
};

TEST_F(ScriptSpriteTest, ASpinningSpriteTurnsAFrameAtATimeAroundItsLatestPosition) {
    ASSERT_EQ(1, Map("MESHSPR01 SET POS 3 1 2"));
    ScrMeshSpr& s = *MeshSpr("MESHSPR01");
    Frames(3);
    ExpectMatrix(TranslationMatrix(3, 1, 2), s.pSprite->rec.world.matrix, "still before ROTATE");
    ASSERT_EQ(1, Map("MESHSPR01 ROTATE Z"));
    Frames(10);
    EXPECT_EQ(SCRMESHSPR_SPIN_PRIORITY, PriorityOfTask(s.hTask));
    EXPECT_NEAR(0.1f, s.angle, 1e-5f);
    ExpectMatrix(Spun(s.angle, {3, 1, 2}), s.pSprite->rec.world.matrix, "spinning");
    ASSERT_EQ(1, Map("MESHSPR01 SET POS -4 0 6"));
    ExpectMatrix(TranslationMatrix(-4, 0, 6), s.pSprite->rec.world.matrix, "moved: no turn until the next frame");
    ASSERT_EQ(1, Map("MESHSPR01 ROTATE Z"));  // again: nothing changes
    Frames(1);
    EXPECT_NEAR(0.11f, s.angle, 1e-5f);
    ExpectMatrix(Spun(s.angle, {-4, 0, 6}), s.pSprite->rec.world.matrix, "the turn goes on at the new place");
}

TEST_F(ScriptSpriteTest, TheCaptionIsCentredInFontBAndGoneInItsNinetiethRunningFrame) {
    ASSERT_EQ(1, Map("NAME Meadow"));
    const Handle h = Named(AREANAME_NAME);
    const DisplayAreaName* c = FindDisplayAreaName(h);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(std::wstring(L"Meadow"), std::wstring(c->text));
    int w = 0, ht = 0;
    MeasureTextFontB(&w, &ht, L"Meadow", 1);
    const Sprite2DDrawRec& box = c->pBox->rec;
    const TextDrawRec& text = c->pText->rec;
    EXPECT_EQ(128 - w / 2, box.x);
    EXPECT_EQ(128 - ht / 2, box.y);
    EXPECT_EQ(w, box.displayWidth);
    EXPECT_EQ(ht, box.displayHeight);
    EXPECT_EQ(box.x, text.x);
    EXPECT_EQ(box.y, text.y);
    EXPECT_EQ(300, text.clipWidth);
    EXPECT_EQ(GetFontBHeight(), text.clipHeight);
    EXPECT_EQ(0x04208000u, box.attribute);   // shown
    EXPECT_EQ(0x00700000u, text.attribute);  // shown
    EXPECT_EQ(c->text, text.text);
    EXPECT_EQ(1, c->pBox->GetSubLayer());
    EXPECT_EQ(1, c->pText->GetSubLayer());

    Frames(1);
    EXPECT_EQ(AREANAME_SHOW_PRIORITY, PriorityOfTask(h));
    Frames(30);
    ASSERT_EQ(1, Map("NAME Second"));  // a second caption over the first, counting its own frames
    const Handle second = gServiceP0.FindSubTask(AREANAME_NAME, false);
    EXPECT_EQ(h, second) << "the first is found first";
    Frames(58);
    ASSERT_NE(nullptr, FindDisplayAreaName(h)) << "89 frames";
    Frames(1);
    EXPECT_EQ(nullptr, FindDisplayAreaName(h)) << "gone in its 90th";
    const Handle other = Named(AREANAME_NAME);
    ASSERT_FALSE(other.IsNull());
    Frames(30);
    EXPECT_NE(nullptr, FindDisplayAreaName(other));
    Frames(1);
    EXPECT_EQ(nullptr, FindDisplayAreaName(other));
}

TEST_F(ScriptSpriteTest, ScrollingAddsTheSpeedToEveryUAndMarksTheItemChanged) {
    alignas(16) MeshVertex vertices[4] = {};
    for (int i = 0; i < 4; ++i) vertices[i].u = 0.25f * i;
    MeshItem item;
    item.nVerticesNum = 4;
    item.pVertices = vertices;
    const std::uint32_t stamp = item.stamp;
    ScrollMeshItemU(item, 0.5f);
    ScrollMeshItemU(item, -0.125f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(0.25f * i + 0.375f, vertices[i].u) << i;
    EXPECT_NE(stamp, item.stamp);
    item.pVertices = nullptr;
}

TEST_F(ScriptSpriteTest, TwoScrollsOfOneResidentItemAddTheirSpeeds) {
    WriteMesh("scroll.mgy", 2);
    ASSERT_EQ(1, LoadMeshFileSlot(5, "scroll.mgy"));
    ASSERT_EQ(1, Map("TEXTURESCROLL 5 1 0.25"));
    ASSERT_EQ(1, Map("TEXTURESCROLL 5 1 -0.125"));
    EXPECT_EQ(TEXTURESCROLL_PRIORITY, PriorityOfTask(Named("TextureScroll")));
    Frames(4);
    const MeshItem* item = GetResMeshItem(5, 1);
    for (int v = 0; v < item->nVerticesNum; ++v) EXPECT_FLOAT_EQ(0.5f, item->pVertices[v].u) << v;
    EXPECT_FLOAT_EQ(0.0f, GetResMeshItem(5, 0)->pVertices[0].u) << "the other item stays";
    EXPECT_STOP(Map("TEXTURESCROLL 5 2 0.1"), "item < pMeshf->GetNum()");
    EXPECT_STOP(Map("TEXTURESCROLL 20 0 0.1"), "no<RESMESHFILE_MAX");
}

}  // namespace
