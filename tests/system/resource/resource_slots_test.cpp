// The slot tables' start-up and shutdown: the common model and picture loaded by their names
// from the game's folder, the common picture in slot 20, and everything given back at shutdown.
#include "system/resource/resource_slots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "d3dservice_fixture.h"
#include "platform/file.h"
#include "system/resource/bmp_writer.h"
#include "system/resource/model_slots.h"
#include "system/resource/resource.h"
#include "typesafeprocess/p_system/task_system_fixture.h"
#include "xgy/xgy_test_support.h"

namespace {

class ResourceSlotsTest : public NullDeviceTest {
protected:
    // The common model and picture are written under common/ in a temporary folder, and that
    // folder is made current, so InitResourceSlots finds them by their relative names. TearDown
    // undoes these steps in reverse order.
    void SetUp() override {
        NullDeviceTest::SetUp();
        StartTaskSystem();
        std::filesystem::create_directories(folder.Path() + "/common");
        MCB scratch;
        scratch.Init(g_xgyTestMemory, g_xgyTestMemory + kTestMcbSize, 3, 3, 3, 3);
        MeshFile mesh;
        mesh.Create(2, scratch);
        SaveMeshFile(mesh, folder.File("common/common.mgy").c_str());
        mesh.Release(scratch);
        const std::uint32_t pixels[2] = {0xff00ff00, 0xff123456};
        ASSERT_TRUE(WriteBmp24(folder.File("common/common.bmp"), 2, 1, pixels));
        previous = HostCurrentFolder();
        ASSERT_TRUE(HostSetCurrentFolder(folder.Path().c_str()));
    }
    void TearDown() override {
        HostSetCurrentFolder(previous.c_str());
        StopTaskSystem();
        NullDeviceTest::TearDown();
    }

    TempFolder folder;
    std::string previous;
};

TEST_F(ResourceSlotsTest, StartUpLoadsTheCommonModelAndPictureAndShutdownGivesAllBack) {
    const int freeTasks = P0::GetTaskFreeCount();
    // The returned 20 is the slot the common picture lands in; the 2-pixel width read from that
    // slot matches the 2 × 1 picture written in SetUp.
    EXPECT_EQ(20, InitResourceSlots());
    EXPECT_EQ(2, MeshFileServiceP0::GetData(GetCommonMeshFile())->GetNum());
    EXPECT_EQ(2, device().GetTextureSize(cResTexture.GetResource(20)).width);
    EXPECT_EQ(std::string(COMMON_TEXTURE_NAME), cResTexture.GetSlot(20).szFileName);
    // Slot 20 is already taken by the common picture, so the first slot handed out is 21.
    EXPECT_EQ(21, cResTexture.AllocTextureSlot());
    // Start-up takes one task per mesh slot, one per material slot, and one more for the common
    // mesh file.
    EXPECT_EQ(freeTasks - RESMESHFILE_MAX - RESMATERIALSET_MAX - 1, P0::GetTaskFreeCount());

    ReleaseResourceSlots();
    EXPECT_EQ(0, device().TextureCount());
    // Release frees every texture and every slot task; the common mesh file keeps its one task.
    EXPECT_EQ(freeTasks - 1, P0::GetTaskFreeCount());  // the common mesh file stays for the run
}

}  // namespace
