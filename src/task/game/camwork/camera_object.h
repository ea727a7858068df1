// The camera object: eye, look-at point and view direction handed to the render camera, four view
// spheres in the space tree (category 13) that move with the view, the work task (priority 8)
// whose process the current camera work replaces, the lock-on task (priority 11) and the
// underwater tint. And the camera routines the works share: the view update, the walk towards
// the ground and the reset behind the target.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "task/game/common_model.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class GameRun;
class Sprite2D;
struct CameraWorkRequest;

constexpr int CAMERA_SPHERE_NUM = 4;
constexpr int CAMERA_SPHERE_CATEGORY = 13;
constexpr float CAMERA_ZOOM_WIDENING = 15.0f;  // spheres 1 to 3 grow by this × (1 − zoom)
constexpr int CAMERA_WORK_TASK_PRIORITY = 8;
constexpr int CAMERA_LOCKON_TASK_PRIORITY = 11;
constexpr float CAMERA_TARGET_HEIGHT = 1.25f;  // the target's centre above its position

struct CameraSphereSpec {
    float fRadius;           // base radius
    std::uint32_t dwFlag;    // attribute given to what the sphere touches
    std::uint32_t dwColor;   // marker colour
    float fAhead;            // centre = eye + fAhead × view direction (spheres 1 to 3)
};
inline constexpr CameraSphereSpec kCameraSpheres[CAMERA_SPHERE_NUM] = {
    {0.8f, 0x100000, 0x80FF00FF, 0.0f},
    {4.0f, 0x200000, 0x80FF0000, 5.6f},
    {7.0f, 0x400000, 0x8000FF00, 7.0f},
    {13.0f, 0x800000, 0x800000FF, 13.0f},
};

// The underwater tint: a full-screen 2D sprite over the world.
constexpr std::uint32_t CAMERA_TINT_COLOR = 0x0000C8FF;
constexpr std::uint8_t CAMERA_TINT_ALPHA = 125;
constexpr int CAMERA_TINT_PRIORITY = 17;
constexpr std::int16_t CAMERA_TINT_SIZE = 512;

struct LockOnRecord {
    Handle hTask;      // the lock-on task
    std::int32_t nCount = 0;  // frames with a candidate, for the marks
    Handle hTarget;    // the locked target; null when none
    Handle hMarker;    // the lock-on marker effect
    Handle hNext;      // the next candidate while locked; null when none
};

struct CameraObject {
    std::int32_t firstPerson = 0;
    Vector3 vEye;
    Vector3 vLookAt;
    Vector3 vDir;  // unit vector from eye to look-at
    float fZoom = 1.0f;
    Handle hWorkTask;
    Handle hTarget;
    SpaceEntry sphere[CAMERA_SPHERE_NUM];
    CommonModel marker[CAMERA_SPHERE_NUM];
    LockOnRecord lockOn;
    Sprite2D* pUnderwater = nullptr;

    // The target, eye = look-at = the target's position, the four spheres with hidden markers,
    // zoom 1, the work task (priority 8) and the tint. The camera task makes the lock-on task
    // (priority 11) on `lockOn` just before.
    void Init(Handle hTargetTask, GameRun& run, Handle hCameraTask);
    // The tint, the work task, the spheres and markers, the lock-on task; the target cleared.
    void Destroy();
    // vDir from eye and look-at, the render camera's view, the spheres and markers moved.
    void ApplyView();
    // The tint shown while the water level is above the eye.
    void UpdateUnderwater(const GameRun& run);
    void SetFirstPerson(int on) { firstPerson = on; }

    // The target's position and facing (`MsgGetPosition`, `MsgGetDirection`).
    Vector3 TargetPosition() const;
    Vector3 TargetDirection() const;
    // The target's request record (`MsgGetCameraRequest`; every target answers it).
    CameraWorkRequest& TargetRequest() const;

private:
    void PlaceSpheres();
};

// The camera of the camera globals and the run it was made in; both stop when there is none.
CameraObject& GetCurrentCamera();
GameRun& GetCameraGameRun();
// Installs a work's process on the current camera's work task (its message 1 arrives at once).
void InstallCameraProcess(TaskProc process);

// True when the point lies below the ground under it (no ground counts as height 0).
bool IsBelowGround(Vector3 point, const GameRun& run);
// Walks from a towards b from t0 in steps of `step` and stops one sample before the ground:
// 1 when the ground stopped it, 0 when it reached t = 1 (out = the sample before b).
int WalkToGround(Vector3& out, const GameRun& run, Vector3 a, Vector3 b, float t0, float step);
// eye = the walk from the target's centre to the eye (t0 0.1, step 0.1); 1.
int PullInCamera(CameraObject& camera, const GameRun& run);
// The eye behind the target's facing, `distance` back and `height` / 2 up from its centre, short
// of the ground; then the view update; 1.
int RestoreBehindPlayer(CameraObject& camera, const GameRun& run, float height, float distance);

// The work task's process while no work has installed one: 1, 2, 3 answer 0.
Param CameraIdleProc(Handle self);

// What the works' processes share.
Vector3 LerpPoint(Vector3 a, Vector3 b, float t);
// One frame of a view blend: t += step (at most 1), eye and look-at interpolated from the start
// to the end, the view applied; true once t has reached 1.
bool BlendViewStep(CameraObject& camera, const Vector3& startEye, const Vector3& startLook, const Vector3& endEye,
                   const Vector3& endLook, float& t, float step);
// 1 and 2 answered 0, anything else "Invalid State" and -1.
Param AnswerCameraProcessRest(Param type);
// A process that keeps the view as it is until another mode is asked for.
Param CameraHoldProc(Handle self);
