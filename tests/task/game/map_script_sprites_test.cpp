// The script sprites' spin and its position, the area-name caption (centred in font B, shown at
// priority 8, gone in its 90th running frame) and the texture scroll of a resident mesh item.
#include "task/game/map_script_sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "d3dservice.h"
#include "map_fixture.h"
#include "support/stop_matchers.h"
#include "system/resource/model_slots.h"
#include "xgy/mesh.h"
#include "xgy/motion_matrix.h"

namespace {

// A mesh file in which every number tells where it stands: item i has counts[i] vertices and one
// triangle (0, 1, 2); field f of vertex v of item i reads tag + 100 i + v + f / 16 (the colour
// word the bits of that value).
struct MeshPattern {
    // Base of every value; the patterns below use tags 1000 apart, so any value read back tells
    // which file it came from.
    float tag;
    // Vertices of each item, in order; its size is the item count that Image writes first.
    std::vector<int> counts;

    // Position of u in the per-vertex order Image writes: six floats (position, then normal), the
    // colour word at 6, u at 7 and v at 8.
    static constexpr int U_FIELD = 7;
    // Sixteenths keep every value exact in a float, so reads can compare with EXPECT_EQ; tag 2000,
    // item 1, vertex 3, field 7 gives 2000 + 100 + 3 + 0.4375 = 2103.4375.
    float Value(int item, int vertex, int field) const { return tag + 100.0f * item + vertex + field / 16.0f; }
    // The colour word is the bit pattern of field 6's value, copied with memcpy, so it too differs
    // from file to file and item to item.
    std::uint32_t Colour(int item, int vertex) const {
        const float f = Value(item, vertex, 6);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return bits;
    }
    // Builds the file bytes: the item count, then for each item its vertex count, its vertices, a
    // face count of 1 and the face's three indices.
    std::string Image() const {
        std::string bytes;
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
        };
        auto putF = [&](float f) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put32(bits);
        };
        put32(static_cast<std::uint32_t>(counts.size()));
        for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
            put32(static_cast<std::uint32_t>(counts[i]));
            for (int v = 0; v < counts[i]; ++v) {
                for (int f = 0; f < 6; ++f) putF(Value(i, v, f));
                put32(Colour(i, v));
                putF(Value(i, v, 7));
                putF(Value(i, v, 8));
            }
            put32(1);
            // Each index takes two bytes, low byte first, so the face reads 0, 1, 2; the comma
            // operator pushes both bytes in one loop body.
            for (int k = 0; k < 3; ++k) bytes.push_back(static_cast<char>(k)), bytes.push_back(0);
        }
        return bytes;
    }
};

// Slot `slot` holds the pattern as written, but for `offset` added to every u of item `scrolled`.
void ExpectAsWritten(unsigned slot, const MeshPattern& p, int scrolled, float offset, const char* when) {
    const int items = static_cast<int>(p.counts.size());
    // Item items-1 must exist and item items must not, so a slot still holding more items than its
    // file has fails here.
    ASSERT_NE(nullptr, FindResMeshItem(slot, items - 1)) << when;
    EXPECT_EQ(nullptr, FindResMeshItem(slot, items)) << when;
    for (int i = 0; i < items; ++i) {
        const MeshItem& item = *FindResMeshItem(slot, i);
        ASSERT_EQ(p.counts[i], item.nVerticesNum) << when << ": item " << i;
        ASSERT_EQ(1, item.nFacesNum) << when << ": item " << i;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(k, item.pIndices[k]) << when << ": item " << i;
        for (int v = 0; v < item.nVerticesNum; ++v) {
            const MeshVertex& m = item.pVertices[v];
            const float fields[] = {m.position.x, m.position.y, m.position.z, m.normal.x, m.normal.y, m.normal.z};
            // Every field but u must come back bit for bit as written; only u takes a sum, so only
            // u is compared with EXPECT_FLOAT_EQ.
            for (int f = 0; f < 6; ++f) EXPECT_EQ(p.Value(i, v, f), fields[f]) << when << ": item " << i << " vertex " << v;
            EXPECT_EQ(p.Colour(i, v), m.color) << when << ": item " << i << " vertex " << v;
            // A scrolled of -1 matches no item, so callers pass it to require that nothing
            // scrolled; offset is the total so far, e.g. 0.25 a frame for 4 frames gives 1.0.
            EXPECT_FLOAT_EQ(p.Value(i, v, MeshPattern::U_FIELD) + (i == scrolled ? offset : 0.0f), m.u)
                << when << ": item " << i << " vertex " << v;
            EXPECT_EQ(p.Value(i, v, 8), m.v) << when << ": item " << i << " vertex " << v;
        }
    }
}

