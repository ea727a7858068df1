/*
 * Implements the follow camera: four `MoveCameraWork` objects that differ only in preset, ground
 * bit and process, plus the edge view. The four follow works share one `FollowState` and one
 * `FollowFrame`. Message 1 restarts the state with `Start`, and every frame runs `Update`, which
 * blends into the preset's position and then hands each frame to `Step`. `FollowFrame::Compute`
 * must run before its fields are read, and again after the eye moves. Each `Query` moves between
 * presets by the ground attribute bits in the request. `Step` asks for the edge view after enough
 * frames in which `ClassifyStep` rates the ground ahead below −1.
 */
#include "task/game/camwork/camwork_follow.h"

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "system/tools/geometry_vector.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/game_run.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// The edge view's end eye is 3 above the target and 0.5 back along its facing.
constexpr float EDGE_VIEW_HEIGHT = 3.0f;
constexpr float EDGE_VIEW_BACK = 0.5f;
constexpr float EDGE_VIEW_STEP = 0.05f;

FollowState g_followState;
FollowFrame g_followFrame;

// Work 1 has no bit (−1), so its `Query` picks a preset from the ground bits. Works 2 to 4 stay
// only while their own bit is set.
MoveCameraWork g_moveWork1(kFollowPreset1, -1, &MoveCameraWork1Proc);
MoveCameraWork g_moveWork2(kFollowPreset2, FOLLOW_GROUND_BIT_HIGH, &MoveCameraWork2Proc);
MoveCameraWork g_moveWork3(kFollowPreset3, FOLLOW_GROUND_BIT_LOW, &MoveCameraWork3Proc);
MoveCameraWork g_moveWork4(kFollowPreset4, FOLLOW_GROUND_BIT_FAR, &MoveCameraWork4Proc);
MoveCameraWork5 g_moveWork5;


// The modes every follow work and the edge view hand on unchanged.
bool IsPassedOn(int mode) {
    switch (mode) {
    case CAMERA_MODE_CONTROL:
    case CAMERA_MODE_LOOK:
    case CAMERA_MODE_TELESCOPE:
    case CAMERA_MODE_LOCKON:
    case CAMERA_MODE_LOOKAT:
    case CAMERA_MODE_SCRIPT:
    case CAMERA_MODE_TALK:
    case CAMERA_MODE_BACK:
        return true;
    default:
        return false;
    }
}

// The eye moved sideways; pulled in towards the target when that puts it under the ground.
void Drift(CameraObject& camera, const GameRun& run, float s) {
    // Uses vSide from the last `Compute`. Positive s moves one way across the line of sight and
    // negative s the other.
    camera.vEye = camera.vEye + s * g_followFrame.vSide;
    if (IsBelowGround(camera.vEye, run)) PullInCamera(camera, run);
}

// blend is used only on message 1, where the state is restarted; a frame only continues that
// state.
Param FollowProc(Handle self, MoveCameraWork& work, int blend) {
    const Param type = PG::GetTaskMessage(self).GetType();
    CameraObject& camera = GetCurrentCamera();
    switch (type) {
    case TASKMSG_CREATE:
        g_followState.Start(work.preset_, camera, GetCameraGameRun(), camera.hTarget, blend);
        return 0;
    case TASKMSG_FRAME:
        g_followState.Update(work.preset_, camera, GetCameraGameRun(), camera.hTarget);
        return 0;
    case TASKMSG_DESTROY:
    case TASKMSG_NUMBER2:
        return 0;
    case TASKMSG_NUMBER:
        // This message stops the program, while the one above is answered 0 like destroy.
        VM_STOP("0");
        return -1;
    default:
        VM_ASSERT(!"Invalid State");
        return -1;
    }
}

}  // namespace

FollowState& GetFollowState() { return g_followState; }
FollowFrame& GetFollowFrame() { return g_followFrame; }
MoveCameraWork& GetMoveCameraWork1() { return g_moveWork1; }
MoveCameraWork& GetMoveCameraWork2() { return g_moveWork2; }
MoveCameraWork& GetMoveCameraWork3() { return g_moveWork3; }
MoveCameraWork& GetMoveCameraWork4() { return g_moveWork4; }
MoveCameraWork5& GetMoveCameraWork5() { return g_moveWork5; }

void FollowFrame::Compute(const CameraObject& camera, Handle hTask) {
    // Direction is asked before position. Both must answer, or the program stops.
    const Vector3* direction = MsgGetDirection.Send(hTask, Handle());
    const Vector3* position = MsgGetPosition.Send(hTask, Handle());
    VM_VERIFY(direction && position);
    vDir = *direction;
    vEye = camera.vEye;
    vPos = *position;
    vToHero = vPos - vEye;
    vToHeroUnit = Normalized(vToHero);
    fDist = Length3(vToHero);
    vFlat = Vector3{vToHero.x, 0.0f, vToHero.z};
    vFwd = Normalized(vFlat);
    fFlatDist = Length3(vFlat);
    vSide = Vector3{vFwd.z, 0.0f, -vFwd.x};
}

