// The camera task (PG, priority 12): made by "@CAMERA" "ITEM" "CAMERA" for a target task, it
// applies each frame the view requests written during the frame, prints a ready "@CAMERA LOOKAT"
// line when put-down is pressed, and lets F4 show the view spheres one at a time.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct CameraWorkRequest;
class CameraModeMachine;

constexpr const char* CAMERA_TASK_NAME = "CAMERA";
constexpr const char* CAMERA_FIELD_NAME = "CAMERA";
constexpr int CAMERA_TASK_PRIORITY = 12;
constexpr unsigned CAMERA_SPELL = 200;
constexpr int CAMERA_DEBUG_VIEW_NUM = 5;      // none, sphere 1, 2, 3, 0
constexpr int VK_CAMERA_DEBUG_VIEW = 0x73;    // F4
constexpr std::uint32_t CAMERA_DEBUG_SLEEP_MS = 200;

// Builds the camera for the target: the camera object from PG's memory (stops on "pPcb"), the
// camera task, its registry entry (found as "CAMERA"), the spell field "CAMERA" with the task as
// receiver of spell 200, the object's spheres and tasks, and the follow camera begun. A camera
// that already exists is deleted first and gives back all it held (so does one sent `MsgDelete`).
// The game run must have started.
Handle CreateCamera(Handle hTarget);
// 1, 2, `MsgSpell`: 0; `MsgDelete`: the camera destroyed; `MsgIsName`: "CAMERA"; `MsgGetPosition`:
// the eye; `MsgGetDirection`: the view direction; 666: the stop "0"; 667: passed to the work task;
// 3: the frame step; anything else "Invalid State", -1.
Param CameraTaskProc(Handle self);

// pWork = the work of the mode; unchanged for a mode without a work (0, 1, 4 and unknown ones).
void SelectCameraWork(CameraWorkRequest& request, int mode, CameraModeMachine& machine);

// The works' own state as a new camera finds it: the standard follow work not started (its first
// return has no blend), the steered works not active, the lock-on work's view style 0 and the
// script work's path empty.
void ResetCameraWorks();

// Forgets the camera without touching it: its pool was formatted (or the program starts again).
void ForgetCamera();

// The F4 wait (200 ms of the platform's sleep unless a test passes its own; nullptr restores it).
using CameraDebugSleep = void (*)(std::uint32_t milliseconds);
void SetCameraDebugSleep(CameraDebugSleep sleep);
