// The stick in camera terms and the turning rules of the hero's move direction. 2D vectors are
// (x, z) pairs of the ground plane.
#pragma once

#include "common/math3d.h"

struct MoveRecord;
struct PlayerWork;
struct SystemCore;

// The turn of a bump away from a solid: 15°.
constexpr float BUMP_TURN_STEP = 0.2617994f;

struct PlayerDirections {
    Vector2 vForward;    // the camera's viewing direction on the ground, unit
    Vector2 vRight;      // (forward.z, -forward.x)
    Vector2 vInput;      // the held direction in world terms
    Vector2 vInputPerp;  // (-input.z, input.x)
    Vector3 vDirCam_;    // look-at - eye
};

// The hero's one direction record.
extern PlayerDirections s_cDirections;

// 1 when a direction is held, with vInput set: one part alone, or half of each when a side and a
// forward part are both held (right beats left, up beats down). 0 leaves vInput as it was. A
// camera whose look-at is its eye stops.
int CameraRelativeDirection(PlayerDirections& directions, Vector3 lookAt, Vector3 eye, const SystemCore& core);
// The render camera's look-at and eye, the system's controls.
int CameraRelativeDirection(PlayerDirections& directions);

// Almost straight back (dot < -0.95): the input at once; else one step of `angle` toward it while
// the input lies more than about 11.5° to either side, else unchanged.
void TurnToward(Vector2& out, Vector2 current, const PlayerDirections& directions, float angle);
// TurnToward on the record's move direction, with the yaw following.
void TurnMoveDirection(MoveRecord& record, const PlayerDirections& directions, float angle);
// The same, the yaw left alone.
void TurnMoveDirectionKeepYaw(MoveRecord& record, const PlayerDirections& directions, float angle);
// The move direction and yaw become the input's at once.
void SetMoveDirectionFromInput(MoveRecord& record, const PlayerDirections& directions);
// After a push-out by a solid: the hero goes back to the frame's start position, and when he faces
// the obstacle at a slant (dot < 0.6) his direction turns 15° away from it.
void BumpTurnAway(PlayerWork& work, const MoveRecord& record);
