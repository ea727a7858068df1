// The null backend: every device of the platform layer without a window, a sound card or a
// keyboard. It records each call in `log` in order; tests push window events and set keys.
//
//     NullBackend backend;
//     InstallPlatform(&backend.platform);
//     ...
//     InstallPlatform(nullptr);
#pragma once

#include "platform/null/null_devices.h"
#include "platform/null/null_graphics.h"
#include "platform/null/null_log.h"
#include "platform/null/null_window.h"
#include "platform/platform.h"

struct NullBackend {
    NullLog log;
    NullWindow window{log};
    NullGraphics graphics{log, window};
    NullAudio audio{log};
    NullInput input{log};
    Platform platform{window, graphics, audio, input};
};
