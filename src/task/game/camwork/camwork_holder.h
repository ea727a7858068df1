// The works of the player-steered views (control, telescope, look), the look-at and script views
// and the lock-on view (modes 5 to 8, 13 and 14) until they are built: one work that keeps the
// current view (`Begin` and `End` do nothing, `Query` answers 2, back to the follow camera).
#pragma once

#include "task/game/sub_camera.h"

class HolderCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override {}
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override {}
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override { return CAMERA_MODE_MOVE1; }
};

HolderCameraWork& GetHolderCameraWork();

// The works' own state reset when a camera is made (their active flags 0).
void ResetHolderCameraWorks();
