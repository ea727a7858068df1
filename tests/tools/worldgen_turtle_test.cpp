// The generator's Turtle: a skinned model standing on its origin and facing -z, whose walk loops
// and whose withdraw draws head, legs and tail in under the shell; every vertex samples the
// Turtle's own half of the monsters' sheet, where its plates, strips and swatches lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "../../tools/worldgen/models_turtle.h"
#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/skeleton.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 21];

class TurtleWorld : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
        const std::string base = WorldFile(TURTLE_BASE);
        ASSERT_EQ(1, LoadMeshFile(mesh, (base + ".mgy").c_str(), mcb));
        ASSERT_EQ(1, LoadMotionTree(tree, (base + ".tgy").c_str(), mcb));
        ASSERT_EQ(1, LoadBoneDataSet(bones, (base + ".bgy").c_str(), mcb));
        ASSERT_EQ(1, LoadAttachFile(attach, (base + ".avbgy").c_str(), mcb));
        ASSERT_EQ(1, LoadMaterialSet(materials, (base + ".matgy").c_str(), mcb));
        ASSERT_EQ(1, LoadKeyFile(walk, WorldFile(TURTLE_WALK_MOTION).c_str(), mcb));
        ASSERT_EQ(1, LoadKeyFile(withdraw, WorldFile(TURTLE_WITHDRAW_MOTION).c_str(), mcb));
        ASSERT_EQ(1, BuildSkeleton(&skeleton, tree, bones, mcb));
        ASSERT_EQ(1, CopyMeshFile(posed, mesh, mcb));
    }
    void TearDown() override {
        ReleaseSkeleton(&skeleton, mcb);
        for (KeyFile* keys : {&walk, &withdraw}) ReleaseKeyFile(*keys, mcb);
        materials.Release(mcb);
        attach.Release(mcb);
        bones.Release(mcb);
        tree.Release(mcb);
        posed.Release(mcb);
        mesh.Release(mcb);
    }
    // The mesh skinned at the time of the motion (into the copy: the call answers the source).
    MeshItem& Pose(KeyFile& keys, float time) {
        PoseSkeleton(&skeleton, keys, time);
        SkinVertices(posed.Get(0), *mesh.Get(0), attach, skeleton);
        return *posed.Get(0);
    }
    // The vertices bound to the bone: the farthest one from the shell's centre line, as the
    // largest of |x| / 0.36 and |z| / 0.45 (1 is the shell's rim), and the lowest y.
    struct Reach {
        float outward = 0.0f, low = 1e9f;
    };
    Reach ReachOf(const MeshItem& item, int bone) {
        Reach r;
        for (int v = 0; v < item.nVerticesNum; ++v) {
            if (attach.Get(v)->bone[0] != bone) continue;
            const Vector3& p = item.pVertices[v].position;
            r.outward = std::max({r.outward, std::fabs(p.x) / 0.36f, std::fabs(p.z) / 0.45f});
            r.low = std::min(r.low, p.y);
        }
        return r;
    }

    MCB mcb;
    MeshFile mesh, posed;
    MotionTree tree;
    BoneDataSet bones;
    AttachSet attach;
    MaterialSet materials;
    KeyFile walk, withdraw;
    Skeleton skeleton;
};

TEST_F(TurtleWorld, ItStandsOnItsOriginAboutAUnitLongWithItsHeadToMinusZ) {
    ASSERT_EQ(1, mesh.GetNum());
    ASSERT_EQ(TURTLE_BONE_NUM, bones.GetNum());
    const MeshItem& item = *mesh.Get(0);
    ASSERT_EQ(item.nVerticesNum, attach.GetNum());
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    float headZ = 0.0f;
    for (int v = 0; v < item.nVerticesNum; ++v) {
        const Vector3& p = item.pVertices[v].position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        if (attach.Get(v)->bone[0] == TURTLE_HEAD) headZ = std::min(headZ, p.z);
    }
    EXPECT_NEAR(0.0f, low.y, 0.03f) << "the feet on the ground";
    EXPECT_NEAR(0.42f, high.y, 0.04f) << "the top of the dome";
    EXPECT_NEAR(1.15f, high.z - low.z, 0.1f) << "head to tail";
    EXPECT_EQ(headZ, low.z) << "the head is the front";
    // Every material's range lies in the mesh, in order, covering it.
    int next = 0;
    for (int m = 0; m < materials.GetNum(); ++m) {
        EXPECT_EQ(next, materials.Get(m)->nStartVertex) << m;
        next += materials.Get(m)->nVertexCount;
    }
    EXPECT_EQ(item.nVerticesNum, next);
}

TEST_F(TurtleWorld, EveryVertexSamplesTheTurtlesHalfOfTheSheet) {
    const MeshItem& item = *mesh.Get(0);
    const float x0 = TURTLE_SHEET_X0 / 256.0f, x1 = TURTLE_SHEET_X1 / 256.0f;
    int plates = 0;
    for (int v = 0; v < item.nVerticesNum; ++v) {
        const MeshVertex& p = item.pVertices[v];
        EXPECT_GT(p.u, x0) << v;
        EXPECT_LT(p.u, x1) << v;
        EXPECT_GE(p.v, 0.0f) << v;
        EXPECT_LT(p.v, (TURTLE_SWATCH_Y + TURTLE_SWATCH) / 256.0f) << v;
        if (p.v < TURTLE_PLATES_Y1 / 256.0f) ++plates;
    }
    EXPECT_GT(plates, 100) << "the dome spans the plates";
}

