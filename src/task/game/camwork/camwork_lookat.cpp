/*
 * Runs the look-at and script-path camera works, each keeping its state in one global object.
 * Look-at `Begin` switches lock-on off and calls `Go`, which either installs the blend process
 * from the current view or cuts and installs the hold process. The blend process hands over to the
 * hold process once its step reports the blend done. The script work's process resets its counters
 * on create and requires at least two points. Each frame it moves the eye and the look-at point
 * along the point list.
 */
#include "task/game/camwork/camwork_lookat.h"

#include "common/report.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/camwork/camera_object.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

LookAtCameraWork g_lookAtWork;
ScriptCameraWork g_scriptWork;

Param Unhandled(Param type) { return AnswerCameraProcessRest(type); }

}  // namespace

LookAtCameraWork& GetLookAtCameraWork() { return g_lookAtWork; }
ScriptCameraWork& GetScriptCameraWork() { return g_scriptWork; }

// Only the count and counters are cleared; old points stay in the array and are overwritten by the
// next `AddPosition` calls, starting at slot 0.
void ResetScriptCameraWork() {
    g_scriptWork.nPosListNum = 0;
    g_scriptWork.nFrames = 0;
    g_scriptWork.fParam = 0.0f;
}

// ---- Look-at ----

void LookAtCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    // Lock-on stays off until `End` turns it back on.
    DisableLockOn(GetCurrentCamera().lockOn);
    Go(request.vEye, request.vTarget, request.flag, request.fSpeed);
}

void LookAtCameraWork::End(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    EnableLockOn(GetCurrentCamera().lockOn);
}

int LookAtCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    if (request.mode == CAMERA_MODE_DEFAULT) return CAMERA_MODE_MOVE1;
    // A new look-at request restarts `Go` from whatever the camera shows now, without passing
    // through `End` and `Begin`.
    if (request.mode == CAMERA_MODE_LOOKAT) Go(request.vEye, request.vTarget, request.flag, request.fSpeed);
    return CAMERA_MODE_NONE;
}

void LookAtCameraWork::Go(Vector3 eye, Vector3 look, int interpolate, float speed) {
    CameraObject& camera = GetCurrentCamera();
    // `speed` is the blend step per frame, so 0.1 takes ten frames, as with lock-on's step. A zero
    // `interpolate` cuts straight to the goal and holds.
    if (interpolate != 0) {
        fT = 0.0f;
        vStartEye = camera.vEye;
        vStartLook = camera.vLookAt;
        vGoalEye = eye;
        vGoalLook = look;
        fSpeed = speed;
        InstallCameraProcess(&LookAtBlendProc);
        return;
    }
    camera.vEye = eye;
    camera.vLookAt = look;
    camera.ApplyView();
    InstallCameraProcess(&LookAtHoldProc);
}

Param LookAtBlendProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type != TASKMSG_FRAME) return Unhandled(type);
    LookAtCameraWork& work = g_lookAtWork;
    CameraObject& camera = GetCurrentCamera();
    if (BlendViewStep(camera, work.vStartEye, work.vStartLook, work.vGoalEye, work.vGoalLook, work.fT, work.fSpeed))
        InstallCameraProcess(&LookAtHoldProc);
    return 0;
}

Param LookAtHoldProc(Handle self) { return CameraHoldProc(self); }

// ---- Script path ----

void ScriptCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    DisableLockOn(GetCurrentCamera().lockOn);
    InstallCameraProcess(&ScriptPathProc);
}

void ScriptCameraWork::End(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    EnableLockOn(GetCurrentCamera().lockOn);
}

int ScriptCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    return request.mode == CAMERA_MODE_DEFAULT ? CAMERA_MODE_MOVE1 : CAMERA_MODE_NONE;
}

void ScriptCameraWork::AddPosition(Vector3 point) {
    // The point is stored before the count is checked.
    pPosList[nPosListNum] = point;
    ++nPosListNum;
    if (!(nPosListNum < POSLIST_MAX)) VM_STOP("nPosListNum < POSLIST_MAX");
}

// Worked case: with `fParam` at 1.3 and an offset of 0.1, b is 1.4, i is 1 and f is 0.4, so the
// point lies 40 % of the way from point 1 to point 2.
Vector3 ScriptCameraWork::Sample(float offset) const {
    float b = fParam + offset;
    int i = static_cast<int>(b);
    if (i < 0) {
        i = 0;
        b = 0.0f;
    }
    // This clamp needs at least two points for i to stay in range, which the create step demands.
    // For 3 points and b = 2.5, i clamps to 1 and f becomes 1.5, reaching past point 2.
    if (i > nPosListNum - 2) i = nPosListNum - 2;
    const float f = b - static_cast<float>(i);
    return LerpPoint(pPosList[i], pPosList[i + 1], f);
}

Param ScriptPathProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    ScriptCameraWork& work = g_scriptWork;
    if (type == TASKMSG_CREATE) {
        work.nFrames = 0;
        work.fParam = 0.0f;
        if (!(work.nPosListNum >= 2)) VM_STOP("nPosListNum>=2");
        return 0;
    }
    if (type != TASKMSG_FRAME) return Unhandled(type);
    // The parameter counts frames (0.02 a frame), so that N points take exactly 50·N frames.
    ++work.nFrames;
    // Frame 1 gives 0.02 and frame 50 gives 1.0, which is point 1.
    work.fParam = static_cast<float>(work.nFrames) / static_cast<float>(PATH_FRAMES_PER_POINT);
    // With 3 points, frames up to 150 are drawn, the last at `fParam` 3.0, which extends two
    // segments past point 1. After that the camera is not written.
    if (work.nFrames > work.nPosListNum * PATH_FRAMES_PER_POINT) return 0;  // past the end: the picture holds
    CameraObject& camera = GetCurrentCamera();
    camera.vEye = work.Sample(0.0f);
    camera.vLookAt = work.Sample(PATH_LOOK_AHEAD);
    camera.ApplyView();
    return 0;
}
