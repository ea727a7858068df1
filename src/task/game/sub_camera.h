// The camera as the rest of the game sees it, and the resident "@CAMERA" service.
//
// The requests, the mode ids and the mode machine are in `camwork/camera_work.h`; what the
// target's states read (the lock-on target, the steered works' flags) in the headers of the works
// that keep them. The camera's own files include those headers, never this one.
#pragma once

#include "task/game/camwork/camera_lockon.h"
#include "task/game/camwork/camera_work.h"
#include "task/game/camwork/camwork_steer.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int CAMERA_COMMAND_TASK_PRIORITY = 14;

// Creates the service in P0 (start-up registers it with the PG service, second).
Handle CreateCameraCommandTask();
// 1, 2, 3, 10, `MsgGameRunEnd`, `MsgServiceNotice`: 0; `MsgGameRunStart`, `MsgStageChanged`: the
// run kept; `MsgDelete`: killed; `MsgIsName`: 0; `MsgFindCommand`: "@CAMERA"'s object for its
// lines; `MsgFindFlag`: null; anything else "Invalid State", -1.
Param CameraCommandTaskProc(Handle self);

// The camera's program-wide state back to the program's start, for a test build that starts up
// again: no camera and no run known, the mode machine idle, and the works' own state as a new
// camera finds it (a look, telescope or control work left running, or script path points, would
// otherwise reach the next start-up).
void ResetCameraState();
