// Building, posing and walking skeletons, and skinning vertices with them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "common/report.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "xgy/motion_matrix.h"
#include "xgy/skeleton.h"
#include "xgy/xgy_test_support.h"

namespace {

struct RestBone {
    const char* name;
    Vector3 position;
    Vector3 rotation;
};

// A model made in memory: bones with rest values, a tree from child lists, one motion.
class SkeletonTest : public XgyTest {
protected:
    void MakeBones(std::vector<RestBone> rest) {
        bones.Create(static_cast<int>(rest.size()), mcb);
        for (std::size_t i = 0; i < rest.size(); ++i) {
            BoneData& b = *bones.Get(static_cast<int>(i));
            std::strncpy(b.name, rest[i].name, BONE_NAME_SZ - 1);
            b.position = rest[i].position;
            b.rotation = rest[i].rotation;
        }
    }
    void MakeTree(int root, std::vector<std::vector<int>> lists) {
        children = std::move(lists);
        nodes.assign(children.size(), MotionTreeNode{});
        for (std::size_t i = 0; i < children.size(); ++i)
            nodes[i] = {children[i].data(), static_cast<std::int32_t>(children[i].size())};
        tree.pNodes = nodes.data();
        tree.nItemNum = static_cast<std::int32_t>(nodes.size());
        tree.nTopItem = root;
    }
    // One key per bone at time 0 holding the given position and rotation, scale 1.
    void MakePose(std::vector<std::pair<Vector3, Vector3>> pose) {
        CreateKeyFile(keys, static_cast<int>(pose.size()), 10, mcb);
        for (std::size_t i = 0; i < pose.size(); ++i) {
            KeyTrack& t = keys.pTracks[i];
            t.Create(1, mcb);
            t.Get(0)->translation = pose[i].first;
            t.Get(0)->rotation = pose[i].second;
            t.Get(0)->scale = {1, 1, 1};
        }
    }
    // A mesh item of the given positions; colours grey, normals up.
    void MakeMesh(MeshItem& item, std::vector<Vector3> positions) {
        CreateMeshItem(item, static_cast<int>(positions.size()), 0, mcb);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            item.pVertices[i].position = positions[i];
            item.pVertices[i].normal = {0, 1, 0};
            item.pVertices[i].color = 0xFF808080;
            item.pVertices[i].u = 0.25f;
        }
    }
    void MakeAttach(std::vector<VertexAttach> records) {
        attach.Create(static_cast<int>(records.size()), mcb);
        for (std::size_t i = 0; i < records.size(); ++i) *attach.Get(static_cast<int>(i)) = records[i];
    }
    void TearDown() override {
        ReleaseSkeleton(&skeleton, mcb);
        ReleaseKeyFile(keys, mcb);
        ReleaseMeshItem(source, mcb);
        ReleaseMeshItem(skinned, mcb);
        attach.Release(mcb);
        bones.Release(mcb);
        EXPECT_EQ(UsedUnits(), usedAtStart);
    }

    BoneDataSet bones;
    MotionTree tree;
    std::vector<std::vector<int>> children;
    std::vector<MotionTreeNode> nodes;
    KeyFile keys;
    Skeleton skeleton;
    MeshItem source, skinned;
    AttachSet attach;
};

TEST_F(SkeletonTest, ChildListsBecomeFirstChildAndSiblingLinks) {
    MakeBones({{"root", {}, {}}, {"a", {}, {}}, {"b", {}, {}}});
    MakeTree(0, {{1, 2}, {}, {}});
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    EXPECT_EQ(skeleton.nRoot, 0);
    Bone* b = skeleton.cBones.Get(0);
    EXPECT_EQ(b[0].pChild, &b[1]);
    EXPECT_EQ(b[1].pSibling, &b[2]);
    EXPECT_EQ(b[2].pSibling, nullptr);
    EXPECT_EQ(b[0].pSibling, nullptr);
    EXPECT_EQ(FindBone(skeleton, "b"), 2);
    EXPECT_EQ(FindBone(skeleton, "B"), -1);
}

