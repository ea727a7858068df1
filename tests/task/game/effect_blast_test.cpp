// The blast: its sphere hurts a monster beside it in exactly its 11 frames, its pictures, and
// what it leaves; debris: the pieces' models and hops, and a large piece's three small ones.
#include "task/game/effect_blast.h"

#include <gtest/gtest.h>

#include <vector>

#include "effect_kinds_fixture.h"
#include "task/game/effect_spark.h"
#include "task/game/game_run.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

using BlastTest = EffectKindTest;

// A monster stand-in: a PG task owning a category-7 sphere of radius 0.5.
SpaceEntry g_monster;
// Answers every message with 0; the monster needs only a live handle for its sphere entry to name.
Param StandInProc(Handle) { return 0; }

// Creates the blast in its first frame, at priority 4 (before the hit pass at 10), as a bomb does.
Vector3 g_blastAt;
// Spawns once on its first frame message and then kills itself, so each creation yields exactly
// one blast.
Param BomberProc(Handle self) {
    if (PG::GetTaskMessage(self).GetType() == TASKMSG_FRAME) {
        SpawnBlastAt(g_blastAt, 1.0f);
        PG::KillTask(self);
    }
    return 0;
}

TEST_F(BlastTest, AMonsterBesideTheBlastIsHitInItsElevenFramesOnlyAndReadsTheBlastFlag) {
    const struct {
        float distance;
        bool reached;
    } cases[] = {{1.5f, true}, {2.4f, true}, {2.6f, false}};
    for (const auto& c : cases) {
        const Handle hMonster = PG::CreateTask(&StandInProc, 14, nullptr);
        g_monster.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 7, hMonster, 20.0f + c.distance, 1.0f, 20.0f, 0.5f);
        g_blastAt = {20.0f, 1.0f, 20.0f};
        PG::CreateTask(&BomberProc, 4, nullptr);
        std::vector<int> hitFrames;
        std::uint32_t flags = 0;
        // Fourteen frames run three past the blast's eleven, so a hit that lingered would show in
        // frames 12 to 14.
        for (int frame = 1; frame <= 14; ++frame) {
            Frames(1);
            // Only the blast's category bit counts as a hit; the attribute flags are gathered over
            // all hit frames, so extra flags on any one frame would break the equality below.
            if (g_monster.hitCategories.IsOn(1u << BLAST_CATEGORY)) {
                hitFrames.push_back(frame);
                flags |= g_monster.hitAttributes.current;
            }
        }
        if (c.reached) {
            EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), hitFrames) << c.distance;
            EXPECT_EQ(BLAST_HIT_FLAGS, flags) << c.distance;
        } else {
            EXPECT_TRUE(hitFrames.empty()) << c.distance;
        }
        // The monster's entry and task go first, then every registered task the blast left, and
        // one frame settles it so the next distance starts with no effect alive.
        g_monster.Detach();
        PG::KillTask(hMonster);
        for (Handle h : RegisteredTasks()) MsgDelete.Send(h, Handle());  // the dust and the sparks it left
        Frames(1);
    }
}

TEST_F(BlastTest, TheBlastTurnsItsFourPicturesAndLeavesAnEightLineRedBurst) {
    CreateBlastEffect(10, 1, 10, 1.5f);
    const Handle h = RegisteredTasks().back();
    const BlastWork& w = WorkOf<BlastWork>(h);
    // The sprite is linked at priority 8, and its sphere carries the blast category and radius
    // that the hit test above depends on.
    EXPECT_EQ(8, PriorityOf(w.pSprite));
    EXPECT_EQ(BLAST_ATTRIBUTE, w.pSprite->rec.attribute);
    EXPECT_EQ(BLAST_CATEGORY, w.cSphere.nCategory);
    EXPECT_FLOAT_EQ(BLAST_RADIUS, w.cSphere.sphere.radius);
    std::vector<int> pictures;
    for (int frame = 1; frame <= 10; ++frame) {
        Frames(1);
        pictures.push_back(w.pSprite->rec.srcX);
        EXPECT_FLOAT_EQ(1.5f, w.pSprite->rec.world.matrix.m[0][0]) << "the caller's scale";
    }
    // The source x steps by 32 from 160 and wraps from 224 back to 128, a four-picture cycle that
    // repeats from the first frame.
    EXPECT_EQ((std::vector<int>{160, 192, 224, 128, 160, 192, 224, 128, 160, 192}), pictures);
    const int sprites = PG::GetSpriteFreeCount();
    Frames(1);
    EXPECT_FALSE(Alive(h));
    const std::vector<Handle> left = RegisteredTasks();
    ASSERT_EQ(2u, left.size()) << "the dust, then the spark burst";
    const SparkBurstWork& burst = WorkOf<SparkBurstWork>(left[1]);
    EXPECT_EQ(8, burst.nLines);
    EXPECT_EQ(20, burst.nLife);
    EXPECT_FLOAT_EQ(3.0f, burst.fRadius);
    EXPECT_EQ(0xFFFF0000u, burst.pLines[0]->rec.colour);
    EXPECT_EQ(sprites + 1 - 1 - 8, PG::GetSpriteFreeCount()) << "the picture given back, the dust's and eight lines taken";
}

