/*
 * Drives the lock-on view through two processes that share one work object. `Begin`, or a new
 * lock-on request, installs the blend process. On create it saves the current view as the start,
 * and each frame it recomputes the end from the current style and the locked task's live position,
 * then steps the blend. When the blend finishes it hands over to the track process, which redraws
 * the chosen style each frame. The view button in the track process advances `nStyle`, plays a
 * sound and reinstalls the blend, so every style change is blended from the view on screen.
 */
#include "task/game/camwork/camwork_lockon.h"

#include "common/report.h"
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/game_run.h"
#include "task/game/lockon_target.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

LockOnTargetCameraWork g_lockOnWork;

// View 0 stands the eye this far back along d, then clamps its height between `VIEW0_LOW` and
// `VIEW0_HIGH` above the target's feet.
constexpr float VIEW0_BACK = 2.0f;
constexpr float VIEW0_LOW = 1.5f;
constexpr float VIEW0_HIGH = 2.0f;
constexpr float VIEW1_HEIGHT = 1.7f;
constexpr float VIEW2_BACK = 0.25f;
constexpr float VIEW2_HEIGHT = 1.5f;

// The common frame of the views: P the target's centre, T the locked task, d the unit vector from
// P to T (the target's facing when the two meet), y0 the target's own height.
struct LockOnFrame {
    Vector3 p, t, d;
    float y0 = 0.0f;
};

// P is the target's feet raised by `LOCKON_CENTRE_LIFT`, and y0 lowers it back again. When the
// locked task sits exactly at P, the direction comes out zero-length, so the target's facing is
// used instead.
LockOnFrame FrameOf(const CameraObject& camera, Vector3 lock) {
    LockOnFrame f;
    f.p = camera.TargetPosition() + Vector3{0.0f, LOCKON_CENTRE_LIFT, 0.0f};
    f.t = lock;
    f.y0 = f.p.y - LOCKON_CENTRE_LIFT;
    f.d = Normalized(f.t - f.p);
    if (LengthSquared(f.d) == 0.0f) f.d = Normalized(camera.TargetDirection());
    return f;
}

// `out` is written only when a live locked task answers with a position; otherwise the caller gets
// false and `out` is left as it was.
bool LockedPosition(Vector3& out) {
    const Handle h = LiveLockOnTarget();
    if (h.IsNull()) return false;
    const Vector3* position = MsgGetPosition.Send(h, Handle());
    VM_VERIFY(position);
    out = *position;
    return true;
}

// Any style other than 1 or 2 falls to view 0, the only view that needs the game run for its
// ground test.
void RunStyle(CameraObject& camera, int style, Vector3 lock) {
    switch (style) {
    case 1: LockOnView1(camera, lock); break;
    case 2: LockOnView2(camera, lock); break;
    default: LockOnView0(camera, GetCameraGameRun(), lock); break;
    }
}

// `TASKMSG_NUMBER` is answered 0 here; every other message goes to the shared camera-process
// answer.
Param AnswerRest(Param type) { return type == TASKMSG_NUMBER ? 0 : AnswerCameraProcessRest(type); }

}  // namespace

LockOnTargetCameraWork& GetLockOnTargetCameraWork() { return g_lockOnWork; }

// Worked case: with the feet at y 0, P is at y 1. If the locked task is level with P, the eye also
// starts at y 1 and the clamp below lifts it to 1.5.
void LockOnView0(CameraObject& camera, const GameRun& run, Vector3 lock) {
    const LockOnFrame f = FrameOf(camera, lock);
    Vector3 eye = f.p - VIEW0_BACK * f.d;
    // Under the ground the eye walks out from P towards it and stops before the ground.
    if (IsBelowGround(eye, run)) {
        // s is the full 2-unit offset. Points are tested at t = 0.3, 0.5, 0.7 and 0.9, and the eye
        // takes the last point that was above ground. If none is under, the loop stops at t = 1,
        // the full offset, which is taken without a test.
        const Vector3 s = -VIEW0_BACK * f.d;
        Vector3 prev = f.p + 0.1f * s;
        float t = 0.1f;
        for (;;) {
            t += 0.2f;
            if (t > 1.0f) t = 1.0f;
            const Vector3 q = f.p + t * s;
            if (t == 1.0f) {
                eye = q;
                break;
            }
            if (IsBelowGround(q, run)) {
                eye = prev;
                break;
            }
            prev = q;
        }
    }
    if (eye.y < f.y0 + VIEW0_LOW) eye.y = f.y0 + VIEW0_LOW;
    if (eye.y > f.y0 + VIEW0_HIGH) eye.y = f.y0 + VIEW0_HIGH;
    camera.vEye = eye;
    camera.vLookAt = f.t;
}