class ScriptSpriteTest : public MapTest {
protected:
    static int PriorityOfTask(Handle h) { return RESTCB::GetTask(h)->priority; }
    // Compares all 16 elements within 1e-5, since the spin's matrix goes through trigonometry.
    static void ExpectMatrix(const Matrix4& expected, const Matrix4& actual, const std::string& what) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected.m[r][c], actual.m[r][c], 1e-5f) << what << " " << r << c;
    }
    // The matrix a sprite spun by angle at p is expected to carry: only the third angle of
    // RotateZXY set, then the translation to p.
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
    // ROTATE moves the sprite's task to its spinning priority.
    EXPECT_EQ(SCRMESHSPR_SPIN_PRIORITY, PriorityOfTask(s.hTask));
    // Ten frames give an angle of 0.1, so the spin is 0.01 a frame.
    EXPECT_NEAR(0.1f, s.angle, 1e-5f);
    ExpectMatrix(Spun(s.angle, {3, 1, 2}), s.pSprite->rec.world.matrix, "spinning");
    ASSERT_EQ(1, Map("MESHSPR01 SET POS -4 0 6"));
    // SET POS writes a plain translation at once; the turn is put back only when the next frame
    // rebuilds the matrix.
    ExpectMatrix(TranslationMatrix(-4, 0, 6), s.pSprite->rec.world.matrix, "moved: no turn until the next frame");
    ASSERT_EQ(1, Map("MESHSPR01 ROTATE Z"));  // again: nothing changes
    Frames(1);
    // One more frame takes the angle from 0.10 to 0.11, so the second ROTATE neither reset the
    // angle nor sped it up.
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
    // The box is centred on 128 in both axes from the font B measure: a width of 60 would put x at
    // 98.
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
    // After its first frame the caption task runs at its show priority.
    EXPECT_EQ(AREANAME_SHOW_PRIORITY, PriorityOfTask(h));
    Frames(30);
    ASSERT_EQ(1, Map("NAME Second"));  // a second caption over the first, counting its own frames
    // FindSubTask returns the older caption, so the second did not replace the first and both run
    // side by side.
    const Handle second = gServiceP0.FindSubTask(AREANAME_NAME, false);
    EXPECT_EQ(h, second) << "the first is found first";
    // 1 + 30 + 58 = 89 frames since the first caption appeared.
    Frames(58);
    ASSERT_NE(nullptr, FindDisplayAreaName(h)) << "89 frames";
    Frames(1);
    EXPECT_EQ(nullptr, FindDisplayAreaName(h)) << "gone in its 90th";
    // With the first gone the name finds the second, made after 31 frames of the first, so it has
    // now run 59 frames.
    const Handle other = Named(AREANAME_NAME);
    ASSERT_FALSE(other.IsNull());
    // 59 + 30 = 89 frames: still there; the next frame is its 90th.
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
    // 0.5 - 0.125 = 0.375 is added to each u, e.g. vertex 2 goes from 0.5 to 0.875.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(0.25f * i + 0.375f, vertices[i].u) << i;
    EXPECT_NE(stamp, item.stamp);
    item.pVertices = nullptr;
}

