/*
 * Runs the resident "@CAMERA" service in P0 and puts the camera's program-wide state back to a
 * start. The task proc answers each message in turn. A create clears the camera globals, forgets
 * the camera and clears the first move work's started flag, while a reset only forgets the camera.
 * The run-start and stage-changed notifications store their run in the globals. A find-command
 * request goes to the camera command object.
 */
#include "task/game/sub_camera.h"

#include "common/report.h"
#include "orvservice.h"
#include "system/script/script_command.h"
#include "task/game/camera_command.h"
#include "task/game/camwork/camwork_follow.h"
#include "task/game/sub_game.h"
#include "task/game/task_camera.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

// ---- The resident service ----

Handle CreateCameraCommandTask() {
    return P0::CreateTask(&CameraCommandTaskProc, CAMERA_COMMAND_TASK_PRIORITY, nullptr);
}

Param CameraCommandTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE) {
        // A create and a reset differ: only a create also drops the stored run and the move work's
        // start.
        GetCameraGlobals() = CameraGlobals{};  // a new start-up: nothing of an earlier one is left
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
        GetCameraGlobals().pGameRun = MsgGameRunStart.FromParam(message);
        return 0;
    }
    if (type == MsgStageChanged.GetId()) {
        GetCameraGlobals().pGameRun = MsgStageChanged.FromParam(message);
        return 0;
    }
    if (type == MsgGameRunEnd.GetId() || type == MsgServiceNotice.GetId() || type == MsgIsName.GetId()) return 0;
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    if (type == MsgFindCommand.GetId()) {
        // The command object decides from the line's context whether it owns the line; its answer,
        // null or not, is the reply.
        ScriptCommand* command = GetCameraCommand().IsMatch(ScriptContextOf(*MsgFindCommand.FromParam(message)));
        return MsgFindCommand.ToParam(command);
    }
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    VM_ASSERT(!"Invalid State");
    return -1;
}

// Goes further than a task create: the mode machine and every work's own state are cleared as
// well.
void ResetCameraState() {
    GetCameraGlobals() = CameraGlobals{};
    ForgetCamera();
    GetCameraModeMachine() = CameraModeMachine{};
    ResetCameraWorks();
}