void FollowState::Start(const FollowPreset& preset, CameraObject& camera, const GameRun& run, Handle hTask,
                        int blend) {
    nEdgeFrames = 0;
    bBlending = blend;
    fT = 0.0f;
    g_followFrame.Compute(camera, hTask);
    vStartOffset = camera.vEye - g_followFrame.vPos;
    vStartLook = camera.vLookAt;
    // Step runs once so that vEndOffset is the preset's offset. BlendStep then moves the eye back
    // towards the old eye and shows the first blend frame at once. With blend 0, the following
    // frames call `Step` directly.
    Step(preset, camera, run, hTask);
    vEndOffset = camera.vEye - g_followFrame.vPos;
    BlendStep(camera, hTask);
}

void FollowState::Update(const FollowPreset& preset, CameraObject& camera, const GameRun& run, Handle hTask) {
    if (bBlending != 0)
        bBlending = BlendStep(camera, hTask);
    else
        Step(preset, camera, run, hTask);
}

int FollowState::BlendStep(CameraObject& camera, Handle hTask) {
    g_followFrame.Compute(camera, hTask);
    fT += FOLLOW_BLEND_STEP;
    if (fT > 1.0f) fT = 1.0f;
    const float v = 2.0f * fT < 1.0f ? 2.0f * fT : 1.0f;
    const Vector3 hero = g_followFrame.vPos;
    // The offsets are added to the target's current position, so the blend follows a moving
    // target. The look-at reaches the target halfway: at fT 0.25, v is 0.5, so the look-at lies
    // midway between the old one and the target.
    camera.vEye = hero + fT * vEndOffset + (1.0f - fT) * vStartOffset;
    camera.vLookAt = v * hero + (1.0f - v) * vStartLook;
    camera.ApplyView();
    // `Update` stores this in bBlending, so `Step` takes over on the frame after fT reaches 1.
    return fT < 1.0f ? 1 : 0;
}

int FollowState::Step(const FollowPreset& preset, CameraObject& camera, const GameRun& run, Handle hTask) {
    const SystemCore& core = GetSystemCore();
    g_followFrame.Compute(camera, hTask);
    const bool upOrDown = core.IsHeldUp() != 0 || core.IsHeldDown() != 0;
    // Left and right held together cancel, unless a pull-in moves the eye between them.
    const float drift = upOrDown ? FOLLOW_DRIFT_SLOW : FOLLOW_DRIFT_FAST;
    if (core.IsHeldLeft()) Drift(camera, run, drift);
    if (core.IsHeldRight()) Drift(camera, run, -drift);

    // Computed again because the drift moved the eye.
    g_followFrame.Compute(camera, hTask);
    ProbeAhead(camera, run, hTask);
    const FollowFrame& f = g_followFrame;
    const Vector3 hero = f.vPos;
    // Example: max 8 and a flat distance of 10 put the eye 8 back from the target along the
    // eye-to-target line. Its height is set below.
    if (f.fFlatDist > preset.fMaxDist) {
        camera.vEye = hero - preset.fMaxDist * f.vFwd;
    } else if (f.fFlatDist < preset.fMinDist) {
        camera.vEye = hero - preset.fMinDist * f.vFwd;
    } else if (nAheadClass < -1) {
        if (++nEdgeFrames > FOLLOW_EDGE_FRAMES) {
            nEdgeFrames = 0;
            camera.TargetRequest().RequestMove5();
        }
    } else {
        nEdgeFrames = 0;
    }
    // The height is reset from the target every frame, so the lift and the slide below are worked
    // out again each frame.
    camera.vEye.y = hero.y + preset.fHeight;

    GetGroundHeight(camera.vEye.x, camera.vEye.y, camera.vEye.z, run.spaceSystem);
    const float lifted = GetLastGroundData().fHeight + FOLLOW_GROUND_CLEARANCE;
    if (lifted > camera.vEye.y) {
        if (lifted < hero.y + preset.fMaxLift) {
            camera.vEye.y = lifted;
        } else {
            // Too high to climb over: slide sideways a little every frame.
            const Vector3 e = camera.vEye;
            camera.vEye = e + FOLLOW_SLIDE_STEP * f.vSide;
            // The other side is tried as the same step from the original eye. If both sides are
            // under the ground, the eye is pulled in.
            if (IsBelowGround(camera.vEye, run)) {
                camera.vEye = e - FOLLOW_SLIDE_STEP * f.vSide;
                if (IsBelowGround(camera.vEye, run)) PullInCamera(camera, run);
            }
        }
    }
    camera.vLookAt = hero;
    camera.ApplyView();
    camera.UpdateUnderwater(run);
    return 1;
}

