// The follow camera of ordinary play: four works on one engine that differ in their preset (eye
// height, highest lift, horizontal distance band), chosen by the ground bits 30 to 32 under the
// target, and the edge view that looks down from above when the target stands at a drop.
//
// Inside the band the eye stays where it is; outside it the eye is pulled along the horizontal
// line to the target onto the band's edge, and its height follows the target every frame. The
// only obstacle the follow camera knows is the ground height under a point.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/camwork/camera_work.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct CameraObject;

struct FollowPreset {
    float fHeight;   // eye height above the target
    float fMaxLift;  // highest eye height above the target the ground may lift it to
    float fMaxDist;  // largest horizontal distance
    float fMinDist;  // smallest horizontal distance
};
inline constexpr FollowPreset kFollowPreset1{1.5f, 3.0f, 3.0f, 1.5f};   // mode 2, standard
inline constexpr FollowPreset kFollowPreset2{2.25f, 3.0f, 3.0f, 2.0f};  // mode 11, ground bit 30
inline constexpr FollowPreset kFollowPreset3{0.8f, 3.0f, 2.0f, 1.5f};   // mode 9, ground bit 31
inline constexpr FollowPreset kFollowPreset4{2.0f, 3.0f, 3.5f, 1.5f};   // mode 10, ground bit 32

// The ground attribute bits that select the presets.
constexpr int FOLLOW_GROUND_BIT_HIGH = 30;
constexpr int FOLLOW_GROUND_BIT_LOW = 31;
constexpr int FOLLOW_GROUND_BIT_FAR = 32;

constexpr float FOLLOW_DRIFT_SLOW = 0.01f;  // side drift while up or down is held too
constexpr float FOLLOW_DRIFT_FAST = 0.04f;
constexpr float FOLLOW_GROUND_CLEARANCE = 0.5f;
constexpr float FOLLOW_SLIDE_STEP = 0.1f;
constexpr float FOLLOW_BLEND_STEP = 0.2f;  // five frames
constexpr float FOLLOW_PROBE_AHEAD = 0.5f;
constexpr int FOLLOW_EDGE_FRAMES = 15;  // more frames than this at a drop: the edge view

// The target and the eye as the follow step sees them.
struct FollowFrame {
    Vector3 vDir;         // the target's facing
    Vector3 vEye;
    Vector3 vPos;         // the target's position
    Vector3 vToHero;      // vPos − vEye
    Vector3 vToHeroUnit;
    float fDist = 0.0f;
    Vector3 vFlat;        // vToHero with y = 0
    Vector3 vFwd;         // vFlat normalised
    float fFlatDist = 0.0f;
    Vector3 vSide;        // (vFwd.z, 0, −vFwd.x)

    void Compute(const CameraObject& camera, Handle hTask);
};

struct FollowState {
    std::int32_t nAheadClass = 0;  // step class of the ground 0.5 ahead of the target
    std::int32_t nEdgeFrames = 0;  // frames in a row with a drop ahead
    Vector3 vStartOffset;          // eye − target at the start of a blend
    Vector3 vStartLook;
    Vector3 vEndOffset;            // eye − target after the first follow step
    float fT = 0.0f;
    std::int32_t bBlending = 0;

    // Blend from the current view to the first follow position (the camera shows its 20 % point).
    void Start(const FollowPreset& preset, CameraObject& camera, const GameRun& run, Handle hTask, int blend);
    // One blend step while blending, else one follow step.
    void Update(const FollowPreset& preset, CameraObject& camera, const GameRun& run, Handle hTask);
    // 1 while the blend goes on.
    int BlendStep(CameraObject& camera, Handle hTask);
    // 1.
    int Step(const FollowPreset& preset, CameraObject& camera, const GameRun& run, Handle hTask);
    void ProbeAhead(CameraObject& camera, const GameRun& run, Handle hTask);
};

FollowState& GetFollowState();
// The last frame the follow step computed.
FollowFrame& GetFollowFrame();

// The four follow works and the edge view.
class MoveCameraWork : public CameraWork {
public:
    constexpr MoveCameraWork(const FollowPreset& preset, int bit, TaskProc process)
        : preset_(preset), bit_(bit), process_(process) {}
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override {}
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    const FollowPreset& preset_;
    int bit_;  // the ground bit of the work's preset; -1 for the standard one
    TaskProc process_;
    std::int32_t started = 0;  // the standard work: 0 after the camera is made, 1 once begun
};

class MoveCameraWork5 : public CameraWork {
public:
    void Begin(CameraWorkRequest& request, CameraModeMachine& machine) override;
    void End(CameraWorkRequest& request, CameraModeMachine& machine) override {}
    int Query(CameraWorkRequest& request, CameraModeMachine& machine) override;

    Vector3 vStartEye, vStartLook, vEndEye, vEndLook;
    float fT = 0.0f;
};

MoveCameraWork& GetMoveCameraWork1();
MoveCameraWork& GetMoveCameraWork2();
MoveCameraWork& GetMoveCameraWork3();
MoveCameraWork& GetMoveCameraWork4();
MoveCameraWork5& GetMoveCameraWork5();

Param MoveCameraWork1Proc(Handle self);
Param MoveCameraWork2Proc(Handle self);
Param MoveCameraWork3Proc(Handle self);
Param MoveCameraWork4Proc(Handle self);
Param MoveCameraWork5Proc(Handle self);