using DebrisTest = EffectKindTest;

TEST_F(DebrisTest, APieceDrawsItsItemOfMeshFile11AndHopsWithItsDrift) {
    const struct {
        int kind;
        int item;
    } cases[] = {{DEBRIS_KIND_LARGE, DEBRIS_LARGE_ITEM}, {DEBRIS_KIND_SMALL, DEBRIS_SMALL_ITEM}, {3, DEBRIS_LARGE_ITEM}};
    for (const auto& c : cases) {
        CreateDebrisEffect(30, 1, 30, 0.025f, -0.015f, c.kind);
        const Handle h = RegisteredTasks().back();
        DebrisWork& w = WorkOf<DebrisWork>(h);
        const MeshDrawRec& rec = w.pSprite->rec;
        EXPECT_EQ(c.item, rec.meshIndex) << c.kind;
        EXPECT_EQ(GetResMeshFile(DEBRIS_MESH_FILE), rec.hMesh);
        EXPECT_EQ(DEBRIS_TEXTURE_SLOT, rec.textureSlot);
        EXPECT_EQ(DEBRIS_COLOUR, rec.colour);
        EXPECT_NE(0u, rec.attribute & ATR_ENABLE_VERTEXCOLOR);
        EXPECT_EQ(DEBRIS_PRIORITY, PriorityOf(w.pSprite));
        Frames(3);
        // Three frames of drift: 30 + 3·0.025 = 30.075 on x and 30 + 3·(−0.015) = 29.955 on z.
        EXPECT_NEAR(30.075f, w.vPos.x, 1e-4f) << c.kind;
        EXPECT_NEAR(29.955f, w.vPos.z, 1e-4f);
        EXPECT_FLOAT_EQ(1.0f, w.vPos.y) << "the hop is drawn, not kept";
        EXPECT_GT(rec.world.matrix.m[3][1], 1.0f) << "in the air";
        DeleteGameObject(w.entry);
    }
}

TEST_F(DebrisTest, ALargePieceLeavesExactlyThreeSmallOnesWhereItLandsAndTheyLeaveNone) {
    // Counts are taken before the large piece so the end of the test can show that every block and
    // sprite of all four pieces came back.
    const int ccbs = PG::GetCcbFreeCount(), sprites = PG::GetSpriteFreeCount();
    CreateDebrisEffect(30, 1, 30, 0.02f, 0.0f, DEBRIS_KIND_LARGE);
    const Handle hLarge = RegisteredTasks().back();
    const DebrisWork& large = WorkOf<DebrisWork>(hLarge);
    Vector3 base;
    int frames = 0;
    // The cap of 1000 frames turns a piece that never lands into a failed assertion rather than a
    // hang; base keeps the position from the frame before it ended.
    while (Alive(hLarge) && frames < 1000) {
        base = large.vPos;
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(Alive(hLarge));
    const std::vector<Handle> pieces = RegisteredTasks();
    ASSERT_EQ(3u, pieces.size());
    // In registry order the three small pieces drift by ±0.02 on each axis; the (−0.02, −0.02)
    // pairing is not among them.
    const float drifts[3][2] = {{0.02f, 0.02f}, {-0.02f, 0.02f}, {0.02f, -0.02f}};
    for (int i = 0; i < 3; ++i) {
        const DebrisWork& piece = WorkOf<DebrisWork>(pieces[i]);
        EXPECT_EQ(DEBRIS_KIND_SMALL, piece.nKind);
        EXPECT_EQ(DEBRIS_SMALL_ITEM, piece.pSprite->rec.meshIndex);
        EXPECT_FLOAT_EQ(drifts[i][0], piece.fDriftX);
        EXPECT_FLOAT_EQ(drifts[i][1], piece.fDriftZ);
        // The 0.03 tolerance covers the large piece's last step of 0.02 between base and where it
        // came down.
        EXPECT_NEAR(base.x, piece.vPos.x, 0.03f) << "where the large one came down";
        EXPECT_NEAR(base.z, piece.vPos.z, 0.03f);
    }
    for (int i = 0; i < 1000 && !RegisteredTasks().empty(); ++i) Frames(1);
    EXPECT_TRUE(RegisteredTasks().empty()) << "small pieces split no further";
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
}

}  // namespace
