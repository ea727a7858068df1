// The mesh-file and material-set slots: resources of P0 made at start-up, loads that replace
// their contents, the stops of slot and item numbers, the lighting of a slot's items and the
// release at shutdown.
#include "system/resource/model_slots.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/task_system_fixture.h"
#include "xgy/xgy_test_support.h"

namespace {

class ModelSlotsTest : public ::testing::Test {
protected:
    // The task system has to be running before InitMeshFileSlots and InitMaterialSetSlots, because
    // each slot is made as a resource of P0; TearDown stops it again after every test.
    void SetUp() override {
        StartTaskSystem();
        // Scratch memory on the shared test memory, used only to build the mesh and material files
        // on disk; each one is released again as soon as it is saved.
        scratch.Init(g_xgyTestMemory, g_xgyTestMemory + kTestMcbSize, 3, 3, 3, 3);
        WriteMesh("two.mgy", 2);
        WriteMesh("three.mgy", 3);
        WriteMaterials("one.matgy", 1);
        WriteMaterials("four.matgy", 4);
        // The slots are made only after the four files exist, so every test starts with fresh,
        // empty slots and can load any of the files by name.
        InitMeshFileSlots();
        InitMaterialSetSlots();
    }
    void TearDown() override { StopTaskSystem(); }
    // A mesh file of `items` items, item i with i + 1 triangles over three vertices facing up.
    void WriteMesh(const char* name, int items) {
        MeshFile mesh;
        mesh.Create(items, scratch);
        for (int i = 0; i < items; ++i) {
            MeshItem& item = *mesh.Get(i);
            CreateMeshItem(item, 3, i + 1, scratch);
            for (int v = 0; v < 3; ++v) item.pVertices[v].normal = {0, 1, 0};
        }
        SaveMeshFile(mesh, Path(name));
        mesh.Release(scratch);
    }
    void WriteMaterials(const char* name, int count) {
        MaterialSet set;
        set.Create(count, scratch);
        // Values 100, 101, … mark the position of each material; GetResMaterial(14, 3) reading 103
        // shows that the fourth entry of four.matgy was loaded.
        for (int i = 0; i < count; ++i) set.Get(i)->value = 100 + i;
        SaveMaterialSet(set, Path(name));
        set.Release(scratch);
    }
    const char* Path(const char* name) {
        paths.push_back(folder.File(name));
        return paths.back().c_str();
    }
    // Only the used figure is returned. The tests compare it before and after loads to show that
    // replaced contents leave nothing behind in P0.
    std::uint32_t P0Used() {
        std::uint32_t used = 0, free = 0;
        P0::GetMemoryUsage(&used, &free);
        return used;
    }

