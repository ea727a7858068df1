// The game's backend on SDL: what the program starts on, and what the end-to-end tests start the
// real game on.
#pragma once

#include "platform/sdl/sdl_backend.h"
#include "quillmesh_app.h"

class SdlGameBackend : public GameBackend {
public:
    bool Initialize() override { return sdl.Initialize(); }
    Platform& GetGamePlatform() override { return sdl.platform(); }

    SdlBackend sdl;
};
