// The effect file's search for players: the current folder first, then "content/" in the
// program's folder and in each folder above it; when none holds it, every place is named.
#include "quillmesh_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/file/test_folder.h"

namespace {

// The search list is the current folder's file first, then content/ in the program's folder and in
// each folder above it up to the root. An empty program path yields only the current folder.
TEST(EffectSearch, LooksInTheCurrentFolderThenContentUpwardsFromTheProgram) {
    TestFolder world;
    InFolder in(world.path());
    // world is an empty temporary folder made current, so the expected list does not depend on
    // where the tests are run from.
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ((std::vector<std::string>{here + "/Quillmesh3.fx", "/opt/game/bin/content/Quillmesh3.fx",
                                        "/opt/game/content/Quillmesh3.fx", "/opt/content/Quillmesh3.fx",
                                        "/content/Quillmesh3.fx"}),
              EffectSearchPaths("/opt/game/bin"));
    EXPECT_EQ(std::vector<std::string>{here + "/Quillmesh3.fx"}, EffectSearchPaths(""));
}

// Each file added nearer to the front of the search list takes over: first two folders above the
// program, then beside it, then the current folder.
TEST(EffectSearch, TakesTheFirstPlaceThatHoldsTheFile) {
    TestFolder tree;
    const std::string program = tree / "build/bin";
    tree.Write("build/bin/velmora3d", "");
    tree.Write("content/Quillmesh3.fx", "above");
    TestFolder world;
    InFolder in(world.path());
    EXPECT_EQ(tree / "content/Quillmesh3.fx", FindEffectFile(program)) << "two folders above the program";
    tree.Write("build/bin/content/Quillmesh3.fx", "beside");
    EXPECT_EQ(tree / "build/bin/content/Quillmesh3.fx", FindEffectFile(program)) << "the nearest first";
    world.Write("Quillmesh3.fx", "here");
    EXPECT_EQ(std::filesystem::current_path().string() + "/Quillmesh3.fx", FindEffectFile(program))
        << "the current folder first";
}

// When nothing is found the result is an empty string. Stderr then names the file and lists each
// searched place on its own line, indented four spaces.
TEST(EffectSearch, NotFoundNamesTheFileAndEveryPlaceLookedIn) {
    TestFolder tree;
    const std::string program = tree / "build/bin";
    TestFolder world;
    InFolder in(world.path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ("", FindEffectFile(program));
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, output.find("file \"Quillmesh3.fx\": not found; looked in\n")) << output;
    for (const std::string& place : EffectSearchPaths(program))
        EXPECT_NE(std::string::npos, output.find("    " + place + "\n")) << place << "\n" << output;
}

}  // namespace
