#include "task/game/sub_camera.h"

#include <cstring>

#include "common/report.h"
#include "orvservice.h"
#include "system/script/script_command.h"
#include "task/game/camwork/camwork_back.h"
#include "task/game/camwork/camwork_follow.h"
#include "task/game/camwork/camwork_lockon.h"
#include "task/game/camwork/camwork_lookat.h"
#include "task/game/camwork/camwork_steer.h"
#include "task/game/camera_command.h"
#include "task/game/sub_game.h"
#include "task/game/task_camera.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

TypedMessage<void, CameraWorkRequest*> MsgGetCameraRequest;

namespace {

CameraModeMachine g_machine;
CameraGlobals g_globals;


}  // namespace

// ---- Requests ----

int CameraWorkRequest::RequestDefault() {
    mode = CAMERA_MODE_DEFAULT;
    return 1;
}
int CameraWorkRequest::RequestMove1() {
    mode = CAMERA_MODE_MOVE1;
    return 1;
}
int CameraWorkRequest::RequestBack(bool cut) {
    mode = CAMERA_MODE_BACK;
    flag = cut ? 0 : 1;
    return 1;
}
int CameraWorkRequest::RequestMode4() {
    mode = CAMERA_MODE_4;
    return 1;
}
int CameraWorkRequest::RequestControl() {
    mode = CAMERA_MODE_CONTROL;
    return 1;
}
int CameraWorkRequest::RequestTelescope() {
    mode = CAMERA_MODE_TELESCOPE;
    return 1;
}
int CameraWorkRequest::RequestLook() {
    mode = CAMERA_MODE_LOOK;
    return 1;
}
int CameraWorkRequest::RequestLookAt(float x, float y, float z, float tx, float ty, float tz, int interpolate,
                                     float speed) {
    mode = CAMERA_MODE_LOOKAT;
    vEye = Vector3{x, y, z};
    vTarget = Vector3{tx, ty, tz};
    flag = interpolate;
    fSpeed = speed;
    return 1;
}
int CameraWorkRequest::RequestMove3() {
    mode = CAMERA_MODE_MOVE3;
    return 1;
}
int CameraWorkRequest::RequestMove2() {
    mode = CAMERA_MODE_MOVE2;
    return 1;
}
int CameraWorkRequest::RequestGameOver() {
    mode = CAMERA_MODE_GAMEOVER;
    return 1;
}
int CameraWorkRequest::RequestLockOn(Handle hTarget) {
    (void)hTarget;
    mode = CAMERA_MODE_LOCKON;
    return 1;
}
int CameraWorkRequest::RequestScript() {
    mode = CAMERA_MODE_SCRIPT;
    return 1;
}
int CameraWorkRequest::RequestTalk() {
    mode = CAMERA_MODE_TALK;
    return 1;
}
int CameraWorkRequest::RequestMove5() {
    mode = CAMERA_MODE_MOVE5;
    return 1;
}

// ---- The machine ----

CameraModeMachine& GetCameraModeMachine() { return g_machine; }

void CameraModeMachine::Start(int m, CameraWorkSelector select, CameraWorkRequest& request) {
    pWork = nullptr;
    pfnSelect = select;
    pfnSelect(request, m, *this);
    mode = m;
    VM_VERIFY(pWork);
    pWork->Begin(request, *this);
}

void CameraModeMachine::Update(CameraWorkRequest& request) {
    int next = pWork != nullptr ? pWork->Query(request, *this) : CAMERA_MODE_NONE;
    if (request.mode == CAMERA_MODE_GAMEOVER) next = CAMERA_MODE_GAMEOVER;
    Change(request, next);
    request.mode = CAMERA_MODE_NONE;
}

void CameraModeMachine::Change(CameraWorkRequest& request, int m) {
    if (m == CAMERA_MODE_NONE || m == mode) return;
    if (pWork != nullptr) pWork->End(request, *this);
    pfnSelect(request, m, *this);
    mode = m;
    if (pWork != nullptr) pWork->Begin(request, *this);
}

void SelectCameraWork(CameraWorkRequest& request, int mode, CameraModeMachine& machine) {
    (void)request;
    switch (mode) {
    case CAMERA_MODE_MOVE1: machine.pWork = &GetMoveCameraWork1(); break;
    case CAMERA_MODE_BACK: machine.pWork = &GetBackCameraWork(); break;
    case CAMERA_MODE_CONTROL: machine.pWork = &GetControlCameraWork(); break;
    case CAMERA_MODE_TELESCOPE: machine.pWork = &GetTelescopeCameraWork(); break;
    case CAMERA_MODE_LOOK: machine.pWork = &GetLookCameraWork(); break;
    case CAMERA_MODE_LOOKAT: machine.pWork = &GetLookAtCameraWork(); break;
    case CAMERA_MODE_LOCKON: machine.pWork = &GetLockOnTargetCameraWork(); break;
    case CAMERA_MODE_SCRIPT: machine.pWork = &GetScriptCameraWork(); break;
    case CAMERA_MODE_MOVE3: machine.pWork = &GetMoveCameraWork3(); break;
    case CAMERA_MODE_MOVE4: machine.pWork = &GetMoveCameraWork4(); break;
    case CAMERA_MODE_MOVE2: machine.pWork = &GetMoveCameraWork2(); break;
    case CAMERA_MODE_GAMEOVER: machine.pWork = &GetGameOverCameraWork(); break;
    case CAMERA_MODE_TALK: machine.pWork = &GetTalkCameraWork(); break;
    case CAMERA_MODE_MOVE5: machine.pWork = &GetMoveCameraWork5(); break;
    default: break;  // no work of its own: the current one stays
    }
}

CameraGlobals& GetCameraGlobals() { return g_globals; }

// ---- The resident service ----

Handle CreateCameraCommandTask() {
    return P0::CreateTask(&CameraCommandTaskProc, CAMERA_COMMAND_TASK_PRIORITY, nullptr);
}

Param CameraCommandTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE) {
        g_globals = CameraGlobals{};  // a new start-up: nothing of an earlier one is left
        ForgetCamera();
        GetMoveCameraWork1().started = 0;
        return 0;
    }
    if (type == TASKMSG_RESET) {
        ForgetCamera();  // PG was formatted: the camera went with it (the run stays known)
        return 0;
    }
    if (type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgGameRunStart.GetId()) {
        g_globals.pGameRun = MsgGameRunStart.FromParam(message);
        return 0;
    }
    if (type == MsgStageChanged.GetId()) {
        g_globals.pGameRun = MsgStageChanged.FromParam(message);
        return 0;
    }
    if (type == MsgGameRunEnd.GetId() || type == MsgServiceNotice.GetId() || type == MsgIsName.GetId()) return 0;
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    if (type == MsgFindCommand.GetId()) {
        ScriptCommand* command = GetCameraCommand().IsMatch(ScriptContextOf(*MsgFindCommand.FromParam(message)));
        return MsgFindCommand.ToParam(command);
    }
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    VM_ASSERT(!"Invalid State");
    return -1;
}
