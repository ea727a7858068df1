// The lock-on camera work (mode 13): while the lock-on task holds a target, the camera frames the
// target and the locked task together in one of three styles (over the shoulder, close behind,
// almost first person). The view button cycles the style; every change of style or of locked task
// is blended over ten frames, towards an end that follows the moving tasks. The style is kept
// across lock-ons until a new camera is made.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/camwork/camera_work.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct CameraObject;
class GameRun;

constexpr int LOCKON_STYLE_NUM = 3;
constexpr float LOCKON_BLEND_STEP = 0.1f;  // ten frames
constexpr int LOCKON_STYLE_SOUND = 10;
constexpr float LOCKON_CENTRE_LIFT = 1.0f;  // the views measure from the target's feet raised by this

class LockOnTargetCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override {}
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    Vector3 vStartEye, vStartLook, vEndEye, vEndLook;
    float fT = 0.0f;
    std::int32_t nStyle = 0;
};

LockOnTargetCameraWork& GetLockOnTargetCameraWork();

// The views of the styles: each writes the camera's eye and look-at point for the camera's target
// and the locked task at `lock`.
void LockOnView0(CameraObject& camera, const GameRun& run, Vector3 lock);
void LockOnView1(CameraObject& camera, Vector3 lock);
void LockOnView2(CameraObject& camera, Vector3 lock);

Param LockOnViewBlendProc(Handle self);
Param LockOnViewTrackProc(Handle self);
