// The generator's B_flower: a skinned flower standing on its origin, its head high up looking
// along -z, coloured by its materials (stem, leaves, petals, middle, mouth), whose sway loops and
// leans the head from side to side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "../../tools/worldgen/models_bflower.h"
#include "support/generated_world.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/skeleton.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

namespace {

// A 2 MiB arena aligned to MCB_UNIT_SIZE, which mcb.Init hands out; every load, the skeleton and
// the posed copy draw from it.
alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 21];

constexpr int kMouth = 4;  // the last material

class BFlowerWorld : public GeneratedWorldTest<> {
protected:
    // The skeleton is built from the tree and the bones, so those loads come first. posed is a
    // copy of the mesh that skinning overwrites, which keeps mesh at its rest pose.
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
        const std::string base = WorldFile(BFLOWER_BASE);
        ASSERT_EQ(1, LoadMeshFile(mesh, (base + ".mgy").c_str(), mcb));
        ASSERT_EQ(1, LoadMotionTree(tree, (base + ".tgy").c_str(), mcb));
        ASSERT_EQ(1, LoadBoneDataSet(bones, (base + ".bgy").c_str(), mcb));
        ASSERT_EQ(1, LoadAttachFile(attach, (base + ".avbgy").c_str(), mcb));
        ASSERT_EQ(1, LoadMaterialSet(materials, (base + ".matgy").c_str(), mcb));
        ASSERT_EQ(1, LoadKeyFile(sway, (base + ".kgy").c_str(), mcb));
        ASSERT_EQ(1, BuildSkeleton(&skeleton, tree, bones, mcb));
        ASSERT_EQ(1, CopyMeshFile(posed, mesh, mcb));
    }
    void TearDown() override {
        ReleaseSkeleton(&skeleton, mcb);
        ReleaseKeyFile(sway, mcb);
        materials.Release(mcb);
        attach.Release(mcb);
        bones.Release(mcb);
        tree.Release(mcb);
        posed.Release(mcb);
        mesh.Release(mcb);
    }
    // The mean x of the mouth's vertices with the sway at the time.
    float MouthX(float time) {
        // Each call poses the skeleton at the time and skins from mesh's rest vertices into posed,
        // so calls do not build on one another and may come in any order.
        PoseSkeleton(&skeleton, sway, time);
        SkinVertices(posed.Get(0), *mesh.Get(0), attach, skeleton);
        const Material& m = *materials.Get(kMouth);
        float sum = 0.0f;
        for (int v = m.nStartVertex; v < m.nStartVertex + m.nVertexCount; ++v) sum += posed.Get(0)->pVertices[v].position.x;
        return sum / static_cast<float>(m.nVertexCount);
    }

    MCB mcb;
    MeshFile mesh, posed;
    MotionTree tree;
    BoneDataSet bones;
    AttachSet attach;
    MaterialSet materials;
    KeyFile sway;
    Skeleton skeleton;
};

TEST_F(BFlowerWorld, ItStandsOnItsOriginAboutTwoHighItsMouthToMinusZ) {
    ASSERT_EQ(1, mesh.GetNum());
    ASSERT_EQ(5, materials.GetNum());
    const MeshItem& item = *mesh.Get(0);
    // Skinning needs one attach entry per vertex of the item.
    ASSERT_EQ(item.nVerticesNum, attach.GetNum());
    float low = 1e9f, high = -1e9f;
    for (int v = 0; v < item.nVerticesNum; ++v) {
        low = std::min(low, item.pVertices[v].position.y);
        high = std::max(high, item.pVertices[v].position.y);
    }
    EXPECT_NEAR(0.0f, low, 0.1f) << "rooted in the ground";
    EXPECT_NEAR(2.1f, high, 0.2f) << "man-high and more";
    const Material& mouth = *materials.Get(kMouth);
    for (int v = mouth.nStartVertex; v < mouth.nStartVertex + mouth.nVertexCount; ++v) {
        EXPECT_LT(item.pVertices[v].position.z, -0.2f) << v;
        EXPECT_GT(item.pVertices[v].position.y, 1.3f) << v;
    }
    // The five materials must tile the vertex list with no gap or overlap: counts 10, 20 and 5
    // give starts 0, 10 and 30 and a total of 35, which must equal nVerticesNum.
    int next = 0;
    for (int m = 0; m < materials.GetNum(); ++m) {
        EXPECT_EQ(next, materials.Get(m)->nStartVertex) << m;
        next += materials.Get(m)->nVertexCount;
    }
    EXPECT_EQ(item.nVerticesNum, next);
}

TEST_F(BFlowerWorld, TheSwayLoopsAndLeansTheHeadToEitherSide) {
    // One key track per bone.
    ASSERT_EQ(bones.GetNum(), sway.GetNum());
    const float length = static_cast<float>(sway.GetLength());
    const float rest = MouthX(0.0f);
    // A looping sway puts the mouth back where it started when the time reaches the key file's
    // length.
    EXPECT_NEAR(rest, MouthX(length), 1e-4f) << "it loops";
    const float quarter = MouthX(length / 4.0f), three = MouthX(3.0f * length / 4.0f);
    EXPECT_GT(std::fabs(quarter - rest), 0.05f);
    // The product is negative only when the two offsets have opposite signs. For example, +0.1 at
    // a quarter and -0.1 at three quarters give -0.01.
    EXPECT_LT((quarter - rest) * (three - rest), 0.0f) << "one way, then the other";
}

}  // namespace
