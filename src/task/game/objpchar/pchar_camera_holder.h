// The hero's side of the camera until the camera module lands: the request record the hero owns
// and hands out with `MsgGetCameraRequest`, its setters, the three work flags (no camera work runs
// yet, so they answer 0) and the lock-on target (none, unless a test names one). The render
// camera keeps the view it has: the data select's, looking along +z.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "fieldsystem/fieldtriangle.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/typedmessage.h"

// The camera modes the hero requests.
constexpr std::int32_t CAMERA_MODE_DEFAULT = 1;
constexpr std::int32_t CAMERA_MODE_BACK = 3;
constexpr std::int32_t CAMERA_MODE_CONTROL = 5;
constexpr std::int32_t CAMERA_MODE_TELESCOPE = 6;
constexpr std::int32_t CAMERA_MODE_LOOK = 7;
constexpr std::int32_t CAMERA_MODE_GAMEOVER = 12;
constexpr std::int32_t CAMERA_MODE_TALK = 15;

// What the target asks of the camera; the camera reads and clears it each frame.
struct CameraWorkRequest {
    FieldData ground;            // the ground under the target
    std::int32_t mode = 0;       // 0: no request
    Vector3 vEye;
    Vector3 vTarget;
    std::int32_t flag = 0;       // mode 3: blend (1) or jump (0)
    float fSpeed = 0.0f;

    // Each setter writes the mode (and its flag) and answers 1.
    int RequestDefault();
    int RequestBack(int blend);
    int RequestControl();
    int RequestTelescope();
    int RequestLook();
    int RequestGameOver();
    int RequestTalk();
};

// No argument; the reply is the target's request record.
extern TypedMessage<void, CameraWorkRequest*> MsgGetCameraRequest;

// The hero's one request record.
CameraWorkRequest& GetPlayerCameraRequest();

// 1 while the look, telescope or control camera work runs; none runs yet: 0.
int IsLookWorkActive();
int IsTelescopeWorkActive();
int IsControlWorkActive();

// The camera's lock-on target: null while nothing is locked on.
Handle GetLockOnTarget();
// Names the lock-on target as the camera's lock-on does (tests, until the camera lands).
void SetLockOnTarget(Handle hTarget);
