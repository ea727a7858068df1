// The generator's map of the sample world: the boss scene's panel shows the Giant where its stage
// script places it (and follows the script when it moves), the meadow's pool is drawn as water,
// and a world without its stage script gives no map but a message naming the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "system/file/test_folder.h"
#include "system/resource/bmp_reader.h"

namespace {

constexpr std::uint32_t MONSTER = 0xff3030;
constexpr std::uint32_t HERO = 0x30ff30;

// Each test draws the map of its own copy of the build's sample world (ground and scripts).
class WorldMap : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::copy(VM_WORLD_DIR, world.path(), std::filesystem::copy_options::recursive); }
    // Runs "vm_worldgen --map" on the copy; its exit status, its messages in `errors`.
    int DrawMap() {
        const auto generator = std::filesystem::path(VM_WORLD_DIR).parent_path() / "vm_worldgen";
        const std::string command = "\"" + generator.string() + "\" --map \"" + world.path() + "\" \"" +
                                    (scratch / "map.bmp") + "\" 2>\"" + (scratch / "errors.txt") + "\"";
        const int status = std::system(command.c_str());
        errors = TestFolder::Read(scratch / "errors.txt");
        return status;
    }
    // The colour of the map at the stage's point (x, z) in panel 0 (the meadow), 1 (the field
    // scene) or 2 (the boss scene): panels of 250 units at 2 pixels each, 12 apart, below a title
    // of 28, north up.
    std::uint32_t At(int panel, float x, float z) const {
        const int px = 12 + panel * 512 + static_cast<int>(x * 2);
        const int py = 28 + static_cast<int>((250 - z) * 2);
        return map.pixels.at(static_cast<std::size_t>(py) * map.width + px) & 0xffffff;
    }
    void Load() { ASSERT_TRUE(LoadBmpFile((scratch / "map.bmp").c_str(), map)); }
    void SetScriptLine(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = TestFolder::Read(world / file);
        const std::size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        text.replace(at, from.size(), to);
        std::ofstream(world / file, std::ios::binary) << text;
    }

    TestFolder world;
    TestFolder scratch;
    BmpImage map;
    std::string errors;
};

TEST_F(WorldMap, MarksTheGiantAndTheWalkInWhereTheBossScriptPlacesThem) {
    ASSERT_EQ(0, DrawMap()) << errors;
    Load();
    EXPECT_EQ(MONSTER, At(2, 100, 54));
    EXPECT_EQ(HERO, At(2, 100, 40));
    // Not in the meadow's panel: it has no Giant there.
    EXPECT_NE(MONSTER, At(0, 100, 54));
}

TEST_F(WorldMap, FollowsTheScriptWhenTheGiantMoves) {
    SetScriptLine("script/stage0/stage0b.txt", "@GIANT VIEW GIANT 100 0 54", "@GIANT VIEW GIANT 60 0 200");
    ASSERT_EQ(0, DrawMap()) << errors;
    Load();
    EXPECT_EQ(MONSTER, At(2, 60, 200));
    EXPECT_NE(MONSTER, At(2, 100, 54));
}

TEST_F(WorldMap, DrawsThePoolAsWaterAndTheGrassAsGrass) {
    ASSERT_EQ(0, DrawMap()) << errors;
    Load();
    const std::uint32_t pool = At(0, 205, 195);
    EXPECT_GT(pool & 0xff, (pool >> 8) & 0xff) << std::hex << pool;
    const std::uint32_t grass = At(0, 160, 235);
    EXPECT_GT((grass >> 8) & 0xff, grass & 0xff) << std::hex << grass;
}

TEST_F(WorldMap, AWorldWithoutItsStageScriptGivesNoMapAndNamesTheFile) {
    std::filesystem::remove(world / "script/stage0/stage0f.txt");
    EXPECT_NE(0, DrawMap());
    EXPECT_NE(std::string::npos, errors.find("stage0f.txt")) << errors;
    EXPECT_FALSE(std::filesystem::exists(scratch / "map.bmp"));
}

}  // namespace
