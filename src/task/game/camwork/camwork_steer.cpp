/*
 * Implements the three player-steered works. The control work orbits the eye round a fixed pivot
 * while the run button is held. The look and telescope works are first-person views that turn the
 * target's head and body from the input. Each `Begin` raises its `active` flag and installs its
 * process, and `End` lowers the flag; `ResetSteeredCameraWorks` clears all three when a camera is
 * made. Control and telescope switch lock-on off for their run, but look does not. The
 * first-person works lock the play state and hide the status view on begin, and undo both on end.
 * Their processes hide the target on create and show it on destroy.
 */
#include "task/game/camwork/camwork_steer.h"

#include <cmath>

#include "common/report.h"
#include "d3dservice.h"
#include "drawer.h"
#include "orvcore.h"
#include "render_camera.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/game_run.h"
#include "task/game/task_statusview.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"

namespace {

ControlCameraWork g_controlWork;
LookCameraWork g_lookWork;
TelescopeCameraWork g_telescopeWork;

Param Unhandled(Param type) { return AnswerCameraProcessRest(type); }

// A null handle and a handle whose task is no longer enabled both count as gone.
bool IsLive(Handle h) { return !h.IsNull() && PG::EnableTaskHandle(h); }

// The status view shown or hidden through the owner of its spell field.
void ShowStatusView(int shown) {
    // The field is looked up by name on every call; the visibility message goes to the task that
    // owns it.
    SpellField* field = FindSpellField(GetSystemCore().spellSystem, STATUSVIEW_FIELD_NAME);
    MsgSetVisible.Send(field->GetTaskHandle(), shown, Handle());
}

// The first-person works' common start and end.
void BeginFirstPerson(CameraObject& camera) {
    camera.SetFirstPerson(1);
    GetCameraGameRun().LockPlayState();
    ShowStatusView(0);
}
void EndFirstPerson(CameraObject& camera) {
    // This undoes `BeginFirstPerson` in the same order. Only then, with a live target, is the eye
    // set behind the player at the restore height and distance and pulled in.
    camera.SetFirstPerson(0);
    GameRun& run = GetCameraGameRun();
    run.UnlockPlayState();
    ShowStatusView(1);
    // A target that is gone leaves the view where it is.
    if (!IsLive(camera.hTarget)) return;
    RestoreBehindPlayer(camera, run, FIRST_PERSON_RESTORE_HEIGHT, FIRST_PERSON_RESTORE_DISTANCE);
    PullInCamera(camera, run);
}

// The entry of a first-person process: zoom 1, the head level, the target hidden; its eye height.
float EnterFirstPerson(CameraObject& camera) {
    // Zoom 1 is the widest view. The pitch is levelled so the head starts straight, and the value
    // returned is the eye height the target reports.
    camera.fZoom = 1.0f;
    MsgSetPitch.Send(camera.hTarget, 0.0f, Handle());
    MsgSetVisible.Send(camera.hTarget, 0, Handle());
    return MsgGetValue.Send(camera.hTarget, VALUE_EYE_HEIGHT, Handle());
}
void LeaveFirstPerson(CameraObject& camera) {
    ResetFieldOfView();
    // The field of view is reset even when the target is gone, but showing the target needs it
    // alive.
    if (IsLive(camera.hTarget)) MsgSetVisible.Send(camera.hTarget, 1, Handle());
}

// One frame of a first-person view: the input turns the head (pitch, limited) and the body (yaw),
// the eye stands `height` above the target's feet and `back` behind its facing.
void FirstPersonFrame(CameraObject& camera, float height, float back) {
    const SystemCore& core = GetSystemCore();
    const Handle hTarget = camera.hTarget;
    // The turn step scales with zoom: at zoom 1 it is the full `LOOK_STEP`, at zoom 0 half of it,
    // so a narrowed telescope turns more slowly.
    const float step = (camera.fZoom * 0.5f + 0.5f) * LOOK_STEP;
    float pitch = MsgGetPitch.Send(hTarget, Handle());
    float yaw = MsgGetYaw.Send(hTarget, Handle());
    const Vector3 d = camera.TargetDirection();
    const Vector3 p = camera.TargetPosition();
    // Left wins over right and up over down when both are held. Pitch is clamped only on the side
    // it moved towards.
    if (core.IsHeldLeft()) {
        yaw -= step;
    } else if (core.IsHeldRight()) {
        yaw += step;
    }
    if (core.IsHeldUp()) {
        pitch += step;
        if (pitch > LOOK_PITCH_UP) pitch = LOOK_PITCH_UP;
    } else if (core.IsHeldDown()) {
        pitch -= step;
        if (pitch < LOOK_PITCH_DOWN) pitch = LOOK_PITCH_DOWN;
    }
    // The unit forward z is pitched and then yawed. The resulting e is both the look direction and
    // the target's new facing, so the body turns with the view.
    const Matrix4 m = MultiplyMatrix(RotationXMatrix(pitch), RotationYMatrix(yaw));
    const Vector3 e = TransformCoord(Vector3{0.0f, 0.0f, 1.0f}, m);
    // d was read before this frame's turn, so the `back` offset uses the facing from the previous
    // frame.
    camera.vEye = p + Vector3{0.0f, height, 0.0f} - back * d;
    camera.vLookAt = camera.vEye + e;
    MsgSetPitch.Send(hTarget, pitch, Handle());
    MsgSetYaw.Send(hTarget, yaw, Handle());
    MsgSetDirection.Send(hTarget, &e, Handle());
    camera.ApplyView();
    camera.UpdateUnderwater(GetCameraGameRun());
}

// A zoom step of `delta`, kept within 0 (narrowest) and 1 (widest).
float ZoomStep(float zoom, float delta) {
    // For example, 0.95 + 0.1 gives 1, and 0.05 − 0.1 gives 0.
    zoom += delta;
    return zoom < 0.0f ? 0.0f : (zoom > 1.0f ? 1.0f : zoom);
}

// The round view's mask over the whole window: the resident picture of texture slot 6 that the
// global script loads, at the display offset, as wide and high as the window the 256-unit screen
// is measured against.
Sprite2D* CreateTelescopeMask() {
    Sprite2D* sprite = PG::NewSprite<Sprite2D>();  // reports an empty sprite pool
    // Both sides use the window size, so the mask is drawn square.
    VM_VERIFY(sprite);
    Sprite2DDrawRec& rec = sprite->rec;
    const Vector2 offset = GetTextOffset();
    rec.x = static_cast<std::int32_t>(offset.x);
    rec.y = static_cast<std::int32_t>(offset.y);
    rec.displayWidth = static_cast<std::uint16_t>(GetWindowSize());
    rec.displayHeight = static_cast<std::uint16_t>(GetWindowSize());
    SetSpriteImage(sprite, TELESCOPE_MASK_TEXTURE, TELESCOPE_MASK_RECT);
    rec.attribute = TELESCOPE_MASK_ATTRIBUTE;
    rec.alpha = 255;
    PG::LinkSprite(sprite, TELESCOPE_MASK_PRIORITY, 0);
    return sprite;
}

}  // namespace

