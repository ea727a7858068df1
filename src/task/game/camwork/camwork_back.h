// Three camera works the target's states ask for a moment of play: the back work (mode 3) swings
// the eye behind the target's facing, the talk work (mode 15) frames a conversation from the
// target's side, and the game-over work (mode 12) circles the fallen target for good. All three
// switch lock-on off while they run (game over for good).
#pragma once

#include "common/math3d.h"
#include "task/game/camwork/camera_work.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr float BACK_BLEND_STEP = 0.1f;   // ten frames
constexpr float TALK_BLEND_STEP = 0.05f;  // twenty frames
constexpr float TALK_SIDE = 1.5f;
constexpr float TALK_REACH = 0.8f;
constexpr float TALK_EYE_LIFT = 0.75f;
constexpr float TALK_LOOK_AHEAD = 0.5f;
constexpr float TALK_LOOK_LIFT = 0.8f;
constexpr float GAMEOVER_RADIUS = 2.0f;
constexpr float GAMEOVER_TURN = -3.14159265358979f / 128.0f;  // one circle in 256 frames

class BackCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override;
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    Vector3 vStartOffset, vEndOffset;
    float fT = 0.0f;
    Vector3 vPos, vDir;  // the target's position and facing at Begin
    float fDist = 0.0f;
};

class TalkCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override;
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    Vector3 vStartEye, vStartLook, vEndEye, vEndLook;
    float fT = 0.0f;
};

class GameOverCameraWork : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override {}
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override { return CAMERA_MODE_NONE; }

    Vector3 vPos;     // the target's position at entry
    Vector3 vOffset;  // eye − vPos, turned every frame
    Matrix4 mTurn;
};

BackCameraWork& GetBackCameraWork();
TalkCameraWork& GetTalkCameraWork();
GameOverCameraWork& GetGameOverCameraWork();

Param BackBlendProc(Handle self);
Param BackFinishProc(Handle self);
Param TalkBlendProc(Handle self);
Param TalkHoldProc(Handle self);
Param GameOverProc(Handle self);