// Views 1 and 2 use the three-dimensional d as it is: a task far above or below brings the eye
// close to the target's vertical line.
void LockOnView1(CameraObject& camera, Vector3 lock) {
    const LockOnFrame f = FrameOf(camera, lock);
    // Only the horizontal part of the unit d is used. For d = (0.6, 0.8, 0) the eye stands 0.6
    // back rather than 1, at a fixed 1.7 above the feet.
    camera.vEye = Vector3{f.p.x - f.d.x, f.y0 + VIEW1_HEIGHT, f.p.z - f.d.z};
    camera.vLookAt = f.t;
}

void LockOnView2(CameraObject& camera, Vector3 lock) {
    const LockOnFrame f = FrameOf(camera, lock);
    // The same as view 1 but a quarter of d back and 1.5 high, so the eye sits nearly inside the
    // target.
    camera.vEye = Vector3{f.p.x - VIEW2_BACK * f.d.x, f.y0 + VIEW2_HEIGHT, f.p.z - VIEW2_BACK * f.d.z};
    camera.vLookAt = f.t;
}

void LockOnTargetCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    InstallCameraProcess(&LockOnViewBlendProc);
}

int LockOnTargetCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    // Default goes back to the follow camera, look-at and talk are passed on as they are, and any
    // other mode answers `CAMERA_MODE_NONE`.
    switch (request.mode) {
    case CAMERA_MODE_DEFAULT: return CAMERA_MODE_MOVE1;
    case CAMERA_MODE_LOOKAT:
    case CAMERA_MODE_TALK: return request.mode;
    case CAMERA_MODE_LOCKON:
        InstallCameraProcess(&LockOnViewBlendProc);  // a new locked task: blend towards it afresh
        return CAMERA_MODE_NONE;
    default: return CAMERA_MODE_NONE;
    }
}

Param LockOnViewBlendProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    LockOnTargetCameraWork& work = g_lockOnWork;
    CameraObject& camera = GetCurrentCamera();
    Vector3 lock;
    if (type == TASKMSG_CREATE) {
        // Without a locked task at create, the start and end are not refreshed and keep the
        // previous blend's values.
        if (!LockedPosition(lock)) return 0;
        work.vStartEye = camera.vEye;
        work.vStartLook = camera.vLookAt;
        // `RunStyle` writes into the camera, so the end is read back from it. The blend step then
        // overwrites the camera with the blended view.
        RunStyle(camera, work.nStyle, lock);
        work.fT = 0.0f;
        work.vEndEye = camera.vEye;
        work.vEndLook = camera.vLookAt;
        return 0;
    }
    if (type != TASKMSG_FRAME) return AnswerRest(type);
    // Without a live locked task the lock-on task lets go and asks for the follow camera.
    if (!LockedPosition(lock)) return 0;
    RunStyle(camera, work.nStyle, lock);
    work.vEndEye = camera.vEye;
    work.vEndLook = camera.vLookAt;
    // At 0.1 a step the blend ends after ten frames, and the track process takes over.
    if (BlendViewStep(camera, work.vStartEye, work.vStartLook, work.vEndEye, work.vEndLook, work.fT, LOCKON_BLEND_STEP))
        InstallCameraProcess(&LockOnViewTrackProc);
    return 0;
}

Param LockOnViewTrackProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    LockOnTargetCameraWork& work = g_lockOnWork;
    CameraObject& camera = GetCurrentCamera();
    Vector3 lock;
    if (type == TASKMSG_CREATE) {
        // On create the track process draws view 0 whatever `nStyle` holds. From the next frame
        // on, `RunStyle` uses the kept style.
        if (LockedPosition(lock)) LockOnView0(camera, GetCameraGameRun(), lock);
        return 0;
    }
    if (type == TASKMSG_NUMBER2) {
        VM_STOP("0");
        return -1;
    }
    if (type != TASKMSG_FRAME) return AnswerRest(type);
    if (!LockedPosition(lock)) return 0;
    if (GetSystemCore().IsTriggeredView()) {
        PlaySe(LOCKON_STYLE_SOUND, 0);
        // The style wraps 0, 1, 2, 0; for example, 2 becomes 0.
        work.nStyle = (work.nStyle + 1) % LOCKON_STYLE_NUM;
        InstallCameraProcess(&LockOnViewBlendProc);
        return 0;
    }
    RunStyle(camera, work.nStyle, lock);
    camera.ApplyView();
    camera.UpdateUnderwater(GetCameraGameRun());
    return 0;
}
