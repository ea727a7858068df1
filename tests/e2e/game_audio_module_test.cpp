// The game's mixer lives in a module next to the program, loaded while the window opens: the
// program itself names none of the mixer's libraries, and a missing or broken module leaves a game
// that runs silently, saying why once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "game_process.h"
#include "system/file/test_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// What the dynamic loader loads for the program before its `main` (as `ldd` lists it).
std::string LibrariesLoadedAtStart(const char* program) {
    const std::string command = std::string("LD_TRACE_LOADED_OBJECTS=1 '") + program + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char chunk[4096];
    for (std::size_t n; pipe != nullptr && (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    if (pipe != nullptr) pclose(pipe);
    return text;
}

TEST(GameAudioModule, TheProgramLoadsNoneOfTheMixersLibrariesBeforeMain) {
    const std::string loaded = LibrariesLoadedAtStart(VM_GAME_EXE);
    ASSERT_NE(std::string::npos, loaded.find("libSDL2-2.0")) << loaded;  // the trace itself worked
    for (const char* library : {"libSDL2_mixer", "libfluidsynth", "libglib-2.0", "libjack"}) {
        EXPECT_EQ(std::string::npos, loaded.find(library)) << library << " in\n" << loaded;
    }
}

enum class ModuleNextToGame { AsBuilt, Missing, NotAModule };

struct ModuleCase {
    const char* name;
    ModuleNextToGame module;
    int sayings;  // times the game says it runs without sound
};

void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.name; }

class GameAudioModuleCopy : public ::testing::TestWithParam<ModuleCase> {};

// A copy of the program in a folder of its own, with the module as built, none, or a file of
// another kind under its name: the game reaches its first frame and ends cleanly each time, and
// says it runs without sound exactly when the module cannot be loaded.
TEST_P(GameAudioModuleCopy, TheGameStartsAndSaysOnceWhenItHasNoSound) {
    const ModuleCase& c = GetParam();
    TestFolder folder;
    const fs::path bin = fs::path(folder.path()) / "bin";
    const fs::path world = fs::path(folder.path()) / "world";
    fs::create_directories(bin);
    CopySampleWorld(world.string());
    const fs::path program = bin / "velmora3d";
    fs::copy_file(VM_GAME_EXE, program);
    const fs::path module = bin / "velmora3d_audio.so";
    if (c.module == ModuleNextToGame::AsBuilt) {
        fs::copy_file(fs::path(VM_GAME_EXE).parent_path() / "velmora3d_audio.so", module);
    } else if (c.module == ModuleNextToGame::NotAModule) {
        std::ofstream(module) << "not a shared object\n";
    }

    const fs::path said = fs::path(folder.path()) / "stderr.txt";
    setenv("VM_STOP_AFTER_FIRST_FRAME", "1", 1);
    const pid_t pid = StartGameProcess(world.c_str(), said.c_str(), nullptr, program.c_str());
    unsetenv("VM_STOP_AFTER_FIRST_FRAME");
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid, status, 60s)) << "the game did not end after its first frame";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));

    const std::string text = ReadText(said);
    EXPECT_EQ(c.sayings, CountOf(text, "without sound")) << text;
    if (c.sayings > 0) {
        EXPECT_NE(std::string::npos, text.find(module.string())) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, GameAudioModuleCopy,
                         ::testing::Values(ModuleCase{"AsBuilt", ModuleNextToGame::AsBuilt, 0},
                                           ModuleCase{"Missing", ModuleNextToGame::Missing, 1},
                                           ModuleCase{"NotAModule", ModuleNextToGame::NotAModule, 1}),
                         [](const ::testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.name); });

}  // namespace