ControlCameraWork& GetControlCameraWork() { return g_controlWork; }
LookCameraWork& GetLookCameraWork() { return g_lookWork; }
TelescopeCameraWork& GetTelescopeCameraWork() { return g_telescopeWork; }

int IsLookWorkActive() { return g_lookWork.active; }
int IsTelescopeWorkActive() { return g_telescopeWork.active; }
int IsControlWorkActive() { return g_controlWork.active; }

void ResetSteeredCameraWorks() {
    g_controlWork.active = 0;
    g_lookWork.active = 0;
    g_telescopeWork.active = 0;
}

// ---- Control ----

void ControlCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    // The flag is raised before the process is installed, so `IsControlWorkActive` answers 1 from
    // this call on.
    active = 1;
    DisableLockOn(GetCurrentCamera().lockOn);
    InstallCameraProcess(&ControlCameraProc);
}

void ControlCameraWork::End(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    active = 0;
    EnableLockOn(GetCurrentCamera().lockOn);
}

int ControlCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    // Lock-on requests fall to `CAMERA_MODE_NONE`, as do all modes other than default and look-at.
    if (request.mode == CAMERA_MODE_DEFAULT) return CAMERA_MODE_MOVE1;
    if (request.mode == CAMERA_MODE_LOOKAT) return CAMERA_MODE_LOOKAT;
    return CAMERA_MODE_NONE;
}

Param ControlCameraProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    ControlCameraWork& work = g_controlWork;
    CameraObject& camera = GetCurrentCamera();
    if (type == TASKMSG_CREATE) {
        // The pivot is the look-at point raised by `CONTROL_PIVOT_LIFT`, fixed for the whole run.
        // Distance and unit direction from it are stored, and the two fixed turn matrices are
        // built once.
        work.vPivot = camera.vLookAt + Vector3{0.0f, CONTROL_PIVOT_LIFT, 0.0f};
        const Vector3 v = camera.vEye - work.vPivot;
        work.fDist = Length3(v);
        work.vOffset = Normalized(v);
        work.mTurnLeft = RotationYMatrix(-CONTROL_TURN);
        work.mTurnRight = RotationYMatrix(CONTROL_TURN);
        return 0;
    }
    if (type == TASKMSG_NUMBER) {
        VM_STOP("0");
        return -1;
    }
    if (type != TASKMSG_FRAME) return Unhandled(type);
    const SystemCore& core = GetSystemCore();
    const GameRun& run = GetCameraGameRun();
    const Vector3 p = camera.TargetPosition();
    // Letting go of run asks the target's request for the default mode, which `Query` answers with
    // the follow camera.
    if (!core.IsHeldRun()) {
        camera.TargetRequest().RequestDefault();
        return 0;
    }
    // Both sides may turn in one frame: the turns cancel, the eye is pulled in twice.
    if (core.IsHeldLeft()) {
        // The eye is rebuilt each turn from the pivot, the stored distance and the renormalised
        // offset. Whatever `PullInCamera` does to it, that change never carries into the next
        // turn, and rounding never changes the distance.
        work.vOffset = Normalized(TransformCoord(work.vOffset, work.mTurnLeft));
        camera.vEye = work.vPivot + work.fDist * work.vOffset;
        PullInCamera(camera, run);
    }
    if (core.IsHeldRight()) {
        work.vOffset = Normalized(TransformCoord(work.vOffset, work.mTurnRight));
        camera.vEye = work.vPivot + work.fDist * work.vOffset;
        PullInCamera(camera, run);
    }
    // The look-at point follows the target's current position, not the pivot.
    camera.vLookAt = p;
    camera.ApplyView();
    camera.UpdateUnderwater(run);
    return 0;
}