void FollowState::ProbeAhead(CameraObject& camera, const GameRun& run, Handle hTask) {
    (void)camera, (void)hTask;
    const Vector3 hero = g_followFrame.vPos;
    // Probes along the full facing, vertical part included.
    const Vector3 ahead = hero + FOLLOW_PROBE_AHEAD * g_followFrame.vDir;
    GetGroundHeight(ahead.x, ahead.y, ahead.z, run.spaceSystem);
    float ground = GetLastGroundData().fHeight;
    // Deep water counts as ground: its surface less 0.5.
    const float water = run.GetWaterSurfaceLevel(WATER_DEEP);
    if (water > ground) ground = water;
    nAheadClass = ClassifyStep(ground, hero.y);
}

void MoveCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    InstallCameraProcess(process_);
}

int MoveCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    // Passed-on modes and the edge view leave every follow work.
    if (IsPassedOn(request.mode) || request.mode == CAMERA_MODE_MOVE5) return request.mode;
    const FieldAttributes& bits = request.ground.attributes;
    if (bit_ < 0) {
        // The bits are checked in this order, so ground with both the high and low bits picks mode
        // 11.
        if (bits.Test(FOLLOW_GROUND_BIT_HIGH)) return CAMERA_MODE_MOVE2;
        if (bits.Test(FOLLOW_GROUND_BIT_LOW)) return CAMERA_MODE_MOVE3;
        if (bits.Test(FOLLOW_GROUND_BIT_FAR)) return CAMERA_MODE_MOVE4;
        return CAMERA_MODE_NONE;
    }
    // Works 2 to 4 fall back to mode 2 when their bit clears. Work 1 then picks the next preset
    // from the bits on the following frame.
    return bits.Test(static_cast<std::size_t>(bit_)) ? CAMERA_MODE_NONE : CAMERA_MODE_MOVE1;
}

Param MoveCameraWork1Proc(Handle self) {
    // The first begin after the camera is made jumps to the follow position without a blend.
    const bool entering = PG::GetTaskMessage(self).GetType() == TASKMSG_CREATE;
    const Param reply = FollowProc(self, g_moveWork1, g_moveWork1.started);
    if (entering) g_moveWork1.started = 1;
    return reply;
}
Param MoveCameraWork2Proc(Handle self) { return FollowProc(self, g_moveWork2, 1); }
Param MoveCameraWork3Proc(Handle self) { return FollowProc(self, g_moveWork3, 1); }
Param MoveCameraWork4Proc(Handle self) { return FollowProc(self, g_moveWork4, 1); }

void MoveCameraWork5::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    InstallCameraProcess(&MoveCameraWork5Proc);
}

int MoveCameraWork5::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    // Mode 2, which this work's own process requests on input, is passed on and leads back to
    // follow.
    return IsPassedOn(request.mode) || request.mode == CAMERA_MODE_MOVE1 ? request.mode : CAMERA_MODE_NONE;
}

Param MoveCameraWork5Proc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    MoveCameraWork5& work = g_moveWork5;
    CameraObject& camera = GetCurrentCamera();
    if (type == TASKMSG_CREATE) {
        work.fT = 0.0f;
        work.vStartEye = camera.vEye;
        work.vStartLook = camera.vLookAt;
        g_followFrame.Compute(camera, camera.hTarget);
        const Vector3 hero = g_followFrame.vPos;
        // vEye is written here only to build the end point; the first frame overwrites it with the
        // blend. The end look-at is the unchanged one, so only the eye moves.
        camera.vEye = hero - EDGE_VIEW_BACK * g_followFrame.vDir;
        camera.vEye.y = hero.y + EDGE_VIEW_HEIGHT;
        work.vEndEye = camera.vEye;
        work.vEndLook = camera.vLookAt;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) {
        VM_ASSERT(!"Invalid State");
        return -1;
    }
    const SystemCore& core = GetSystemCore();
    // Any direction held asks for mode 2 and leaves the view untouched this frame.
    if (core.IsHeldUp() || core.IsHeldDown() || core.IsHeldLeft() || core.IsHeldRight()) {
        camera.TargetRequest().RequestMove1();
        return 0;
    }
    // The end points are fixed world points, so once fT is 1 the view no longer follows the
    // target.
    work.fT += EDGE_VIEW_STEP;
    if (work.fT > 1.0f) work.fT = 1.0f;
    camera.vEye = (1.0f - work.fT) * work.vStartEye + work.fT * work.vEndEye;
    camera.vLookAt = (1.0f - work.fT) * work.vStartLook + work.fT * work.vEndLook;
    camera.ApplyView();
    return 0;
}
