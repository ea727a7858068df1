// The script command "@CAMERA": makes the camera on a task ("ITEM" "CAMERA" name), builds and runs
// the path ("SCRIPT" "ADDPOS" x y z, "START", "END"), sends the camera to a fixed view ("LOOKAT"
// eye, look-at, then a step or "HOKANOFF") or to one measured from its target ("LOOKAT" "TARGET"
// view d h) and hands it back to the follow camera ("LOOKAT" "END"). Every line but "ITEM" needs
// a camera: without one the line is reported with its file and line and does nothing.
#pragma once

class ScriptCommand;

constexpr float LOOKAT_DEFAULT_SPEED = 0.05f;

// The one command object, for the camera service's lookups.
ScriptCommand& GetCameraCommand();
