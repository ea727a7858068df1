// The backend under the offscreen driver: the software rasteriser draws on the game's own thread
// (no rasteriser threads) unless the environment already names a number.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "env_scope.h"
#include "platform/sdl/sdl_backend.h"

namespace {

std::string RasteriserThreadsAfterStart() {
    SdlBackend backend;
    EXPECT_TRUE(backend.Initialize());
    const char* value = std::getenv("LP_NUM_THREADS");
    return value != nullptr ? value : "";
}

TEST(SdlBackendOffscreen, NoRasteriserThreadsUnlessTheEnvironmentNamesANumber) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "offscreen") GTEST_SKIP() << "runs under the offscreen driver";
    {
        EnvScope scope("LP_NUM_THREADS", "");
        unsetenv("LP_NUM_THREADS");
        EXPECT_EQ("0", RasteriserThreadsAfterStart());
    }
    EnvScope scope("LP_NUM_THREADS", "3");
    EXPECT_EQ("3", RasteriserThreadsAfterStart());
}

}  // namespace
