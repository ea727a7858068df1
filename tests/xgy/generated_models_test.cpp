// The sample-world generator's models load back with the readers, build a skeleton and skin
// in every motion without a single report; the motions are long enough for the frames the
// hero's states use and actually move him.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/report.h"
#include "platform/file.h"
#include "system/tools/geometry_vector.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/skeleton.h"
#include "xgy/xbone.h"
#include "support/generated_world.h"
#include "xgy/xgy_test_support.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

namespace {

// The 28 motions and the last frame the action states pose in each.
const struct {
    const char* name;
    // The last frame the hero's action states pose in this motion; the test needs the motion's
    // length to be strictly greater, so "hashigo" at 255 needs a length of at least 256.
    int lastFrameUsed;
} kMotions[] = {
    {"run4", 1},        {"walk2", 1},         {"wait", 1},     {"swim", 1},      {"swim_wait", 1},
    {"sitdown", 1},     {"jump", 19},         {"jump2", 14},   {"jump_noboru", 60}, {"jump_noboru2", 1},
    {"hashigo", 255},   {"korobu", 50},       {"bigDamage", 70}, {"lifting", 150}, {"lifting4", 1},
    {"throwing", 10},   {"lift_walk", 1},     {"attack5", 100}, {"defense", 15},  {"defense2", 1},
    {"zenncyuu", 24},   {"zennten", 1},       {"bakuten", 50}, {"sokuten_r", 50}, {"sokuten_l", 50},
    {"powerUp", 20},    {"push", 20},         {"yasumu", 1},
};

class GeneratedModelTest : public GeneratedWorldTest<XgyTest> {
protected:
    // Builds a path to one of the hero's files: Hero("wait.mgy") gives
    // WorldFile("chr/Tobrin/Tobrin_wait.mgy").
    std::string Hero(const std::string& suffix) const { return WorldFile("chr/Tobrin/Tobrin_" + suffix); }
};

TEST_F(GeneratedModelTest, CommonMeshItemZeroIsASphereOfRadiusHalf) {
    MeshFile mesh;
    ReportCapture capture;
    // Each loader returns 1 on success, so the test stops here if the file does not load.
    ASSERT_EQ(LoadMeshFile(mesh, WorldFile("common/common.mgy").c_str(), mcb), 1);
    ASSERT_GE(mesh.GetNum(), 1);
    const MeshItem& item = *mesh.Get(0);
    ASSERT_GT(item.nFacesNum, 0);
    // Each vertex must lie 0.5 from the origin within 1e-5, measured as the square root of its
    // squared length.
    for (int i = 0; i < item.nVerticesNum; ++i)
        EXPECT_NEAR(std::sqrt(LengthSquared(item.pVertices[i].position)), 0.5f, 1e-5f);
    EXPECT_EQ(capture.Count(), 0u);
    mesh.Release(mcb);
}

TEST_F(GeneratedModelTest, HeroLoadsBuildsAndSkinsInEveryMotionWithoutAReport) {
    // Created first, so any report from the loads, the build or the skinning below counts against
    // the check at the end.
    ReportCapture capture;
    MeshFile mesh, skinned;
    BoneDataSet bones;
    MotionTree tree;
    MaterialSet materials;
    AttachSet attach;
    // Clears earlier file errors so the empty text checked after the loads comes only from these
    // five files.
    ClearFileError();
    ASSERT_EQ(LoadMeshFile(mesh, Hero("wait.mgy").c_str(), mcb), 1);
    ASSERT_EQ(LoadBoneDataSet(bones, Hero("wait.bgy").c_str(), mcb), 1);
    ASSERT_EQ(LoadMotionTree(tree, Hero("wait.tgy").c_str(), mcb), 1);
    ASSERT_EQ(LoadMaterialSet(materials, Hero("wait.matgy").c_str(), mcb), 1);
    ASSERT_EQ(LoadAttachFile(attach, Hero("wait.avbgy").c_str(), mcb), 1);
    EXPECT_EQ(FileErrorText(), "");

    EXPECT_GE(bones.GetNum(), 15);
    EXPECT_LE(bones.GetNum(), 20);
    EXPECT_EQ(tree.GetNum(), bones.GetNum());
    MeshItem& body = *mesh.Get(0);
    // One attach record per vertex of mesh item 0, the body that is skinned.
    EXPECT_EQ(attach.GetNum(), body.nVerticesNum);
    ASSERT_GE(materials.GetNum(), 5);
    EXPECT_EQ(std::string(materials.Get(4)->name), "face");
    for (int i = 0; i < materials.GetNum(); ++i) EXPECT_TRUE(IsMaterialInMesh(*materials.Get(i), body)) << i;

    Skeleton skeleton;
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    for (const char* name : {"chest", "head", "neck", "hips", "lefthand", "RightHand"})
        EXPECT_GE(FindBone(skeleton, name), 0) << name;
    // The copy is the destination: SkinVertices writes posed positions into its item 0 and reads
    // rest positions from body, so the two need equal vertex counts.
    ASSERT_EQ(CopyMeshFile(skinned, mesh, mcb), 1);

    for (const auto& motion : kMotions) {
        KeyFile keys;
        ASSERT_EQ(LoadKeyFile(keys, Hero(std::string(motion.name) + ".kgy").c_str(), mcb), 1) << motion.name;
        // One key track per bone, as posing the skeleton needs.
        EXPECT_EQ(keys.GetNum(), bones.GetNum()) << motion.name;
        EXPECT_GT(keys.GetLength(), motion.lastFrameUsed) << motion.name;
        for (float phase : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            // Samples the start, the quarter points and the very end: for a length of 256 the
            // times are 0, 64, 128, 192 and 256.
            PoseSkeleton(&skeleton, keys, phase * static_cast<float>(keys.GetLength()));
            SkinVertices(skinned.Get(0), body, attach, skeleton);
            for (int v = 0; v < body.nVerticesNum; ++v) {
                const Vector3 p = skinned.Get(0)->pVertices[v].position;
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << motion.name;
                // A squared length under 4 keeps every vertex within 2 units of the origin in
                // every sampled pose.
                ASSERT_LT(LengthSquared(p), 4.0f) << motion.name << " at " << phase;  // stays near the hero
            }
        }
        // Freed inside the loop so each motion's keys are gone before the next loads, and the unit
        // count can return to its start.
        ReleaseKeyFile(keys, mcb);
    }
    EXPECT_EQ(capture.Count(), 0u);

    ReleaseSkeleton(&skeleton, mcb);
    skinned.Release(mcb);
    attach.Release(mcb);
    materials.Release(mcb);
    ReleaseMotionTree(tree, mcb);
    bones.Release(mcb);
    mesh.Release(mcb);
    // Every allocation made through mcb in this test must be released by now.
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

TEST_F(GeneratedModelTest, GaitsSwingTheFeetAndRunningStridesFurtherThanWalking) {
    BoneDataSet bones;
    MotionTree tree;
    ASSERT_EQ(LoadBoneDataSet(bones, Hero("wait.bgy").c_str(), mcb), 1);
    ASSERT_EQ(LoadMotionTree(tree, Hero("wait.tgy").c_str(), mcb), 1);
    Skeleton skeleton;
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    // FindBone gives a negative index for a name it cannot find; only the foot is asserted.
    const int foot = FindBone(skeleton, "leftfoot");
    const int head = FindBone(skeleton, "head");
    ASSERT_GE(foot, 0);

    // The left foot's travel along z over one cycle, and the lowest the head gets.
    const auto measure = [&](const char* motion, float* footTravel, float* lowestHead) {
        KeyFile keys;
        LoadKeyFile(keys, Hero(std::string(motion) + ".kgy").c_str(), mcb);
        float lo = 1e9f, hi = -1e9f, headLow = 1e9f;
        // Frames run from 0 through the length inclusive, so the last frame is posed too.
        for (int f = 0; f <= keys.GetLength(); ++f) {
            PoseSkeleton(&skeleton, keys, static_cast<float>(f));
            const Matrix4& w = skeleton.cBones.Get(foot)->world;
            // Row 3 holds the translation, so m[3][2] is the foot's world z; the travel is the
            // spread between its smallest and largest values.
            lo = std::fmin(lo, w.m[3][2]);
            hi = std::fmax(hi, w.m[3][2]);
            // m[3][1] is the head's world y; the smallest value over the cycle is kept.
            headLow = std::fmin(headLow, skeleton.cBones.Get(head)->world.m[3][1]);
        }
        *footTravel = hi - lo;
        *lowestHead = headLow;
        ReleaseKeyFile(keys, mcb);
    };
    // The unused value takes the measures that are not checked for a motion.
    float walk = 0, run = 0, wait = 0, headWalk = 0, headFlip = 0, unused = 0;
    measure("walk2", &walk, &headWalk);
    measure("run4", &run, &unused);
    measure("wait", &wait, &unused);
    measure("zenncyuu", &unused, &headFlip);
    EXPECT_GT(walk, 0.15f);
    EXPECT_GT(run, walk);
    // Standing still, the foot moves less than 0.02 along z.
    EXPECT_LT(wait, 0.02f);
    EXPECT_GT(headWalk, 0.8f);          // upright while walking
    // The head must dip at least 0.5 below its lowest point while walking.
    EXPECT_LT(headFlip, headWalk - 0.5f);  // upside down in the somersault

    ReleaseSkeleton(&skeleton, mcb);
    ReleaseMotionTree(tree, mcb);
    bones.Release(mcb);
}

}  // namespace
