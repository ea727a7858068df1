/*
 * Holds the camera's view state and the routines its works share. `Init` puts eye and look-at on
 * the target, attaches the four view spheres and their hidden markers at the eye, and makes the
 * work task and the hidden underwater tint. `Destroy` releases those and the lock-on task. Works
 * move `vEye` and `vLookAt` and then call `ApplyView`, which derives `vDir` from them and moves
 * the spheres, so it has to follow every change to the eye or look-at. The ground helpers sample
 * points between the target's centre and the eye to keep the eye above the ground.
 */
#include "task/game/camwork/camera_object.h"

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "render_camera.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/camwork/camera_work.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

constexpr Vector3 kTargetCentre{0.0f, CAMERA_TARGET_HEIGHT, 0.0f};

// The tint starts hidden (ATR_HIDE) with texturing off, as a 512 × 512 tinted square at the
// screen's corner. `UpdateUnderwater` only toggles whether it is shown. Stops when the pool gives
// no sprite.
Sprite2D* CreateUnderwaterTint() {
    Sprite2D* sprite = PG::NewSprite<Sprite2D>();  // reports an empty sprite pool
    VM_VERIFY(sprite);
    sprite->rec.x = 0;
    sprite->rec.y = 0;
    SpriteImageRec image;
    image.textureSlot = 0;
    image.width = CAMERA_TINT_SIZE;
    image.height = CAMERA_TINT_SIZE;
    SetSpriteImageRec(sprite, image);
    sprite->rec.textureSlot = 1;
    sprite->rec.colour = CAMERA_TINT_COLOR;
    sprite->rec.alpha = CAMERA_TINT_ALPHA;
    sprite->rec.attribute = ATR_HIDE | ATR_DISABLE_TEXTURE;
    PG::LinkSprite(sprite, CAMERA_TINT_PRIORITY, 0);
    return sprite;
}

}  // namespace

void CameraObject::Init(Handle hTargetTask, GameRun& run, Handle hCameraTask) {
    hTarget = hTargetTask;
    vEye = TargetPosition();
    // The first follow blend starts from the look-at point: it starts on the target, as the eye.
    vLookAt = vEye;
    // vDir stays zero until the first `ApplyView`.
    vDir = Vector3{};
    Space* root = run.GetSpaceSystem().GetRoot();
    VM_VERIFY(root);
    // Each sphere starts at the eye with its base radius. The first `PlaceSpheres` gives them
    // their real centres.
    for (int i = 0; i < CAMERA_SPHERE_NUM; ++i) {
        const CameraSphereSpec& spec = kCameraSpheres[i];
        sphere[i].Attach(root, CAMERA_SPHERE_CATEGORY, hCameraTask, vEye.x, vEye.y, vEye.z, spec.fRadius);
        sphere[i].dwAttribute = spec.dwFlag;
        marker[i].Create(vEye.x, vEye.y, vEye.z, spec.fRadius);
        marker[i].SetColor(spec.dwColor);
        marker[i].SetMode(2);
        marker[i].SetVisible(false);
    }
    fZoom = 1.0f;
    firstPerson = 0;
    hWorkTask = PG::CreateTask(&CameraIdleProc, CAMERA_WORK_TASK_PRIORITY, nullptr);
    pUnderwater = CreateUnderwaterTint();
}

// A part is released only if it exists, and its handle or pointer is then reset, so a second call
// finds nothing left to free. The sprite is unlinked before it is freed.
void CameraObject::Destroy() {
    if (pUnderwater != nullptr) {
        PG::UnlinkSprite(pUnderwater);
        PG::FreeSprite(pUnderwater);
        pUnderwater = nullptr;
    }
    if (PG::EnableTaskHandle(hWorkTask)) PG::KillTask(hWorkTask);
    hWorkTask = Handle();
    for (int i = 0; i < CAMERA_SPHERE_NUM; ++i) {
        if (sphere[i].pSpace != nullptr) sphere[i].Detach();
        marker[i].Destroy();
    }
    if (PG::EnableTaskHandle(lockOn.hTask)) PG::KillTask(lockOn.hTask);
    lockOn.hTask = Handle();
    lockOn.hTarget = Handle();
}

// Sent with a null sender and stops when the target gives no position. The value is returned, not
// the pointer.
Vector3 CameraObject::TargetPosition() const {
    const Vector3* position = MsgGetPosition.Send(hTarget, Handle());
    VM_VERIFY(position);
    return *position;
}

Vector3 CameraObject::TargetDirection() const {
    const Vector3* direction = MsgGetDirection.Send(hTarget, Handle());
    VM_VERIFY(direction);
    return *direction;
}

CameraWorkRequest& CameraObject::TargetRequest() const {
    CameraWorkRequest* request = MsgGetCameraRequest.Send(hTarget, Handle());
    VM_VERIFY(request);
    return *request;
}

void CameraObject::ApplyView() {
    // vDir must be updated before `PlaceSpheres`, which places spheres 1 to 3 along it.
    vDir = Normalized(vLookAt - vEye);
    gRenderCamera.SetViewParams(vEye, vLookAt);
    PlaceSpheres();
}

