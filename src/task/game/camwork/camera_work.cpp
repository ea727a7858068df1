/*
 * Defines the request setters, the request message, and the single mode machine and camera
 * globals, which are reached only through their getters. The setters only write a mode and its
 * parameters. Nothing changes until the next `Update`, which asks the current work's `Query`,
 * switches works through `Change` and clears the request.
 */
#include "task/game/camwork/camera_work.h"

#include "common/report.h"

TypedMessage<void, CameraWorkRequest*> MsgGetCameraRequest;

namespace {

CameraModeMachine g_machine;
CameraGlobals g_globals;

}  // namespace

// ---- Requests ----

int CameraWorkRequest::RequestDefault() {
    mode = CAMERA_MODE_DEFAULT;
    return 1;
}
int CameraWorkRequest::RequestMove1() {
    mode = CAMERA_MODE_MOVE1;
    return 1;
}
// cut true writes 0, so the back work jumps; false writes 1, so it blends.
int CameraWorkRequest::RequestBack(bool cut) {
    mode = CAMERA_MODE_BACK;
    flag = cut ? 0 : 1;
    return 1;
}
int CameraWorkRequest::RequestMode4() {
    mode = CAMERA_MODE_4;
    return 1;
}
int CameraWorkRequest::RequestControl() {
    mode = CAMERA_MODE_CONTROL;
    return 1;
}
int CameraWorkRequest::RequestTelescope() {
    mode = CAMERA_MODE_TELESCOPE;
    return 1;
}
int CameraWorkRequest::RequestLook() {
    mode = CAMERA_MODE_LOOK;
    return 1;
}
int CameraWorkRequest::RequestLookAt(float x, float y, float z, float tx, float ty, float tz, int interpolate,
                                     float speed) {
    mode = CAMERA_MODE_LOOKAT;
    vEye = Vector3{x, y, z};
    vTarget = Vector3{tx, ty, tz};
    flag = interpolate;
    fSpeed = speed;
    return 1;
}
int CameraWorkRequest::RequestMove3() {
    mode = CAMERA_MODE_MOVE3;
    return 1;
}
int CameraWorkRequest::RequestMove2() {
    mode = CAMERA_MODE_MOVE2;
    return 1;
}
int CameraWorkRequest::RequestGameOver() {
    mode = CAMERA_MODE_GAMEOVER;
    return 1;
}
int CameraWorkRequest::RequestLockOn(Handle hTarget) {
    (void)hTarget;
    mode = CAMERA_MODE_LOCKON;
    return 1;
}
int CameraWorkRequest::RequestScript() {
    mode = CAMERA_MODE_SCRIPT;
    return 1;
}
int CameraWorkRequest::RequestTalk() {
    mode = CAMERA_MODE_TALK;
    return 1;
}
int CameraWorkRequest::RequestMove5() {
    mode = CAMERA_MODE_MOVE5;
    return 1;
}

// ---- The machine ----

CameraModeMachine& GetCameraModeMachine() { return g_machine; }

void CameraModeMachine::Start(int m, CameraWorkSelector select, CameraWorkRequest& request) {
    // pWork is cleared first so that a selector which picks no work stops at the check below.
    pWork = nullptr;
    pfnSelect = select;
    pfnSelect(request, m, *this);
    mode = m;
    VM_VERIFY(pWork);
    pWork->Begin(request, *this);
}

void CameraModeMachine::Update(CameraWorkRequest& request) {
    int next = pWork != nullptr ? pWork->Query(request, *this) : CAMERA_MODE_NONE;
    // Game over overrides whatever the work answers. Because `Change` ignores the current mode, it
    // takes effect once and then stays.
    if (request.mode == CAMERA_MODE_GAMEOVER) next = CAMERA_MODE_GAMEOVER;
    Change(request, next);
    // The mode is cleared after `Change`, so `End` and `Begin` still see this frame's request,
    // such as a back request's flag.
    request.mode = CAMERA_MODE_NONE;
}

void CameraModeMachine::Change(CameraWorkRequest& request, int m) {
    // Asking for the running mode never restarts its work.
    if (m == CAMERA_MODE_NONE || m == mode) return;
    if (pWork != nullptr) pWork->End(request, *this);
    pfnSelect(request, m, *this);
    mode = m;
    if (pWork != nullptr) pWork->Begin(request, *this);
}

CameraGlobals& GetCameraGlobals() { return g_globals; }
