// The camera works the player steers: the control work (mode 5) orbits a fixed pivot while
// run/hold is held, the look work (mode 7) is a first-person view from the target's eye that turns
// its head and body, and the telescope work (mode 6) is that view with a zoom and a full-screen
// mask. The target stands still while they run; its states read the works' active flags.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/camwork/camera_work.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class Sprite2D;

constexpr float CONTROL_PIVOT_LIFT = 1.25f;
constexpr float CONTROL_TURN = 0.08726646f;  // 5° per frame a side is held
constexpr float LOOK_STEP = 0.1f;            // turn step at zoom 1 (halved at full magnification)
constexpr float LOOK_PITCH_UP = 1.4279966f;
constexpr float LOOK_PITCH_DOWN = -1.0471976f;  // −60°
constexpr float LOOK_HEIGHT_STEP = 0.05f;
constexpr float LOOK_HEIGHT_MIN = 0.8f;
constexpr float LOOK_EYE_BACK = 0.25f;  // the look eye sits this far behind the target's facing
constexpr float TELESCOPE_ZOOM_STEP = 0.1f;
// The end of a first-person view: the eye 3.0 behind the facing, 0.8 / 2 above the centre.
constexpr float FIRST_PERSON_RESTORE_HEIGHT = 0.8f;
constexpr float FIRST_PERSON_RESTORE_DISTANCE = 3.0f;

// The telescope mask: texture slot 6 (the global script's "common/telescope.bmp"), source
// (128, 0, 128, 128), drawn over the scene on the back buffer from the display offset, the window
// size wide and high.
constexpr std::uint8_t TELESCOPE_MASK_TEXTURE = 6;
constexpr std::int16_t TELESCOPE_MASK_RECT[4] = {128, 0, 128, 128};
constexpr std::uint32_t TELESCOPE_MASK_ATTRIBUTE = 0x2200000;  // texture alpha, display size
constexpr int TELESCOPE_MASK_PRIORITY = 4;

class ControlCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override;
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    std::int32_t active = 0;
    Vector3 vPivot;
    Vector3 vOffset;  // unit vector from the pivot to the eye
    float fDist = 0.0f;
    Matrix4 mTurnLeft, mTurnRight;
};

class LookCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override;
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    std::int32_t active = 0;
    float fMaxHeight = 0.0f;  // the target's eye height at entry
    float fHeight = 0.0f;
};

class TelescopeCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override;
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    std::int32_t active = 0;
    float fHeight = 0.0f;
    Sprite2D* pMask = nullptr;
};

ControlCameraWork& GetControlCameraWork();
LookCameraWork& GetLookCameraWork();
TelescopeCameraWork& GetTelescopeCameraWork();

// What the target's states read: 1 between `Begin` and `End` of the look, telescope and control
// works, else 0.
int IsLookWorkActive();
int IsTelescopeWorkActive();
int IsControlWorkActive();
// The active flags cleared (a new camera).
void ResetSteeredCameraWorks();

Param ControlCameraProc(Handle self);
Param LookCameraProc(Handle self);
Param TelescopeCameraProc(Handle self);
