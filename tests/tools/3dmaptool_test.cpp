// The 3dmaptool program, run as a user runs it on files written here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fieldsystem/trianglecellset.h"
#include "system/file/test_folder.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"

namespace {

// The tool sits beside the world folder in the build tree.
std::string ToolPath() { return (std::filesystem::path(VM_WORLD_DIR).parent_path() / "3dmaptool").string(); }

// Arguments are quoted by the callers. stdout is discarded and stderr goes to the errors file. The
// exit code is returned, or -1 when the tool did not exit normally.
int RunTool(const std::string& arguments, const std::string& errors) {
    const int status = std::system((ToolPath() + " " + arguments + " >/dev/null 2>'" + errors + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MapTool : public ::testing::Test {
protected:
    // The test is skipped when the tool has not been built. Otherwise the MCB is set up over the
    // static 1 MiB buffer, which is aligned to 32 bytes.
    void SetUp() override {
        if (!std::filesystem::exists(ToolPath())) GTEST_SKIP() << "3dmaptool is not built";
        mcb.Init(memory, memory + sizeof(memory), 5, 5, 5, 5);
    }
    alignas(32) static inline std::byte memory[1 << 20];
    MCB mcb;
    TestFolder folder;
};

TEST_F(MapTool, ConvertsAMeshAndItsMaterialsIntoATriangleCellSet) {
    MeshFile mesh;
    mesh.Create(1, mcb);
    MeshItem& item = *mesh.Get(0);
    CreateMeshItem(item, 4, 2, mcb);
    // Four corners and indices 0,1,2 and 2,1,3 make two triangles covering a 10 by 10 square on y
    // 0.
    const Vector3 corners[4] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {10, 0, 10}};
    for (int v = 0; v < 4; ++v) item.pVertices[v].position = corners[v];
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) item.pIndices[i] = indices[i];
    MaterialSet materials;
    materials.Create(1, mcb);
    // One material covers both faces, with the surface name "flrW".
    materials.Get(0)->nFaceCount = 2;
    std::snprintf(materials.Get(0)->surfaceName, SURFACENAME_SIZE, "%s", "flrW");
    const std::string meshPath = folder / "pond.mgy", materialPath = folder / "pond.matgy", out = folder / "pond.tcs";
    SaveMeshFile(mesh, meshPath.c_str());
    SaveMaterialSet(materials, materialPath.c_str());

    // The tool exits 0, and the written set loads back with two triangles, each carrying
    // FIELDATR_FLOOR and FIELDATR_W.
    ASSERT_EQ(0, RunTool("'" + meshPath + "' '" + materialPath + "' '" + out + "'", folder / "errors.txt"));
    TriangleCellSet set;
    ASSERT_EQ(1, LoadTriangleCellSet(set, out.c_str(), mcb));
    ASSERT_EQ(2, set.GetNum());
    for (int t = 0; t < 2; ++t) {
        EXPECT_TRUE(set.Get(t)->attributes.Test(FIELDATR_FLOOR));
        EXPECT_TRUE(set.Get(t)->attributes.Test(FIELDATR_W));
    }
}

TEST_F(MapTool, BadInputEndsWithAMessageNamingTheFile) {
    // A single argument makes the tool exit with 2.
    EXPECT_EQ(2, RunTool("only-one-argument", folder / "usage.txt"));
    const std::string bad = folder.Write("bad.mgy", std::string("\x02\x00\x00\x00", 4));
    const std::string materials = folder.Write("m.matgy", std::string("\x01\x00\x00\x00", 4) + std::string(248, '\0'));
    // A mesh file the tool rejects gives exit 1. The errors file names bad.mgy, and no output file
    // is left behind.
    EXPECT_EQ(1, RunTool("'" + bad + "' '" + materials + "' '" + (folder / "out.tcs") + "'", folder / "errors.txt"));
    EXPECT_NE(std::string::npos, TestFolder::Read(folder / "errors.txt").find("bad.mgy"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.tcs"));
}

}  // namespace
