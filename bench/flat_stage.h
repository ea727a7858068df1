// Benchmark support: a game run over flat ground for game objects, with a registry of the
// benchmark's own (the one in place comes back with End) and the camera at (125, 3, 115) looking
// at (125, 1, 125).
#pragma once

#include "flat_ground.h"
#include "render_camera.h"
#include "task/game/game_run.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/servicelink.h"

class FlatStage {
public:
    // The run's spaces reset and the ground of height-field slot 0 flat; the run.
    GameRun& Begin() {
        saved_ = GetGameObjectRegistryLink();
        SetGameObjectRegistryLink(&registry_);
        registry_.Reset();
        gRenderCamera.SetViewParams({125, 3, 115}, {125, 1, 125});
        GameRun& run = GetGameRun();
        run.GetSpaceSystem().ResetSpaceSystem();
        run.ResetField();
        FlatGround(*GetHeightField(0), *PG::GetMcb());
        return run;
    }
    void End() {
        GetGameRun().GetSpaceSystem().ResetSpaceSystem();
        SetGameObjectRegistryLink(saved_);
    }
    ServiceLink& Registry() { return registry_; }

private:
    ServiceLink registry_;
    ServiceLink* saved_ = nullptr;
};
