/*
 * Keeps the installed platform in one file-scope pointer. InstallPlatform sets or clears it, and
 * GetPlatform verifies that it is set before returning the reference.
 */
#include "platform/platform.h"

#include "common/report.h"

namespace {
Platform* s_pPlatform = nullptr;
}

Platform::Platform(WindowBackend& window, GraphicsDevice& graphics, AudioDevice& audio, InputDevice& input)
    : graphics_(graphics), audio_(audio), input_(input), application_(window, graphics) {}

void InstallPlatform(Platform* platform) { s_pPlatform = platform; }

bool IsPlatformInstalled() { return s_pPlatform != nullptr; }

Platform& GetPlatform() {
    VM_VERIFY(s_pPlatform);
    return *s_pPlatform;
}
