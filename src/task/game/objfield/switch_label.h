// What the switches share: their label run ("*" + name + "_ON" or "_OFF" of the current map's
// stage script, started as a script talk with no delay and run at once) and their effect (a sound,
// a hit flash and a white spark burst of spread 0.5 and life 10). A switch releases its models in
// `ReleaseBeforeLeave`, so that its leave step, run while it is deleted, finds them gone.
//
//   RunSwitchLabel(w.name, SWITCH_LABEL_ON);            // "*SW1_ON"
//   PlaySwitchEffects({x, y + 0.5f, z}, 26, 4);         // sound 26, flash and four sparks there
#pragma once

#include "common/math3d.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"

constexpr const char* SWITCH_LABEL_ON = "_ON";
constexpr const char* SWITCH_LABEL_OFF = "_OFF";
constexpr float SWITCH_SPARK_SPREAD = 0.5f;
constexpr int SWITCH_SPARK_LIFE = 10;

// The talk's handle; null (nothing runs) while no map is current. A label missing from the script
// is the script engine's stop.
Handle RunSwitchLabel(const char* name, const char* suffix);
// The models' world matrix: the uniform scale, the yaw, then the translation to the point.
Matrix4 SwitchWorld(float scale, float yaw, Vector3 p);
// `PlaySe` of the sound, `CreateHitFlashEffect` and `CreateSparkBurst` (count sparks, white,
// trailing arguments 0 and 0) at the point.
void PlaySwitchEffects(Vector3 point, int sound, int sparks);
