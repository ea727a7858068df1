// End-to-end runs of the real game: it is started headless in a copy of the generated world, runs a
// moment and must end cleanly (exit code 0) when a close request, sent twice, arrives as a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "system/file/test_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = GameClock;

class GameProcess : public ::testing::TestWithParam<int> {};

TEST_P(GameProcess, RunsUntilACloseRequestArrivesThenExitsCleanly) {
    const int signal = GetParam();
    TestFolder world;
    CopySampleWorld(world.path());
    const pid_t pid = StartGameProcess(world.path().c_str(), nullptr);
    ASSERT_GT(pid, 0);
    int status = 0;

    // Up and running: its handlers are in place and it is still alive a moment later.
    const auto limit = Clock::now() + 60s;
    while (!CatchesSignal(pid, signal) && Clock::now() < limit) {
        ASSERT_EQ(0, waitpid(pid, &status, WNOHANG)) << "the game ended before it was asked to";
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(0, waitpid(pid, &status, WNOHANG)) << "the game ended before it was asked to";

    // The first close request only freezes the game and asks whether to quit; a second one while
    // the question is up quits at once.
    ASSERT_EQ(0, kill(pid, signal));
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(0, waitpid(pid, &status, WNOHANG)) << "the first close request ended the game without asking";
    ASSERT_TRUE(CloseUntilExit(pid, signal, status, 30s)) << "the game did not end on the second close request";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

INSTANTIATE_TEST_SUITE_P(Signals, GameProcess, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The colour of pixel (x, y), counted from the top left, of a 24-bit bottom-up bitmap.
std::uint32_t PixelAt(const std::vector<std::uint8_t>& bytes, int x, int y) {
    const std::uint32_t width = U32(bytes, 18);
    const std::uint32_t height = U32(bytes, 22);
    const std::size_t row = (width * 3 + 3) / 4 * 4;
    const std::size_t at = U32(bytes, 10) + (height - 1 - static_cast<std::uint32_t>(y)) * row + x * 3;
    return bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at];
}

TEST(GeneratedWorld, HoldsTheCommonBitmapWithTheLogoAtTheTopLeft) {
    const std::filesystem::path path = std::filesystem::path(VM_WORLD_DIR) / "common" / "common.bmp";
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ('B', bytes[0]);
    EXPECT_EQ('M', bytes[1]);
    EXPECT_EQ(bytes.size(), U32(bytes, 2));
    EXPECT_EQ(256u, U32(bytes, 18));
    EXPECT_EQ(256u, U32(bytes, 22));
    EXPECT_EQ(24u, bytes[28] | bytes[29] << 8);
    EXPECT_EQ(0u, U32(bytes, 30));
    ASSERT_EQ(54u + 256u * 256u * 3u, bytes.size());
    // The logo's frame and dark band sit in the top-left corner; the pattern is elsewhere.
    const std::uint32_t frame = PixelAt(bytes, 0, 0);
    EXPECT_EQ(frame, PixelAt(bytes, 159, 31));
    EXPECT_NE(frame, PixelAt(bytes, 3, 3));
    EXPECT_NE(frame, PixelAt(bytes, 0, 255));
    EXPECT_NE(PixelAt(bytes, 3, 3), PixelAt(bytes, 3, 255));
}

}  // namespace
