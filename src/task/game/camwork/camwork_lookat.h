// The camera works of the scripts: the look-at work (mode 8) sends the camera to a fixed eye and
// look-at point, blended at a given step per frame or cut, and stays there until another mode is
// asked for (a new mode-8 request retargets it from the current view); the script work (mode 14)
// flies the eye along the path list, one point-to-point segment per 50 frames, looking 0.1 segment
// ahead, and holds once past the end. Both switch lock-on off while they run.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/camwork/camera_work.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int POSLIST_MAX = 25;  // "ADDPOS" stops when the count reaches it: 24 points at most
constexpr int PATH_FRAMES_PER_POINT = 50;
constexpr float PATH_LOOK_AHEAD = 0.1f;

class LookAtCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override;
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;
    // With interpolation: blend from the current view at `speed` per frame; without: cut and hold.
    void Go(Vector3 eye, Vector3 look, int interpolate, float speed);

    Vector3 vStartEye, vStartLook, vGoalEye, vGoalLook;
    float fT = 0.0f;
    float fSpeed = 0.0f;
};

class ScriptCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override;
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    // Appends a point; the count reaching `POSLIST_MAX` stops.
    void AddPosition(Vector3 point);
    // The path at parameter `fParam` + offset: the segment of the truncated parameter (at least the
    // first, at most the last), extended past the last point.
    Vector3 Sample(float offset) const;

    Vector3 pPosList[POSLIST_MAX];
    std::int32_t nPosListNum = 0;
    std::int32_t nFrames = 0;  // frames run since the path began
    float fParam = 0.0f;       // position along the path in points
};

LookAtCameraWork& GetLookAtCameraWork();
ScriptCameraWork& GetScriptCameraWork();

// The path list emptied (only a new camera does it).
void ResetScriptCameraWork();

Param LookAtBlendProc(Handle self);
Param LookAtHoldProc(Handle self);
Param ScriptPathProc(Handle self);
