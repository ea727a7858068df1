// The records the camera's parts exchange: the camera modes, the target's request record, the
// camera work interface and the mode machine that switches works, and the camera globals. Every
// camera file includes this one; it includes none of them.
//
// Views are asked for, never set: the camera's target (the hero) owns one `CameraWorkRequest`
// and hands it out with `MsgGetCameraRequest`; whoever wants another view writes a mode into it
// through a setter. Once a frame the camera task fetches the record, lets the current
// `CameraWork` say which mode comes next (`CameraModeMachine::Update`), switches works when the
// mode changes and clears the request.
//
//   CameraWorkRequest& request = *MsgGetCameraRequest.Send(hHero, Handle());
//   request.RequestBack(false);           // swing behind the hero's facing
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "fieldsystem/fieldtriangle.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

class GameRun;
class CameraModeMachine;
struct CameraObject;
struct SpellField;

// The camera modes (0: no request).
constexpr int CAMERA_MODE_NONE = 0;
constexpr int CAMERA_MODE_DEFAULT = 1;     // back to the follow camera
constexpr int CAMERA_MODE_MOVE1 = 2;       // follow, standard preset
constexpr int CAMERA_MODE_BACK = 3;        // swing behind the hero
constexpr int CAMERA_MODE_4 = 4;           // no work: always dropped
constexpr int CAMERA_MODE_CONTROL = 5;     // steered by the player
constexpr int CAMERA_MODE_TELESCOPE = 6;
constexpr int CAMERA_MODE_LOOK = 7;        // first-person look
constexpr int CAMERA_MODE_LOOKAT = 8;      // fixed eye and look-at
constexpr int CAMERA_MODE_MOVE3 = 9;       // follow, low preset
constexpr int CAMERA_MODE_MOVE4 = 10;      // follow, far preset
constexpr int CAMERA_MODE_MOVE2 = 11;      // follow, high preset
constexpr int CAMERA_MODE_GAMEOVER = 12;   // cannot be refused
constexpr int CAMERA_MODE_LOCKON = 13;
constexpr int CAMERA_MODE_SCRIPT = 14;     // along the script's path
constexpr int CAMERA_MODE_TALK = 15;
constexpr int CAMERA_MODE_MOVE5 = 16;      // the edge view

// The target's request record. The target refreshes `ground` (the ground under it) each time it
// answers `MsgGetCameraRequest`; the follow works read its attribute bits 30 to 32.
struct CameraWorkRequest {
    FieldData ground;
    std::int32_t mode = CAMERA_MODE_NONE;
    Vector3 vEye;      // mode 8: eye point
    Vector3 vTarget;   // mode 8: look-at point
    std::int32_t flag = 0;  // mode 8: interpolate (1) or cut (0); mode 3: blend (1) or jump (0)
    float fSpeed = 0.0f;    // mode 8: interpolation step per frame

    // Each writes its mode (and parameters) and returns 1; the last write of a frame wins.
    int RequestDefault();
    int RequestMove1();
    int RequestBack(bool cut);  // flag = not cut
    int RequestMode4();
    int RequestControl();
    int RequestTelescope();
    int RequestLook();
    int RequestLookAt(float x, float y, float z, float tx, float ty, float tz, int interpolate, float speed);
    int RequestMove3();
    int RequestMove2();
    int RequestGameOver();
    int RequestLockOn(Handle hTarget);  // the target is not stored
    int RequestScript();
    int RequestTalk();
    int RequestMove5();
};

// No argument; the reply is the target's request record (its ground refreshed).
extern TypedMessage<void, CameraWorkRequest*> MsgGetCameraRequest;

// A camera work: one static object per work. `Begin` installs the work's process on the camera's
// work task; `Query` answers the mode that should follow the request's, or 0 to stay.
class CameraWork {
public:
    virtual void Begin(CameraWorkRequest& request, CameraModeMachine& machine) = 0;
    virtual void End(CameraWorkRequest& request, CameraModeMachine& machine) = 0;
    virtual int Query(CameraWorkRequest& request, CameraModeMachine& machine) = 0;

protected:
    ~CameraWork() = default;
};

using CameraWorkSelector = void (*)(CameraWorkRequest& request, int mode, CameraModeMachine& machine);

class CameraModeMachine {
public:
    // pWork = none, the selector stored and called with the mode, `mode` = the mode, then the
    // selected work's `Begin`.
    void Start(int m, CameraWorkSelector select, CameraWorkRequest& request);
    // next = the current work's `Query`, forced to 12 while 12 is requested; `Change` to next;
    // the request's mode back to 0.
    void Update(CameraWorkRequest& request);
    // Nothing for 0 or the current mode; else `End` of the current work, the selector, `mode` = m
    // and `Begin` of the selected work (the same work again when the selector does not list m).
    void Change(CameraWorkRequest& request, int m);

    std::int32_t mode = CAMERA_MODE_NONE;
    CameraWork* pWork = nullptr;
    CameraWorkSelector pfnSelect = nullptr;
};

// The one machine of the camera.
CameraModeMachine& GetCameraModeMachine();

// ---- The camera globals ----

struct CameraGlobals {
    CameraObject* pCamera = nullptr;  // while a camera exists
    GameRun* pGameRun = nullptr;      // kept from the map notifications
    SpellField* pSpellField = nullptr;  // "CAMERA" in the run's spell system
    Handle hCameraTask;
    std::int32_t nDebugView = 0;  // the F4 counter, 0..4
};
CameraGlobals& GetCameraGlobals();
