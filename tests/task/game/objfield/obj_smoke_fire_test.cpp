// Dry-ice smoke (its grid sheet, colour, turn, name and release), the smoke emitter (a cloud every
// interval + 1 frames) and the fire (twenty flames that never rise above 0.6).
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "task/game/objfield/obj_dryicesmoke.h"
#include "task/game/objfield/obj_fieldfire2.h"
#include "task/game/objfield/obj_fieldsmoke.h"

namespace {

using SmokeFireTest = FieldObjectTest;

// The sheet's 625 vertices are a 25 by 25 grid and its 1152 faces are the 24 by 24 cells at two
// triangles each. Vertex 0 lies at x -60 and vertex 624 at z 60, so the sheet spans 120 units
// around the origin, 5 units to a cell. The arguments 48 and 24 reappear as the far corner's u and
// v, and the colour argument reappears unchanged in the draw record.
TEST_F(SmokeFireTest, TheDryIceSheetIsAGridOf625VerticesThatTurns) {
    const Handle h = CreateDryIceSmoke(10, 0.1f, 20, 0.01f, 0x80FF4000u, 5.0f, 48.0f, 24.0f);
    DryIceSmokeWork& w = FieldWork<DryIceSmokeWork>(h);
    MeshFile* file = MeshFileServicePG::GetData(w.hMesh);
    ASSERT_NE(nullptr, file);
    const MeshItem& item = *file->Get(0);
    ASSERT_EQ(625, item.nVerticesNum);
    ASSERT_EQ(1152, item.nFacesNum);
    EXPECT_EQ(-60.0f, item.pVertices[0].position.x);
    EXPECT_EQ(60.0f, item.pVertices[624].position.z);
    // Vertex index is row × 25 + column, so vertex 24 ends the first row and vertex 624 is the far
    // corner.
    EXPECT_EQ(48.0f, item.pVertices[24].u);
    EXPECT_EQ(24.0f, item.pVertices[624].v);
    EXPECT_EQ(0x646464C8u, item.pVertices[7].color);
    // The first cell's two triangles are (0, 26, 1) and (0, 25, 26): 25 is the vertex one row
    // below 0 and 26 is its diagonal.
    const std::uint16_t first[6] = {0, 26, 1, 0, 25, 26};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(first[i], item.pIndices[i]);
    // The last cell's second triangle (n, n + 25, n + 26), n = 598.
    EXPECT_EQ(598, item.pIndices[3 * 1151]);
    EXPECT_EQ(623, item.pIndices[3 * 1151 + 1]);
    EXPECT_EQ(624, item.pIndices[3 * 1151 + 2]);
    const MeshDrawRec& rec = w.pModel->rec;
    EXPECT_EQ(13, rec.textureSlot);
    EXPECT_EQ(0x20010u, rec.attribute);
    EXPECT_EQ(0x80FF4000u, rec.colour);
    EXPECT_EQ(150, rec.alpha);
    Frames(10);
    // After ten frames the sheet's angle has reached 0.1.
    EXPECT_NEAR(0.1f, w.angle, 1e-5f);
    // MsgIsName answers 1 only for the exact name "DRYICESMOKE" and 0 for another object's name.
    EXPECT_EQ(1, MsgIsName.Send(h, "DRYICESMOKE", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, "FIRE", Handle()));
    const Handle hMesh = w.hMesh;
    DeleteGameObject(w.entry);
    EXPECT_FALSE(PG::EnableTaskHandle(hMesh));  // the sheet went with it
}

// With interval 0 a cloud appears every frame, giving 20 in 20 frames. With interval 4 one appears
// every 5 frames, giving 20 / 5 = 4.
TEST_F(SmokeFireTest, TheEmitterPuffsEveryIntervalPlusOneFrames) {
    for (int interval : {0, 4}) {
        const Handle h = CreateFieldSmoke(10, 0, 10, interval);
        const int before = Count(&DustProc);
        Frames(20);
        EXPECT_EQ(before + 20 / (interval + 1), Count(&DustProc)) << interval;
        EXPECT_EQ(0, MsgIsName.Send(h, "FieldSmoke", Handle()));
        EXPECT_STREQ("FieldSmoke", MsgGetName.Send(h, Handle()));
        DeleteGameObject(FieldWork<SmokeEmitterWork>(h).entry);
        // The wait lets this round's clouds run out, so none of them end during the next round's
        // 20 counted frames and pull its count below the expected one.
        Frames(45);  // the clouds end
    }
}

// Before its first frame, each of the FIRE_FLAME_NUM flames has unit scale and stands at the
// creation point (10, 1, 12). After one frame its x scale is 0.32 and its x position is shifted by
// that particle's offset.
TEST_F(SmokeFireTest, AFlameStandsFullSizeAtTheBaseUntilItsFirstFrame) {
    const Handle h = CreateFieldFire2(10, 1, 12, 0);
    ASSERT_NE(nullptr, FireWorkOf(h));
    FireWork& w = *FireWorkOf(h);
    for (int i = 0; i < FIRE_FLAME_NUM; ++i) {
        const Matrix4& m = w.pFlames[i]->rec.world.matrix;
        EXPECT_FLOAT_EQ(1.0f, m.m[0][0]) << i;
        EXPECT_FLOAT_EQ(1.0f, m.m[1][1]) << i;
        EXPECT_FLOAT_EQ(10.0f, m.m[3][0]) << i;
        EXPECT_FLOAT_EQ(1.0f, m.m[3][1]) << i;
        EXPECT_FLOAT_EQ(12.0f, m.m[3][2]) << i;
    }
    Frames(1);
    for (int i = 0; i < FIRE_FLAME_NUM; ++i) {
        const Matrix4& m = w.pFlames[i]->rec.world.matrix;
        EXPECT_FLOAT_EQ(0.32f, m.m[0][0]) << i;
        EXPECT_FLOAT_EQ(10.0f + w.particles[i].offset.x, m.m[3][0]) << i;
    }
}

// Over 400 frames, every flame's lifetime stays within 10 to 25 and its alpha equals FlameAlpha of
// its particle. Its height is the creation y of 1 plus offset.y.
TEST_F(SmokeFireTest, FlamesNeverRiseAboveSixTenths) {
    const Handle h = CreateFieldFire2(10, 1, 10, 0);
    ASSERT_NE(nullptr, FireWorkOf(h));
    FireWork& w = *FireWorkOf(h);
    float highest = 0.0f;
    for (int n = 0; n < 400; ++n) {
        Frames(1);
        for (int i = 0; i < FIRE_FLAME_NUM; ++i) {
            const FlameParticle& p = w.particles[i];
            highest = std::max(highest, p.offset.y);
            EXPECT_GE(p.lifetime, 10);
            EXPECT_LE(p.lifetime, 25);
            EXPECT_EQ(FlameAlpha(p), w.pFlames[i]->rec.alpha);
            EXPECT_FLOAT_EQ(1.0f + p.offset.y, w.pFlames[i]->rec.world.matrix.m[3][1]);
        }
    }
    EXPECT_LE(highest, 0.6f + 1e-5f);
    // The lower bound shows that the flames really rise and do not just stay at the base.
    EXPECT_GT(highest, 0.4f);
    EXPECT_EQ(0x42u, w.pFlames[0]->rec.attribute);
    EXPECT_EQ(144, w.pFlames[0]->rec.srcX);
    EXPECT_EQ(1, MsgIsName.Send(h, "FIRE", Handle()));
    DeleteGameObject(w.entry);
    EXPECT_FALSE(Alive(h));
}

}  // namespace
