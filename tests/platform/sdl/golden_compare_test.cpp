// The golden-picture comparison itself: a picture that differs, or has no reference yet, is
// written for checking into the build folder, and the sources are left as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_test_support.h"

namespace {

TEST(GoldenCompare, AFailedComparisonLeavesThePictureInTheBuildFolderAndNotInTheSources) {
    const std::vector<std::uint32_t> pixels(4 * 4, 0xff204080u);
    const std::string name = "golden_compare_has_no_reference";
    const std::filesystem::path actual = ActualPicturePath(name);
    std::filesystem::remove(actual);
    EXPECT_FALSE(MatchesGolden(name, 4, 4, pixels, 0));
    EXPECT_FALSE(std::filesystem::exists(GoldenPath(name + ".actual.bmp")));
    EXPECT_EQ(std::filesystem::path(VM_TEST_OUTPUT_DIR), actual.parent_path().parent_path());
    // The picture written is the one drawn, so that it can serve as the new reference.
    BmpImage written;
    ASSERT_TRUE(LoadBmpFile(actual.string().c_str(), written)) << actual;
    EXPECT_EQ(4, written.width);
    EXPECT_EQ(0x204080u, written.pixels.at(5) & 0xffffffu);
    std::filesystem::remove(actual);
}

}  // namespace
