// The generator's chest and door models around the points the game turns them about: the chest's
// body stands on the ground below its hinge (0.532 down) and reaches forward from it, the lid lies
// on top of the hinge; door B's leaves reach from their hinges at x = ∓0.6 to the middle, and the
// frame's posts stand outside the hinges so that the swinging leaves clear them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "support/generated_world.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 20];

struct Bounds {
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Bounds BoundsOf(const MeshItem& item) {
    Bounds b;
    for (int v = 0; v < item.nVerticesNum; ++v) {
        const Vector3& p = item.pVertices[v].position;
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

class ChestDoorModels : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest<>::SetUp();
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 2, 3, 4);
        ASSERT_EQ(1, LoadMeshFile(objects, WorldFile("common/object.mgy").c_str(), mcb));
    }
    void TearDown() override { objects.Release(mcb); }
    MCB mcb;
    MeshFile objects;
};

TEST_F(ChestDoorModels, TheChestHangsFromItsHingeOnTheGround) {
    const Bounds body = BoundsOf(*objects.Get(3));
    EXPECT_NEAR(-0.532f, body.lo.y, 0.005f) << "its foot on the ground";
    EXPECT_LE(body.hi.y, 0.0f);
    EXPECT_NEAR(0.0f, body.lo.z, 0.02f) << "the hinge at its back";
    EXPECT_NEAR(0.363f, body.hi.z, 0.05f);
    EXPECT_NEAR(-body.lo.x, body.hi.x, 1e-5f);
    const Bounds lid = BoundsOf(*objects.Get(4));
    EXPECT_GE(lid.lo.y, -0.035f) << "on top of the body, its hasp over the lock plate";
    EXPECT_GT(lid.hi.y, 0.1f);
    EXPECT_NEAR(0.0f, lid.lo.z, 0.02f);
    EXPECT_GT(lid.hi.z, body.hi.z - 0.01f) << "covering the front";
}

TEST_F(ChestDoorModels, TheLeavesMeetInTheMiddleAndTheFramesPostsStandBeyondTheHinges) {
    const Bounds a = BoundsOf(*objects.Get(24));
    const Bounds b = BoundsOf(*objects.Get(25));
    EXPECT_NEAR(-0.6f, a.lo.x, 0.01f);
    EXPECT_LE(a.hi.x, 0.0f);
    EXPECT_GE(b.lo.x, 0.0f);
    EXPECT_NEAR(0.6f, b.hi.x, 0.01f);
    EXPECT_NEAR(0.0f, a.lo.y, 1e-5f);
    EXPECT_GT(a.hi.y, 1.7f);
    const Bounds frame = BoundsOf(*objects.Get(26));
    EXPECT_LT(frame.lo.x, -0.6f);
    EXPECT_GT(frame.hi.x, 0.6f);
    EXPECT_GT(frame.hi.y, a.hi.y);
    // No vertex of the frame lies between the hinges below the leaves' top.
    const MeshItem& f = *objects.Get(26);
    for (int v = 0; v < f.nVerticesNum; ++v) {
        const Vector3& p = f.pVertices[v].position;
        if (p.y < a.hi.y) {
            EXPECT_GE(std::abs(p.x), 0.6f) << v;
        }
    }
}

}  // namespace