TEST_F(ScriptSpriteTest, TwoScrollsOfOneResidentItemAddTheirSpeeds) {
    WriteMesh("scroll.mgy", 2);
    ASSERT_EQ(1, LoadMeshFileSlot(5, "scroll.mgy"));
    ASSERT_EQ(1, Map("TEXTURESCROLL 5 1 0.25"));
    // Both scrolls stay on the one item: 0.25 - 0.125 = 0.125 a frame.
    ASSERT_EQ(1, Map("TEXTURESCROLL 5 1 -0.125"));
    EXPECT_EQ(TEXTURESCROLL_PRIORITY, PriorityOfTask(Named("TextureScroll")));
    Frames(4);
    const MeshItem* item = GetResMeshItem(5, 1);
    // 4 frames of 0.125 give 0.5 on every vertex of item 1, which needs the written u of these
    // vertices to be 0.
    for (int v = 0; v < item->nVerticesNum; ++v) EXPECT_FLOAT_EQ(0.5f, item->pVertices[v].u) << v;
    EXPECT_FLOAT_EQ(0.0f, GetResMeshItem(5, 0)->pVertices[0].u) << "the other item stays";
    // Item 2 is past the end of a two-item file and slot 20 past the slot table; each stops with
    // the message of its check.
    EXPECT_STOP(Map("TEXTURESCROLL 5 2 0.1"), "item < pMeshf->GetNum()");
    EXPECT_STOP(Map("TEXTURESCROLL 20 0 0.1"), "no<RESMESHFILE_MAX");
}

TEST_F(ScriptSpriteTest, AScrollGoesOnWithItsItemInTheFileItsSlotIsLoadedWithAgainAndTouchesNothingElse) {
    const MeshPattern first{1000.0f, {3, 3}};
    const MeshPattern second{2000.0f, {5, 4, 6}};
    const MeshPattern neighbour{3000.0f, {3, 3}};
    const MeshPattern single{4000.0f, {4}};
    folder.Write("first.mgy", first.Image());
    folder.Write("second.mgy", second.Image());
    folder.Write("neighbour.mgy", neighbour.Image());
    folder.Write("single.mgy", single.Image());
    ASSERT_EQ(1, LoadMeshFileSlot(5, "first.mgy"));
    ASSERT_EQ(1, LoadMeshFileSlot(6, "neighbour.mgy"));
    ASSERT_EQ(1, Map("TEXTURESCROLL 5 1 0.25"));
    Frames(4);
    // 0.25 a frame for 4 frames: item 1 is 1.0 ahead of the file.
    ExpectAsWritten(5, first, 1, 1.0f, "before the reload");

    // The reload frees the first file's items, and the next load may take their memory.
    ASSERT_EQ(1, LoadMeshFileSlot(5, "second.mgy"));
    // The neighbour file loaded after the reload may land in the freed memory; it must still come
    // back unscrolled.
    ASSERT_EQ(1, LoadMeshFileSlot(7, "neighbour.mgy"));
    Frames(100);
    // The new file is read as written and scrolled from there: 100 frames of 0.25 give 25.0 on
    // item 1 only.
    ExpectAsWritten(5, second, 1, 25.0f, "reloaded");
    ExpectAsWritten(6, neighbour, -1, 0.0f, "the slot loaded before");
    ExpectAsWritten(7, neighbour, -1, 0.0f, "the slot loaded after");

    // A file without the item: nothing scrolls until the slot holds a file with it again.
    ASSERT_EQ(1, LoadMeshFileSlot(5, "single.mgy"));
    // single.mgy has one item, so item 1 is gone and 100 frames change nothing in either slot.
    Frames(100);
    ExpectAsWritten(5, single, -1, 0.0f, "without the item");
    ExpectAsWritten(7, neighbour, -1, 0.0f, "the slot loaded after, still");
    ASSERT_EQ(1, LoadMeshFileSlot(5, "first.mgy"));
    Frames(8);
    // The scroll picks up again with the file: 8 frames of 0.25 give 2.0, with nothing carried
    // over from before.
    ExpectAsWritten(5, first, 1, 2.0f, "the first file again");
}

}  // namespace
