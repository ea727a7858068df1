/*
 * Holds the hero's single camera request and lock-on target as file-level state. Each Request
 * method records only its mode, RequestBack also its blend flag, and returns 1.
 * GetPlayerCameraRequest hands out that same record, and the lock-on getter and setter share one
 * stored handle.
 */
#include "task/game/objpchar/pchar_camera_holder.h"

TypedMessage<void, CameraWorkRequest*> MsgGetCameraRequest;

namespace {
CameraWorkRequest s_cCameraRequest;
// Returned exactly as the last SetLockOnTarget stored it.
Handle s_hLockOnTarget;

int Request(CameraWorkRequest& request, std::int32_t mode) {
    request.mode = mode;
    return 1;
}
}  // namespace

int CameraWorkRequest::RequestDefault() { return Request(*this, CAMERA_MODE_DEFAULT); }
// The blend value goes into `flag` before the mode is set; the other requests leave `flag` as it
// was.
int CameraWorkRequest::RequestBack(int blend) {
    flag = blend;
    return Request(*this, CAMERA_MODE_BACK);
}
int CameraWorkRequest::RequestControl() { return Request(*this, CAMERA_MODE_CONTROL); }
int CameraWorkRequest::RequestTelescope() { return Request(*this, CAMERA_MODE_TELESCOPE); }
int CameraWorkRequest::RequestLook() { return Request(*this, CAMERA_MODE_LOOK); }
int CameraWorkRequest::RequestGameOver() { return Request(*this, CAMERA_MODE_GAMEOVER); }
int CameraWorkRequest::RequestTalk() { return Request(*this, CAMERA_MODE_TALK); }

CameraWorkRequest& GetPlayerCameraRequest() { return s_cCameraRequest; }

int IsLookWorkActive() { return 0; }
int IsTelescopeWorkActive() { return 0; }
int IsControlWorkActive() { return 0; }

Handle GetLockOnTarget() { return s_hLockOnTarget; }
void SetLockOnTarget(Handle hTarget) { s_hLockOnTarget = hTarget; }