TEST_F(SkeletonTest, RestPoseGivesIdentitySkinsAndSkinningKeepsPositions) {
    MakeBones({{"hips", {0, 1, 0}, {0.3f, 0.2f, 0.1f}}, {"chest", {0, 0.5f, 0.1f}, {-0.4f, 1.2f, 0.5f}}});
    MakeTree(0, {{1}, {}});
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    MakePose({{{0, 1, 0}, {0.3f, 0.2f, 0.1f}}, {{0, 0.5f, 0.1f}, {-0.4f, 1.2f, 0.5f}}});
    PoseSkeleton(&skeleton, keys, 0.0f);
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(skeleton.cBones.Get(i)->skin.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
    MakeMesh(source, {{0.2f, 1.3f, -0.4f}, {1, 2, 3}});
    MakeMesh(skinned, {{}, {}});
    MakeAttach({{{0, 1, 0}, 0, {0.25f, 0.75f, 0}}, {{1, 1, 1}, 0, {1, 0, 0}}});
    SkinVertices(&skinned, source, attach, skeleton);
    ExpectNear(skinned.pVertices[0].position, {0.2f, 1.3f, -0.4f});
    ExpectNear(skinned.pVertices[1].position, {1, 2, 3});
}

TEST_F(SkeletonTest, AParentTurnedAboutYCarriesItsOffsetChildAndTheVertex) {
    // The child sits 1 along x from the parent; a vertex 2 along x follows the child fully.
    // Turning the parent +90° about Y (left-handed) takes +x to -z: the vertex lands at (0, 0, -2).
    MakeBones({{"hips", {}, {}}, {"arm", {1, 0, 0}, {}}});
    MakeTree(0, {{1}, {}});
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    MakePose({{{0, 0, 0}, {0, kHalfPi, 0}}, {{1, 0, 0}, {0, 0, 0}}});
    PoseSkeleton(&skeleton, keys, 3.0f);
    MakeMesh(source, {{2, 0, 0}, {0, 0, 1}});
    MakeMesh(skinned, {{}, {}});
    MakeAttach({{{1, 0, 0}, 0, {1, 0, 0}}, {{0, 0, 0}, 0, {1, 0, 0}}});
    EXPECT_EQ(&SkinVertices(&skinned, source, attach, skeleton), &source);
    ExpectNear(skinned.pVertices[0].position, {0, 0, -2});
    ExpectNear(skinned.pVertices[1].position, {1, 0, 0});  // (0, 0, 1) turned: +z goes to +x
    // Only positions change: normals, texture coordinates and skinned colours stay.
    EXPECT_EQ(skinned.pVertices[0].normal.y, 1.0f);
    EXPECT_EQ(skinned.pVertices[0].u, 0.25f);
    EXPECT_EQ(skinned.pVertices[0].color, 0xFF808080u);
}

TEST_F(SkeletonTest, WeightsBlendTheirBonesAndANaNWeightLeavesTheVertexWhite) {
    MakeBones({{"a", {}, {}}, {"b", {}, {}}});
    MakeTree(0, {{1}, {}});
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    MakePose({{{0, 0, 0}, {}}, {{2, 0, 0}, {}}});
    PoseSkeleton(&skeleton, keys, 0.0f);
    MakeMesh(source, {{0, 0, 0}, {5, 6, 7}});
    MakeMesh(skinned, {{}, {}});
    MakeAttach({{{0, 1, 0}, 0, {0.5f, 0.5f, 0}}, {{1, 1, 1}, 0, {std::nanf(""), 1, 1}}});
    SkinVertices(&skinned, source, attach, skeleton);
    ExpectNear(skinned.pVertices[0].position, {1, 0, 0});
    ExpectNear(skinned.pVertices[1].position, {5, 6, 7});
    EXPECT_EQ(skinned.pVertices[1].color, 0xFFFFFFFFu);
    EXPECT_EQ(skinned.pVertices[0].color, 0xFF808080u);
}

TEST_F(SkeletonTest, BoneScaleAppliesAfterItsRotation) {
    // Rz × Rx × Ry × S: a bone turned 90° about Y and scaled (1, 1, 3) stretches world z.
    MakeBones({{"a", {}, {}}});
    MakeTree(0, {{}});
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    MakePose({{{0, 0, 0}, {0, kHalfPi, 0}}});
    keys.pTracks[0].Get(0)->scale = {1, 1, 3};
    PoseSkeleton(&skeleton, keys, 0.0f);
    MakeMesh(source, {{1, 0, 0}});
    MakeMesh(skinned, {{}});
    MakeAttach({{{0, 0, 0}, 0, {1, 0, 0}}});
    SkinVertices(&skinned, source, attach, skeleton);
    ExpectNear(skinned.pVertices[0].position, {0, 0, -3});
}

TEST_F(SkeletonTest, MismatchedSetsStopWithTheirAssertions) {
    MakeBones({{"a", {}, {}}, {"b", {}, {}}});
    MakeTree(0, {{1}, {}});
    ASSERT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 1);
    MakeMesh(source, {{0, 0, 0}, {1, 1, 1}});
    MakeMesh(skinned, {{}});
    MakeAttach({{{0, 0, 0}, 0, {1, 0, 0}}, {{2, 0, 0}, 0, {1, 0, 0}}});
    EXPECT_STOP(SkinVertices(&skinned, source, attach, skeleton), "pDst->nVerticesNum==cSrc.nVerticesNum");
    ReleaseMeshItem(skinned, mcb);
    MakeMesh(skinned, {{}, {}});
    EXPECT_STOP(SkinVertices(&skinned, source, attach, skeleton), "no< nNum_");  // bone 2 of 2
    attach.Release(mcb);
    MakeAttach({{{0, 0, 0}, 0, {1, 0, 0}}});
    EXPECT_STOP(SkinVertices(&skinned, source, attach, skeleton), "cAttachVtoB.GetNum()==cSrc.nVerticesNum");

    MakePose({{{}, {}}});  // one track for two bones
    EXPECT_STOP(ApplyKeyFrame(&skeleton, keys, 0.0f), "no < nItemNum");
}

