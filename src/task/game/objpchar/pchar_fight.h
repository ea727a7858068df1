// What the sword attack, the defence and the lock-on strafing share: the commands to the sword and
// shield tasks, the splash with which they take deep water, and the strafing step round a target.
#pragma once

#include "common/math3d.h"
#include "system/state/statesystem.h"
#include "typesafeprocess/p_system/handle.h"

struct MoveRecord;
struct PlayerWork;

constexpr float STRAFE_SPEED = 0.11f;
constexpr int SOUND_DEEP_WATER_SPLASH = 3;
constexpr int SOUND_DEFEND = 18;
constexpr int SOUND_CUT_A = 34, SOUND_CUT_B = 35;
// The commands of the sword (666 n) and the shield.
constexpr int SWORD_SWING_SOUND = 10, SWORD_STRONG = 5;
constexpr int SHIELD_GUARD = 1, SHIELD_IDLE = 0;

// Numeric command 666 with n to a live equipment task.
void SendEquipmentCommand(Handle hItem, int n, Handle self);
// Three puffs at the water level under the hero, drifting apart (±0.01 along x and z), and sound 3,
// for a deep-water event.
void SplashIntoDeepWater(const StateEvent& event);

// The unit direction from the hero to the point; his facing when the point lies straight above,
// below or at him (a direction without a horizontal part would turn him to a made-up yaw).
Vector3 DirectionToTarget(const PlayerWork& work, const Vector3& target);
// The first steps of a lock-on frame: with the target gone (or camera-behind pressed) the end
// event and false; else the frame's damage step, the hero put back where the frame began when he
// touches a solid, and in d the direction to the target: true.
bool LockOnTargetStep(Handle self, Vector3& d);
// The record faces along d; the first held of up, down, right, left moves it toward, away from,
// or round the target at the strafing speed. True when it moves.
bool StrafeAround(MoveRecord& record, const Vector3& d);