    TempFolder folder;
    std::vector<std::string> paths;
    MCB scratch;
};

TEST_F(ModelSlotsTest, EverySlotIsALiveEmptyResourceOfP0) {
    for (unsigned n = 0; n < RESMESHFILE_MAX; ++n) {
        EXPECT_TRUE(MeshFileServiceP0::IsValid(GetResMeshFile(n))) << n;
        EXPECT_EQ(0, MeshFileServiceP0::GetData(GetResMeshFile(n))->GetNum());
    }
    for (unsigned n = 0; n < RESMATERIALSET_MAX; ++n) EXPECT_TRUE(MaterialSetServiceP0::IsValid(GetResMaterialSet(n)));
    EXPECT_NE(GetResMeshFile(0), GetResMeshFile(1));
}

// Slot 20 and (unsigned)-1, which wraps to the largest unsigned value, both fail the same bound
// check. Item numbers are checked against the loaded file's item count, not against a fixed table.
TEST_F(ModelSlotsTest, SlotAndItemNumbersBeyondTheTablesStop) {
    EXPECT_STOP(GetResMeshFile(20), "no<RESMESHFILE_MAX");
    EXPECT_STOP(GetResMeshFile(static_cast<unsigned>(-1)), "no<RESMESHFILE_MAX");
    EXPECT_STOP(LoadMeshFileSlot(20, Path("two.mgy")), "no<RESMESHFILE_MAX");
    EXPECT_STOP(GetResMaterialSet(20), "no<RESMATERIALSET_MAX");
    EXPECT_STOP(GetResMaterial(20, 0), "no<RESMATERIALSET_MAX");
    ASSERT_EQ(1, LoadMeshFileSlot(11, Path("two.mgy")));
    // Item 1 of two.mgy was written with 1 + 1 = 2 triangles, so subtracting one gives 1.
    EXPECT_EQ(1, GetResMeshItem(11, 1)->nFacesNum - 1);
    EXPECT_STOP(GetResMeshItem(11, 2), "item < pMeshf->GetNum()");
    ASSERT_EQ(1, LoadMaterialSetSlot(14, Path("one.matgy")));
    EXPECT_EQ(100, GetResMaterial(14, 0)->value);
    EXPECT_STOP(GetResMaterial(14, 1), "item < pMatSet->GetNum()");
}

TEST_F(ModelSlotsTest, ASecondLoadReplacesTheItemsUnderTheSameHandle) {
    // The handle is taken before any load, so the checks below show that loads change what the
    // handle points at without replacing the handle.
    const ResMeshFileHandle held = GetResMeshFile(11);
    ASSERT_EQ(1, LoadMeshFileSlot(11, Path("two.mgy")));
    const std::uint32_t usedWithTwo = P0Used();
    ASSERT_EQ(1, LoadMeshFileSlot(11, Path("three.mgy")));
    EXPECT_EQ(3, MeshFileServiceP0::GetData(held)->GetNum());  // what a sprite holding the handle draws
    EXPECT_EQ(3, GetResMeshItem(11, 2)->nFacesNum);
    EXPECT_GT(P0Used(), usedWithTwo);
    ASSERT_EQ(1, LoadMeshFileSlot(11, Path("two.mgy")));
    // Going from three items back to two returns P0 usage to exactly the two-item figure.
    EXPECT_EQ(usedWithTwo, P0Used());  // nothing of the three items was left behind

    ASSERT_EQ(1, LoadMaterialSetSlot(14, Path("four.matgy")));
    const std::uint32_t usedWithFour = P0Used();
    ASSERT_EQ(1, LoadMaterialSetSlot(14, Path("one.matgy")));
    // Loading four, one, then four again gives the same usage as the first four, so a smaller set
    // does not leak the larger one's entries.
    ASSERT_EQ(1, LoadMaterialSetSlot(14, Path("four.matgy")));
    EXPECT_EQ(usedWithFour, P0Used());
    EXPECT_EQ(103, GetResMaterial(14, 3)->value);
}

TEST_F(ModelSlotsTest, LightingRewritesEveryItemsColoursOpaque) {
    ASSERT_EQ(1, LoadMeshFileSlot(12, Path("two.mgy")));
    const std::uint8_t base[3] = {10, 20, 30};
    const std::uint8_t lit[3] = {100, 50, 0};
    // Light straight down the normals: full intensity.
    LightMeshFileSlot(12, Vector3{0, 1, 0}, base, lit, 1, Matrix4::Identity());
    for (int item = 0; item < 2; ++item)
        for (int v = 0; v < 3; ++v) EXPECT_EQ(0xff6e461eu, GetResMeshItem(12, item)->pVertices[v].color);
    // From below: no light, the base colour alone.
    LightMeshFileSlot(12, Vector3{0, -1, 0}, base, lit, 1, Matrix4::Identity());
    // 0x0a, 0x14 and 0x1e are 10, 20 and 30, the base colour alone.
    EXPECT_EQ(0xff0a141eu, GetResMeshItem(12, 1)->pVertices[2].color);
}

TEST_F(ModelSlotsTest, TheCommonMeshFileIsOneMoreResource) {
    ASSERT_EQ(1, LoadCommonMeshFile(Path("three.mgy")));
    EXPECT_EQ(3, MeshFileServiceP0::GetData(GetCommonMeshFile())->GetNum());
    // The common mesh file's handle differs from every slot handle, so loading a slot never
    // overwrites it.
    for (unsigned n = 0; n < RESMESHFILE_MAX; ++n) EXPECT_NE(GetCommonMeshFile(), GetResMeshFile(n));
}

TEST_F(ModelSlotsTest, ReleasingTheSlotsGivesBackEverythingTheyTook) {
    // The count is taken after SetUp has made the slots, so releasing them must give back exactly
    // one task per mesh slot and one per material slot.
    const int freeTasks = P0::GetTaskFreeCount();
    ASSERT_EQ(1, LoadMeshFileSlot(0, Path("three.mgy")));
    ASSERT_EQ(1, LoadMaterialSetSlot(0, Path("four.matgy")));
    ReleaseMeshFileSlots();
    ReleaseMaterialSetSlots();
    EXPECT_EQ(freeTasks + RESMESHFILE_MAX + RESMATERIALSET_MAX, P0::GetTaskFreeCount());
    EXPECT_FALSE(MeshFileServiceP0::IsValid(GetResMeshFile(0)));
    // A second release finds only invalid handles and must neither stop nor free anything twice.
    ReleaseMeshFileSlots();  // stale handles are left alone
}

}  // namespace