TEST_F(TurtleWorld, TheWalkLoopsAndSwingsTheLegsInDiagonalPairs) {
    ASSERT_EQ(TURTLE_BONE_NUM, walk.GetNum());
    ASSERT_EQ(TURTLE_WALK_LENGTH, walk.GetLength());
    for (int b = 0; b < TURTLE_BONE_NUM; ++b) {
        KeyTrack& track = *walk.GetKeyTrack(b);
        const MotionKey& first = *track.Get(0);
        const MotionKey& last = *track.Get(track.GetNum() - 1);
        EXPECT_EQ(static_cast<float>(TURTLE_WALK_LENGTH), last.time) << b;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((&first.rotation.x)[k], (&last.rotation.x)[k], 1e-5f) << b;
            EXPECT_NEAR((&first.translation.x)[k], (&last.translation.x)[k], 1e-5f) << b;
        }
    }
    // A quarter through, front left and back right swing one way, the other two the other way.
    const float quarter = TURTLE_WALK_LENGTH / 4.0f;
    PoseSkeleton(&skeleton, walk, quarter);
    const auto swing = [&](int bone) { return skeleton.cBones.Get(bone)->rotation.x; };
    EXPECT_GT(swing(TURTLE_LEG_FL) * swing(TURTLE_LEG_BR), 0.1f);
    EXPECT_GT(swing(TURTLE_LEG_FR) * swing(TURTLE_LEG_BL), 0.1f);
    EXPECT_LT(swing(TURTLE_LEG_FL) * swing(TURTLE_LEG_FR), -0.1f);
}

TEST_F(TurtleWorld, TheWithdrawDrawsHeadLegsAndTailUnderTheShell) {
    ASSERT_EQ(TURTLE_BONE_NUM, withdraw.GetNum());
    ASSERT_EQ(TURTLE_WITHDRAW_LENGTH, withdraw.GetLength());
    Reach out[TURTLE_BONE_NUM], in[TURTLE_BONE_NUM];
    const MeshItem& start = Pose(withdraw, 0.0f);
    for (int b = TURTLE_HEAD; b < TURTLE_BONE_NUM; ++b) out[b] = ReachOf(start, b);
    const MeshItem& end = Pose(withdraw, static_cast<float>(TURTLE_WITHDRAW_LENGTH));
    for (int b = TURTLE_HEAD; b < TURTLE_BONE_NUM; ++b) in[b] = ReachOf(end, b);
    EXPECT_GT(out[TURTLE_HEAD].outward, 1.3f) << "the head stands out of the shell";
    EXPECT_LT(in[TURTLE_HEAD].outward, 1.1f) << "and is drawn in";
    for (int b = TURTLE_LEG_FL; b <= TURTLE_LEG_BR; ++b) {
        EXPECT_LT(in[b].outward, out[b].outward - 0.1f) << b;
        EXPECT_GT(in[b].low, out[b].low + 0.03f) << "the feet leave the ground " << b;
    }
    EXPECT_LT(in[TURTLE_TAIL].outward, out[TURTLE_TAIL].outward);
}

TEST_F(TurtleWorld, TheMonstersSheetShowsThePlatesRimPlastronAndSwatchesInTheRightHalf) {
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile(WorldFile(TURTLE_SHEET_FILE).c_str(), sheet));
    ASSERT_EQ(TURTLE_SHEET_SIZE, sheet.width);
    ASSERT_EQ(TURTLE_SHEET_SIZE, sheet.height);
    const auto at = [&](int x, int y) { return sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x]; };
    // Along a row through the plates: seams, plates and their rings, more than three colours.
    std::vector<std::uint32_t> colours;
    for (int x = TURTLE_SHEET_X0; x < TURTLE_SHEET_X1; ++x)
        if (std::find(colours.begin(), colours.end(), at(x, 14)) == colours.end()) colours.push_back(at(x, 14));
    EXPECT_GE(colours.size(), 4u);
    // The rim's and the plastron's strips are one colour each across the region, and the shell's
    // equator and belly sample them.
    for (int x = TURTLE_SHEET_X0; x < TURTLE_SHEET_X1; ++x) {
        EXPECT_EQ(at(TURTLE_SHEET_X0, TURTLE_RIM_Y + 4), at(x, TURTLE_RIM_Y + 4)) << x;
        EXPECT_EQ(at(TURTLE_SHEET_X0, TURTLE_PLASTRON_Y + 4), at(x, TURTLE_PLASTRON_Y + 4)) << x;
    }
    EXPECT_NE(at(TURTLE_SHEET_X0, TURTLE_RIM_Y + 4), at(TURTLE_SHEET_X0, TURTLE_PLASTRON_Y + 4));
    // The pinned parts sample the middle of a swatch that is one colour through and through.
    const MeshItem& item = *mesh.Get(0);
    for (int m = 1; m < materials.GetNum(); ++m) {
        const MeshVertex& p = item.pVertices[materials.Get(m)->nStartVertex];
        const int x = static_cast<int>(p.u * sheet.width), y = static_cast<int>(p.v * sheet.height);
        ASSERT_GE(x, TURTLE_SHEET_X0) << m;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) EXPECT_EQ(at(x, y), at(x + dx, y + dy)) << m;
    }
}

}  // namespace