void CameraObject::PlaceSpheres() {
    const Vector3 target = TargetPosition();
    for (int i = 0; i < CAMERA_SPHERE_NUM; ++i) {
        const CameraSphereSpec& spec = kCameraSpheres[i];
        Vector3 centre;
        float radius = spec.fRadius;
        if (i == 0) {
            // In first person, sphere 0 sits one unit behind the eye, since vDir is unit length.
            // Otherwise it sits 60% of the way from target to eye: target (0,0,0) and eye (0,0,10)
            // give a centre of (0,0,6).
            centre = firstPerson != 0 ? vEye - vDir : target + 0.6f * (vEye - target);
        } else {
            centre = vEye + spec.fAhead * vDir;
            // Zoom 0.5 turns sphere 1's radius of 4 into 4 + 15 × 0.5 = 11.5.
            radius += CAMERA_ZOOM_WIDENING * (1.0f - fZoom);
        }
        sphere[i].sphere.Set(centre.x, centre.y, centre.z, radius);
        marker[i].fScale = radius;
        marker[i].SetTransform(centre);
    }
}

void CameraObject::UpdateUnderwater(const GameRun& run) {
    if (pUnderwater != nullptr) SetSpriteShown(pUnderwater->rec.attribute, run.GetWaterLevel() > vEye.y);
}

CameraObject& GetCurrentCamera() {
    CameraObject* camera = GetCameraGlobals().pCamera;
    VM_VERIFY(camera);
    return *camera;
}

GameRun& GetCameraGameRun() {
    GameRun* run = GetCameraGlobals().pGameRun;
    VM_VERIFY(run);
    return *run;
}

void InstallCameraProcess(TaskProc process) { PG::ChangeTaskProcess(GetCurrentCamera().hWorkTask, process); }

bool IsBelowGround(Vector3 point, const GameRun& run) {
    // The query fills the last ground data that the next line reads, so no other ground query may
    // come between the two.
    GetGroundHeight(point.x, point.y, point.z, run.spaceSystem);
    return point.y < GetLastGroundData().fHeight;
}

// Samples a + t × (b − a). If the very first sample is already below the ground, it is returned
// itself. The clamp makes t land exactly on 1, so the loop ends. With t0 0.1, step 0.1 and ground
// under the 0.4 sample, out is the 0.3 sample and 1 is returned.
int WalkToGround(Vector3& out, const GameRun& run, Vector3 a, Vector3 b, float t0, float step) {
    const Vector3 d = b - a;
    float t = t0;
    Vector3 p = a + t * d;
    if (IsBelowGround(p, run)) {
        out = p;
        return 1;
    }
    for (;;) {
        t += step;
        if (t > 1.0f) t = 1.0f;
        const Vector3 q = a + t * d;
        if (IsBelowGround(q, run)) {
            out = p;
            return 1;
        }
        if (t == 1.0f) {
            out = p;
            return 0;
        }
        p = q;
    }
}

int PullInCamera(CameraObject& camera, const GameRun& run) {
    const Vector3 from = camera.TargetPosition() + kTargetCentre;
    // The result is ignored, so the eye is moved whether or not the ground stopped the walk.
    WalkToGround(camera.vEye, run, from, camera.vEye, 0.1f, 0.1f);
    return 1;
}

int RestoreBehindPlayer(CameraObject& camera, const GameRun& run, float height, float distance) {
    const Vector3 dir = camera.TargetDirection();
    const Vector3 p = camera.TargetPosition() + kTargetCentre;
    // Only the horizontal part of the facing counts, so a tilted facing neither lifts nor sinks
    // the eye.
    const Vector3 h = Normalized(Vector3{dir.x, 0.0f, dir.z});
    // Example: height 2, distance 4 and facing +z give d (0, 1, −4). The samples at t 0.3, 0.5,
    // 0.7 and 0.9 are tested, and the end sample at t = 1 is taken untested.
    const Vector3 d = Vector3{0.0f, height / 2.0f, 0.0f} - distance * h;
    Vector3 prev = p + 0.1f * d;
    float t = 0.1f;
    for (;;) {
        t += 0.2f;
        if (t > 1.0f) t = 1.0f;
        const Vector3 q = p + t * d;
        if (t == 1.0f) {
            camera.vEye = q;
            break;
        }
        if (IsBelowGround(q, run)) {
            camera.vEye = prev;
            break;
        }
        prev = q;
    }
    // prev starts at 0.1 × d, so the eye equals the centre only when d is zero, as with height and
    // distance both 0. The eye then goes one unit along the facing and `height` up.
    if (VectorEquals(camera.vEye, p)) camera.vEye = p + h + Vector3{0.0f, height, 0.0f};
    camera.ApplyView();
    return 1;
}

Param CameraIdleProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

Vector3 LerpPoint(Vector3 a, Vector3 b, float t) { return (1.0f - t) * a + t * b; }

bool BlendViewStep(CameraObject& camera, const Vector3& startEye, const Vector3& startLook, const Vector3& endEye,
                   const Vector3& endLook, float& t, float step) {
    // With step 0.05 from t 0, the twentieth call finishes. t belongs to the caller, which resets
    // it to start a new blend.
    t += step;
    if (t > 1.0f) t = 1.0f;
    camera.vEye = LerpPoint(startEye, endEye, t);
    camera.vLookAt = LerpPoint(startLook, endLook, t);
    camera.ApplyView();
    return t >= 1.0f;
}

Param AnswerCameraProcessRest(Param type) {
    // Frame messages are not answered here, so each process must handle frames itself before
    // passing the rest on.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param CameraHoldProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    return type == TASKMSG_FRAME ? 0 : AnswerCameraProcessRest(type);
}