// ---- Look ----

void LookCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    // Look keeps lock-on on, and its `Query` passes lock-on and look-at requests through.
    active = 1;
    BeginFirstPerson(GetCurrentCamera());
    InstallCameraProcess(&LookCameraProc);
}

void LookCameraWork::End(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    active = 0;
    EndFirstPerson(GetCurrentCamera());
}

int LookCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    if (request.mode == CAMERA_MODE_DEFAULT) return CAMERA_MODE_MOVE1;
    if (request.mode == CAMERA_MODE_LOCKON || request.mode == CAMERA_MODE_LOOKAT) return request.mode;
    return CAMERA_MODE_NONE;
}

Param LookCameraProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    LookCameraWork& work = g_lookWork;
    CameraObject& camera = GetCurrentCamera();
    if (type == TASKMSG_CREATE) {
        // The height reported on entry is also the ceiling that run can raise back to.
        work.fMaxHeight = work.fHeight = EnterFirstPerson(camera);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        LeaveFirstPerson(camera);
        return 0;
    }
    if (type != TASKMSG_FRAME) return Unhandled(type);
    const SystemCore& core = GetSystemCore();
    if (core.IsHeldRun()) {
        // With both buttons held at the ceiling, run clamps the height to the maximum and attack
        // then lowers it, leaving it one `LOOK_HEIGHT_STEP` below.
        work.fHeight += LOOK_HEIGHT_STEP;
        if (work.fHeight > work.fMaxHeight) work.fHeight = work.fMaxHeight;
    }
    if (core.IsHeldAttack()) {
        work.fHeight -= LOOK_HEIGHT_STEP;
        if (work.fHeight < LOOK_HEIGHT_MIN) work.fHeight = LOOK_HEIGHT_MIN;
    }
    FirstPersonFrame(camera, work.fHeight, LOOK_EYE_BACK);
    return 0;
}

// ---- Telescope ----

void TelescopeCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    active = 1;
    CameraObject& camera = GetCurrentCamera();
    DisableLockOn(camera.lockOn);
    BeginFirstPerson(camera);
    InstallCameraProcess(&TelescopeCameraProc);
}

void TelescopeCameraWork::End(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    active = 0;
    CameraObject& camera = GetCurrentCamera();
    EnableLockOn(camera.lockOn);
    EndFirstPerson(camera);
}

int TelescopeCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    if (request.mode == CAMERA_MODE_DEFAULT) return CAMERA_MODE_MOVE1;
    if (request.mode == CAMERA_MODE_LOOKAT) return CAMERA_MODE_LOOKAT;
    return CAMERA_MODE_NONE;
}

Param TelescopeCameraProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    TelescopeCameraWork& work = g_telescopeWork;
    CameraObject& camera = GetCurrentCamera();
    if (type == TASKMSG_CREATE) {
        work.fHeight = EnterFirstPerson(camera);
        // The mask is made on every create and freed on destroy; the null test keeps a second
        // destroy from freeing it again.
        work.pMask = CreateTelescopeMask();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        // Zoom is reset to 1 here, and `LeaveFirstPerson` then resets the field of view to match.
        camera.fZoom = 1.0f;
        if (work.pMask != nullptr) {
            PG::UnlinkSprite(work.pMask);
            PG::FreeSprite(work.pMask);
            work.pMask = nullptr;
        }
        LeaveFirstPerson(camera);
        return 0;
    }
    if (type != TASKMSG_FRAME) return Unhandled(type);
    const SystemCore& core = GetSystemCore();
    // Attack widens towards 1 and run narrows towards 0. Held together they cancel unless one side
    // hits its limit first, and the field of view is refreshed after each change.
    if (core.IsHeldAttack()) {
        camera.fZoom = ZoomStep(camera.fZoom, TELESCOPE_ZOOM_STEP);
        SetFieldOfView(camera.fZoom);
    }
    if (core.IsHeldRun()) {
        camera.fZoom = ZoomStep(camera.fZoom, -TELESCOPE_ZOOM_STEP);
        SetFieldOfView(camera.fZoom);
    }
    // A back of 0 puts the eye straight above the target's feet at the reported eye height.
    FirstPersonFrame(camera, work.fHeight, 0.0f);
    return 0;
}
