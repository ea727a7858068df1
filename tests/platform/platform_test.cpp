// The backend selector.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include "platform/null/null_backend.h"
#include "support/stop_matchers.h"

TEST(Platform, GetPlatformStopsWhileNoneIsInstalled) {
    // Clears any platform an earlier test installed, so GetPlatform has nothing to return and must
    // stop.
    InstallPlatform(nullptr);
    EXPECT_FALSE(IsPlatformInstalled());
    EXPECT_STOP(GetPlatform(), "s_pPlatform");
}

TEST(Platform, InstalledBackendServesEveryDevice) {
    NullBackend backend;
    InstallPlatform(&backend.platform);
    EXPECT_TRUE(IsPlatformInstalled());
    // Comparing addresses shows the platform serves the backend's own device objects.
    EXPECT_EQ(&backend.graphics, &GetPlatform().GetGraphics());
    EXPECT_EQ(&backend.audio, &GetPlatform().GetAudio());
    EXPECT_EQ(&backend.input, &GetPlatform().GetInput());
    EXPECT_EQ(&backend.platform.GetApplication(), &GetPlatform().GetApplication());
    // Uninstalled before backend leaves scope, so the installed pointer never outlives its object.
    InstallPlatform(nullptr);
    EXPECT_FALSE(IsPlatformInstalled());
}