TEST_F(SkeletonTest, TreesThatDoNotFitTheBonesStop) {
    MakeBones({{"a", {}, {}}});
    MakeTree(0, {{1}, {}});
    EXPECT_STOP(BuildSkeleton(&skeleton, tree, bones, mcb), "cidx < (int)pSkeleton->cBones.GetNum()");
    ReleaseSkeleton(&skeleton, mcb);
    MakeTree(1, {{}, {0}});  // node 0 is the child, but node 1 has no bone
    EXPECT_STOP(BuildSkeleton(&skeleton, tree, bones, mcb), "no< nNum_");
    ReleaseSkeleton(&skeleton, mcb);

    bones.Release(mcb);
    MakeBones({{"a", {}, {}}});
    std::memset(bones.Get(0)->name, 'x', BONE_NAME_SZ);  // no terminator
    MakeTree(0, {{}});
    EXPECT_STOP(BuildSkeleton(&skeleton, tree, bones, mcb), "strlen(name)<BONE_NAME_SZ");
}

TEST_F(SkeletonTest, ChildListsThatLoopAreReportedAndLeaveTheSkeletonEmpty) {
    MakeBones({{"a", {}, {}}, {"b", {}, {}}, {"c", {}, {}}});
    const std::vector<std::vector<std::vector<int>>> faults = {
        {{1, 2}, {2}, {}},  // a child listed twice
        {{1}, {2}, {1}},    // a cycle below the root
        {{1}, {0}, {}},     // the root as a child of its own child
        {{}, {2}, {1}},     // a cycle the root cannot reach
    };
    for (const auto& lists : faults) {
        MakeTree(0, lists);
        ReportCapture capture;
        EXPECT_EQ(BuildSkeleton(&skeleton, tree, bones, mcb), 0);
        EXPECT_TRUE(capture.Has("fault == nullptr"));
        EXPECT_EQ(skeleton.cBones.GetNum(), 0);
        EXPECT_EQ(skeleton.nRoot, -1);
    }
}

int Record(Bone* bone, void* argument) {
    *static_cast<std::string*>(argument) += bone->name;
    return bone->name[std::strlen(bone->name) - 1] == '!' ? 0 : 1;  // names ending in '!' refuse
}

