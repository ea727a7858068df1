/*
 * Implements the back, talk and game-over works. Each is a file-static object holding the state
 * its task process reads. Each `Begin` turns lock-on off and installs a process on the camera's
 * work task. The back and talk works turn lock-on on again in `End`; the game-over work never
 * does. The back work ends by requesting the default mode, and the talk work holds its view until
 * mode 1 or 8 is asked for.
 */
#include "task/game/camwork/camwork_back.h"

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "system/tools/geometry_vector.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/game_run.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

BackCameraWork g_backWork;
TalkCameraWork g_talkWork;
GameOverCameraWork g_gameOverWork;

Param Unhandled(Param type) { return AnswerCameraProcessRest(type); }

}  // namespace

BackCameraWork& GetBackCameraWork() { return g_backWork; }
TalkCameraWork& GetTalkCameraWork() { return g_talkWork; }
GameOverCameraWork& GetGameOverCameraWork() { return g_gameOverWork; }

// ---- Back ----

void BackCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    CameraObject& camera = GetCurrentCamera();
    DisableLockOn(camera.lockOn);
    vPos = camera.TargetPosition();
    vDir = camera.TargetDirection();
    // Example: target at the origin facing (0,0,1) and eye at (3,2,0) give c = (3,2,0) and fDist ≈
    // 3.61. The end offset (0, 2, −3.61) then lies straight behind the target at the eye's height.
    const Vector3 c = camera.vEye - vPos;
    fDist = Length3(c);
    vEndOffset = Vector3{0.0f, c.y, 0.0f} - fDist * vDir;
    vStartOffset = c;
    fT = 0.0f;
    // flag 1 blends. Flag 0 jumps to the end position at once, and only the finish process runs.
    if (request.flag != 0) {
        InstallCameraProcess(&BackBlendProc);
        return;
    }
    camera.vLookAt = vPos;
    camera.vEye = vPos + vEndOffset;
    PullInCamera(camera, GetCameraGameRun());
    camera.ApplyView();
    InstallCameraProcess(&BackFinishProc);
}

void BackCameraWork::End(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    EnableLockOn(GetCurrentCamera().lockOn);
}

int BackCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    // All other requests except look and telescope are dropped here. Game over still gets through
    // `Update`.
    if (request.mode == CAMERA_MODE_DEFAULT) return CAMERA_MODE_MOVE1;
    if (request.mode == CAMERA_MODE_LOOK || request.mode == CAMERA_MODE_TELESCOPE) return request.mode;
    return CAMERA_MODE_NONE;
}

Param BackBlendProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type != TASKMSG_FRAME) return Unhandled(type);
    BackCameraWork& work = g_backWork;
    CameraObject& camera = GetCurrentCamera();
    work.fT += BACK_BLEND_STEP;
    if (work.fT > 1.0f) work.fT = 1.0f;
    // The eye keeps its distance while it swings, then is pulled in short of the ground.
    const Vector3 o = Normalized(LerpPoint(work.vStartOffset, work.vEndOffset, work.fT));
    // The target is read again each frame, but the offsets stay those of `Begin`. The swing
    // therefore follows a moving target but not its turns.
    const Vector3 hero = camera.TargetPosition();
    camera.vLookAt = hero;
    camera.vEye = hero + work.fDist * o;
    PullInCamera(camera, GetCameraGameRun());
    camera.ApplyView();
    if (work.fT >= 1.0f) InstallCameraProcess(&BackFinishProc);
    return 0;
}

Param BackFinishProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type != TASKMSG_FRAME) return Unhandled(type);
    // Sent every frame until the machine switches. `Query` maps the default request to mode 2.
    GetCurrentCamera().TargetRequest().RequestDefault();
    return 0;
}

// ---- Talk ----

void TalkCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    CameraObject& camera = GetCurrentCamera();
    DisableLockOn(camera.lockOn);
    const Vector3 d = camera.TargetDirection();
    const Vector3 p = camera.TargetPosition();
    const Vector2 a = NormalizeXZ(d);
    const Vector2 b = NormalizeXZ(camera.vEye - p);
    // The camera keeps its side of the target and its front or back half; the dead zone counts
    // as the positive side.
    const int side = SideOfPerpendicular(a, b);
    const int front = SideOfDirection(a, b);
    // n is the facing turned a quarter in the ground plane.
    const Vector3 n{a.y, 0.0f, -a.x};
    const Vector3 g = (side == -1 ? -TALK_SIDE : TALK_SIDE) * n + (front == -1 ? -1.0f : 1.0f) * d;
    // Example: facing (0,0,1) with n (1,0,0), and side and front both positive, give g = (1.5, 0,
    // 1). The eye then ends at the target + (1.2, 0.75, 0.8).
    vEndEye = p + TALK_REACH * g + Vector3{0.0f, TALK_EYE_LIFT, 0.0f};
    vEndLook = p + TALK_LOOK_AHEAD * d + Vector3{0.0f, TALK_LOOK_LIFT, 0.0f};
    vStartEye = camera.vEye;
    vStartLook = camera.vLookAt;
    fT = 0.0f;
    // Both end points are fixed here, so the blend does not follow a target that moves.
    InstallCameraProcess(&TalkBlendProc);
}

void TalkCameraWork::End(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    EnableLockOn(GetCurrentCamera().lockOn);
}

int TalkCameraWork::Query(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)machine;
    if (request.mode == CAMERA_MODE_DEFAULT) return CAMERA_MODE_MOVE1;
    if (request.mode == CAMERA_MODE_LOOKAT) return CAMERA_MODE_LOOKAT;
    return CAMERA_MODE_NONE;
}

Param TalkBlendProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type != TASKMSG_FRAME) return Unhandled(type);
    TalkCameraWork& work = g_talkWork;
    CameraObject& camera = GetCurrentCamera();
    if (BlendViewStep(camera, work.vStartEye, work.vStartLook, work.vEndEye, work.vEndLook, work.fT, TALK_BLEND_STEP))
        InstallCameraProcess(&TalkHoldProc);
    return 0;
}

Param TalkHoldProc(Handle self) { return CameraHoldProc(self); }

// ---- Game over ----

void GameOverCameraWork::Begin(CameraWorkRequest& request, CameraModeMachine& machine) {
    (void)request, (void)machine;
    // `End` is empty and `Query` answers 0. With `Update` forcing mode 12, this work never ends
    // and lock-on stays off.
    DisableLockOn(GetCurrentCamera().lockOn);
    GetCameraGameRun().LockPlayState();
    InstallCameraProcess(&GameOverProc);
}

Param GameOverProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    GameOverCameraWork& work = g_gameOverWork;
    CameraObject& camera = GetCurrentCamera();
    // Message 1 arrives while `Begin` installs the process, so the circle starts where the
    // previous work left the eye, 2 units out.
    if (type == TASKMSG_CREATE) {
        work.vPos = camera.TargetPosition();
        work.vOffset = GAMEOVER_RADIUS * Normalized(camera.vEye - work.vPos);
        work.mTurn = RotationYMatrix(GAMEOVER_TURN);
        return 0;
    }
    if (type == TASKMSG_NUMBER) return 0;
    if (type != TASKMSG_FRAME) return Unhandled(type);
    const GameRun& run = GetCameraGameRun();
    // The offset turns about the vertical axis through vPos.
    work.vOffset = TransformCoord(work.vOffset, work.mTurn);
    camera.vEye = work.vPos + work.vOffset;
    // Where the next point of the circle is under the ground the picture holds.
    const Vector3 next = work.vPos + TransformCoord(work.vOffset, work.mTurn);
    GetGroundHeight(next.x, next.y, next.z, run.spaceSystem);
    // vEye moves on even while the view is not applied. The circle keeps turning, and the picture
    // resumes once a point comes out above the ground; the tint still follows vEye.
    if (next.y > GetLastGroundData().fHeight) {
        camera.vLookAt = work.vPos;
        camera.ApplyView();
    }
    camera.UpdateUnderwater(run);
    return 0;
}
