// The asset sets as resource tasks of P1, P2 and PG: loading through the readers, independent
// copies, release into the pool's memory, stale handles, and PG's private mesh files.
#include "xgy/xgy_resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file.h"
#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/task_system_fixture.h"
#include "xgy/xgy_test_support.h"

namespace {

// A small model written to a temporary folder: one triangle, two bones, one material, three
// attachment records and a two-track motion.
class XgyResourceTest : public ::testing::Test {
protected:
    // Writes the six files the tests load, using scratch memory over the shared test buffer and
    // not a pool. The tests rely on vertex 1's x of 1, node 0's child 1, the counts (3 vertices, 2
    // bones, 3 records, 2 one-key tracks) and the length 10.
    void SetUp() override {
        StartTaskSystem();
        scratch.Init(g_xgyTestMemory, g_xgyTestMemory + kTestMcbSize, 3, 3, 3, 3);
        MeshFile mesh;
        mesh.Create(1, scratch);
        CreateMeshItem(*mesh.Get(0), 3, 1, scratch);
        mesh.Get(0)->pIndices[1] = 1;
        mesh.Get(0)->pIndices[2] = 2;
        mesh.Get(0)->pVertices[1].position = {1, 0, 0};
        SaveMeshFile(mesh, Path("m.mgy"));
        BoneDataSet bones;
        bones.Create(2, scratch);
        SaveBoneDataSet(bones, Path("m.bgy"));
        MotionTree tree;
        // The tree is assembled from stack storage and only written: node 0 lists the single child
        // 1.
        MotionTreeNode nodes[2];
        std::int32_t child = 1;
        nodes[0] = {&child, 1};
        tree.pNodes = nodes;
        tree.nItemNum = 2;
        tree.nTopItem = 0;
        SaveMotionTree(tree, Path("m.tgy"));
        MaterialSet materials;
        materials.Create(1, scratch);
        SaveMaterialSet(materials, Path("m.matgy"));
        AttachSet attach;
        attach.Create(3, scratch);
        SaveAttachFile(attach, Path("m.avbgy"));
        KeyFile keys;
        CreateKeyFile(keys, 2, 10, scratch);
        keys.pTracks[0].Create(1, scratch);
        keys.pTracks[1].Create(1, scratch);
        SaveKeyFile(keys, Path("m.kgy"));
    }
    void TearDown() override { StopTaskSystem(); }
    // Each call appends the full path to paths and returns its C string for immediate use.
    const char* Path(const char* name) {
        paths.push_back(folder.File(name));
        return paths.back().c_str();
    }
    TempFolder folder;
    std::vector<std::string> paths;
    MCB scratch;
};

// PoolUse takes a snapshot of P1's memory use. After all six kinds load and are released, use must
// match the snapshot and the handles must be invalid. Contains shows loaded data lives in P1's own
// block.
TEST_F(XgyResourceTest, TheHerosSixKindsLoadInP1AndReleaseEverythingTheyTook) {
    const PoolUse<P1> before;
    const auto hMesh = MeshFileServiceP1::Create();
    const auto hTree = MotionTreeServiceP1::Create();
    const auto hBones = BoneDataSetServiceP1::Create();
    const auto hAttach = AttachSetServiceP1::Create();
    const auto hMaterial = MaterialSetServiceP1::Create();
    const auto hKeys = KeyFileServiceP1::Create();
    EXPECT_EQ(MotionTreeServiceP1::GetData(hTree)->GetTopItem(), 0);  // a new record is all zero
    EXPECT_EQ(MeshFileServiceP1::GetData(hMesh)->GetNum(), 0);

    EXPECT_EQ(MeshFileServiceP1::Load(hMesh, Path("m.mgy")), 1);
    EXPECT_EQ(BoneDataSetServiceP1::Load(hBones, Path("m.bgy")), 1);
    EXPECT_EQ(MotionTreeServiceP1::Load(hTree, Path("m.tgy")), 1);
    EXPECT_EQ(MaterialSetServiceP1::Load(hMaterial, Path("m.matgy")), 1);
    EXPECT_EQ(AttachSetServiceP1::Load(hAttach, Path("m.avbgy")), 1);
    EXPECT_EQ(KeyFileServiceP1::Load(hKeys, Path("m.kgy")), 1);
    EXPECT_EQ(MeshFileServiceP1::GetData(hMesh)->Get(0)->pVertices[1].position.x, 1.0f);
    EXPECT_EQ(MotionTreeServiceP1::GetData(hTree)->GetChildIndex(0, 0), 1);
    EXPECT_EQ(BoneDataSetServiceP1::GetData(hBones)->GetNum(), 2);
    EXPECT_EQ(AttachSetServiceP1::GetData(hAttach)->GetNum(), 3);
    EXPECT_EQ(KeyFileServiceP1::GetData(hKeys)->GetLength(), 10);
    EXPECT_TRUE(P1::GetMcb()->Contains(MeshFileServiceP1::GetData(hMesh)->Get(0)->pVertices));
    // The untyped get of any pool answers the same record.
    EXPECT_EQ(MsgGetResourceData.Send(hKeys, Handle()), static_cast<void*>(KeyFileServiceP1::GetData(hKeys)));

    MeshFileServiceP1::Release(hMesh);
    MotionTreeServiceP1::Release(hTree);
    BoneDataSetServiceP1::Release(hBones);
    MaterialSetServiceP1::Release(hMaterial);
    AttachSetServiceP1::Release(hAttach);
    KeyFileServiceP1::Release(hKeys);
    EXPECT_TRUE(before == PoolUse<P1>());
    EXPECT_FALSE(KeyFileServiceP1::IsValid(hKeys));
}

// Two loads of one file hold separate data, so writing through a leaves b unchanged. Releasing a
// makes every copy of its handle stale, and releasing a stale or default handle leaves b intact.
TEST_F(XgyResourceTest, TwoLoadsOfOneFileAreIndependentAndStaleHandlesAreLeftAlone) {
    const auto a = MeshFileServiceP2::Create();
    const auto b = MeshFileServiceP2::Create();
    MeshFileServiceP2::Load(a, Path("m.mgy"));
    MeshFileServiceP2::Load(b, Path("m.mgy"));
    MeshFileServiceP2::GetData(a)->Get(0)->pVertices[1].position.x = 9.0f;
    EXPECT_EQ(MeshFileServiceP2::GetData(b)->Get(0)->pVertices[1].position.x, 1.0f);
    const auto copyOfA = a;
    MeshFileServiceP2::Release(a);
    EXPECT_FALSE(MeshFileServiceP2::IsValid(copyOfA));
    MeshFileServiceP2::Release(copyOfA);  // already gone: nothing happens
    MeshFileServiceP2::Release(MeshFileServiceP2::ResourceHandle());
    EXPECT_EQ(MeshFileServiceP2::GetData(b)->Get(0)->nVerticesNum, 3);

    const auto keys = KeyFileServiceP2::Create();
    KeyFileServiceP2::Load(keys, Path("m.kgy"));
    P2::Initialize();  // a stage change discards P2 and everything in it
    EXPECT_FALSE(KeyFileServiceP2::IsValid(keys));
    KeyFileServiceP2::Release(keys);
    EXPECT_FALSE(MeshFileServiceP2::IsValid(b));
}

// The services use the same readers. A missing file stops on the bone reader's own check. A 4-byte
// key file (one track, no length) returns 0, leaves the set empty and names the file.
TEST_F(XgyResourceTest, MissingAndBadFilesGoThroughTheReaders) {
    const auto hBones = BoneDataSetServiceP2::Create();
    ClearFileError();
    EXPECT_STOP(BoneDataSetServiceP2::Load(hBones, Path("missing.bgy")), "fp && \"Load BoneDataSet erro\"");
    EXPECT_NE(FileErrorText().find("missing.bgy"), std::string::npos);
    const auto hKeys = KeyFileServiceP2::Create();
    WriteAll(folder.File("short.kgy"), {1, 0, 0, 0});
    EXPECT_EQ(KeyFileServiceP2::Load(hKeys, Path("short.kgy")), 0);
    EXPECT_EQ(KeyFileServiceP2::GetData(hKeys)->GetNum(), 0);
    EXPECT_NE(FileErrorText().find("short.kgy"), std::string::npos);
}

// Copy into PG is deep and uses PG's memory, so editing the copy leaves the P2 original. Allocate
// makes empty items that CreateMeshItem can fill from PG's block. After release, PG's use is back
// to the snapshot.
TEST_F(XgyResourceTest, PrivateMeshFilesOfPGAreAllocatedOrDeepCopies) {
    const PoolUse<PG> before;
    const auto shared = MeshFileServiceP2::Create();
    MeshFileServiceP2::Load(shared, Path("m.mgy"));

    const auto copy = MeshFileServicePG::Create();
    EXPECT_EQ(MeshFileServicePG::Copy(copy, *MeshFileServiceP2::GetData(shared)), 1);
    MeshItem& item = *MeshFileServicePG::GetData(copy)->Get(0);
    EXPECT_TRUE(PG::GetMcb()->Contains(item.pVertices));
    item.pVertices[1].position.x = 4.0f;
    EXPECT_EQ(MeshFileServiceP2::GetData(shared)->Get(0)->pVertices[1].position.x, 1.0f);

    const auto sheet = MeshFileServicePG::Create();
    EXPECT_EQ(MeshFileServicePG::Allocate(sheet, 1), 1);
    MeshItem& empty = *MeshFileServicePG::GetData(sheet)->Get(0);
    EXPECT_EQ(empty.nVerticesNum, 0);
    EXPECT_EQ(CreateMeshItem(empty, 625, 1152, *PG::GetMcb()), 1);
    EXPECT_EQ(MeshFileServicePG::Allocate(sheet, 2), 2);  // the old item goes back first

    MeshFile nothing;
    // An empty source stops on the same check as CopyMeshFile.
    EXPECT_STOP(MeshFileServicePG::Copy(copy, nothing), "cSrc.GetNum()");

    MeshFileServicePG::Release(sheet);
    MeshFileServicePG::Release(copy);
    EXPECT_TRUE(before == PoolUse<PG>());
    MeshFileServiceP2::Release(shared);
}

}  // namespace