TEST_F(SkeletonTest, WalkBonesStopsABranchWhereTheVisitorRefuses) {
    // 0 has children 1, 2, 3; 1 has child 4. Preorder: 0 1 4 2 3.
    const auto walk = [&](std::vector<const char*> names) {
        bones.Release(mcb);
        ReleaseSkeleton(&skeleton, mcb);
        std::vector<RestBone> rest;
        for (const char* n : names) rest.push_back({n, {}, {}});
        MakeBones(rest);
        MakeTree(0, {{1, 2, 3}, {4}, {}, {}, {}});
        BuildSkeleton(&skeleton, tree, bones, mcb);
        std::string log;
        const int result = WalkBones(skeleton.cBones.Get(0), Record, &log);
        return std::to_string(result) + ":" + log;
    };
    EXPECT_EQ(walk({"0", "1", "2", "3", "4"}), "1:01423");
    EXPECT_EQ(walk({"0", "1", "2!", "3", "4"}), "1:0142!");    // its later sibling 3 is skipped
    EXPECT_EQ(walk({"0", "1!", "2", "3", "4"}), "1:01!");      // its child and later siblings too
    EXPECT_EQ(walk({"0!", "1", "2", "3", "4"}), "0:0!");       // the start refuses: 0
    std::string log;
    EXPECT_EQ(WalkBones(skeleton.cBones.Get(1), Record, &log), 1);  // a middle bone: its branch
    EXPECT_EQ(log, "1423");
}

// A bone hierarchy file whose root 1 is a child of node 0, whose root lists itself beside its
// child 3, and whose node 4 nobody lists. It loads and builds: bone 1 adopts only bone 3; the walk
// from the root meets the root, its child and the sibling after it (bone 2), the root and that
// sibling with the identity as parent world; bones 0 and 4 are never met and keep identity
// matrices, so what hangs on them stays where it is.
TEST_F(SkeletonTest, ATreeFileWithBonesTheRootCannotReachAndABoneListingItselfBuildsFromTheRoot) {
    ImageBuilder file;
    file.I32(5).I32(1);
    file.I32(2).I32(1).I32(2);  // node 0: the root and bone 2
    file.I32(2).I32(1).I32(3);  // node 1 (the root): itself and bone 3
    file.I32(0).I32(0).I32(0);  // nodes 2, 3, 4
    TempFolder folder;
    const std::string path = folder.File("odd.tgy");
    WriteAll(path, file.bytes);
    MotionTree loaded;
    ClearFileError();
    ASSERT_EQ(LoadMotionTree(loaded, path.c_str(), mcb), 1) << FileErrorText();

    MakeBones({{"top", {100, 0, 0}, {}}, {"root", {1, 0, 0}, {}}, {"later", {0, 0, 5}, {}},
               {"child", {0, 2, 0}, {}}, {"loose", {0, 0, -7}, {}}});
    ASSERT_EQ(BuildSkeleton(&skeleton, loaded, bones, mcb), 1);
    Bone* b = skeleton.cBones.Get(0);
    EXPECT_EQ(skeleton.nRoot, 1);
    EXPECT_EQ(b[0].pChild, &b[1]);
    EXPECT_EQ(b[1].pSibling, &b[2]);
    EXPECT_EQ(b[1].pChild, &b[3]);
    EXPECT_EQ(b[3].pSibling, nullptr) << "the root is not its own child";
    EXPECT_EQ(b[4].pChild, nullptr);
    std::string log;
    EXPECT_EQ(WalkBones(&b[1], Record, &log), 1);
    EXPECT_EQ(log, "rootchildlater");
    const Vector3 rest[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 5}, {1, 2, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) ExpectNear(TransformPointAffine({0, 0, 0}, b[i].restWorld), rest[i]);

    // The root lifted by 1: its child follows; the later sibling, the top and the loose bone stay.
    MakePose({{{100, 0, 0}, {}}, {{1, 1, 0}, {}}, {{0, 0, 5}, {}}, {{0, 2, 0}, {}}, {{0, 0, -7}, {}}});
    PoseSkeleton(&skeleton, keys, 0.0f);
    MakeMesh(source, {{1, 2, 0}, {0, 0, 5}, {100, 0, 0}, {0, 0, -7}});
    MakeMesh(skinned, {{}, {}, {}, {}});
    MakeAttach({{{3, 3, 3}, 0, {1, 0, 0}}, {{2, 2, 2}, 0, {1, 0, 0}}, {{0, 0, 0}, 0, {1, 0, 0}}, {{4, 4, 4}, 0, {1, 0, 0}}});
    SkinVertices(&skinned, source, attach, skeleton);
    ExpectNear(skinned.pVertices[0].position, {1, 3, 0});
    ExpectNear(skinned.pVertices[1].position, {0, 0, 5});
    ExpectNear(skinned.pVertices[2].position, {100, 0, 0});
    ExpectNear(skinned.pVertices[3].position, {0, 0, -7});
    ReleaseMotionTree(loaded, mcb);
}

}  // namespace
