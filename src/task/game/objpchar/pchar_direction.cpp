/*
 * Turns the held directional buttons into a ground-plane direction measured from the camera, then
 * turns the hero's move direction toward it. CameraRelativeDirection fills the shared
 * s_cDirections record: the camera's forward and right vectors, the held direction and its
 * perpendicular. TurnToward and the move-record helpers read vInput and vInputPerp, so they depend
 * on a call that answered 1 earlier. BumpTurnAway works on the PlayerWork record instead, using
 * the entry's push-out vector.
 */
#include "task/game/objpchar/pchar_direction.h"

#include <cmath>

#include "common/report.h"
#include "orvcore.h"
#include "orvcore_direction.h"
#include "render_camera.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"

PlayerDirections s_cDirections;

namespace {
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
// A zero vector gives the zero vector back, not a division by zero.
Vector2 Unit(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2{v.x / length, v.y / length} : Vector2{};
}
}  // namespace

int CameraRelativeDirection(PlayerDirections& d, Vector3 lookAt, Vector3 eye, const SystemCore& core) {
    d.vDirCam_ = lookAt - eye;
    if (d.vDirCam_.x == 0.0f && d.vDirCam_.y == 0.0f && d.vDirCam_.z == 0.0f)
        VM_STOP("!(0==vDirCam_.x && 0==vDirCam_.y && 0==vDirCam_.z)");
    // Height is dropped: only x and z form the ground direction. A camera looking along +z gives
    // vDirCam_ (0,0,1), forward (0,1) and right (1,0).
    d.vForward = Unit({d.vDirCam_.x, d.vDirCam_.z});
    d.vRight = {d.vForward.y, -d.vForward.x};
    bool hasSide = true, hasForward = true;
    Vector2 side, forward;
    if (core.IsHeldRight()) {
        side = d.vRight;
    } else if (core.IsHeldLeft()) {
        side = d.vRight * -1.0f;
    } else {
        hasSide = false;
    }
    if (core.IsHeldUp()) {
        forward = d.vForward;
    } else if (core.IsHeldDown()) {
        forward = d.vForward * -1.0f;
    } else {
        hasForward = false;
    }
    if (hasSide && hasForward) {
        // The half-and-half sum is not renormalised. Right plus up with forward (0,1) gives
        // (0.5,0.5), of length about 0.707.
        d.vInput = side * 0.5f + forward * 0.5f;
    } else if (hasSide) {
        d.vInput = side;
    } else if (hasForward) {
        d.vInput = forward;
    } else {
        // With no button held, vInput and vInputPerp keep last frame's values.
        return 0;
    }
    // Perpendicular to the input, used by TurnToward to tell which side the current direction lies
    // on.
    d.vInputPerp = {-d.vInput.y, d.vInput.x};
    return 1;
}

int CameraRelativeDirection(PlayerDirections& directions) {
    return CameraRelativeDirection(directions, gRenderCamera.GetLookAt(), gRenderCamera.GetEye(), GetSystemCore());
}

void TurnToward(Vector2& out, Vector2 current, const PlayerDirections& d, float angle) {
    // Nearly opposite directions turn at once, since stepping by the angle would take many frames.
    if (Dot(current, d.vInput) < -0.95f) {
        out = d.vInput;
        return;
    }
    const float s = Dot(current, d.vInputPerp);
    // The ±0.2 dead band stops the direction from hunting back and forth around the input.
    if (s < -0.2f) {
        out = Unit(RotateXZ(current, -angle));
    } else if (s > 0.2f) {
        out = Unit(RotateXZ(current, angle));
    } else {
        out = current;
    }
}

void TurnMoveDirectionKeepYaw(MoveRecord& record, const PlayerDirections& directions, float angle) {
    Vector2 out;
    TurnToward(out, {record.vMove.x, record.vMove.z}, directions, angle);
    record.vMove = {out.x, 0.0f, out.y};
}

void TurnMoveDirection(MoveRecord& record, const PlayerDirections& directions, float angle) {
    TurnMoveDirectionKeepYaw(record, directions, angle);
    record.fYaw = YawOfDirection({record.vMove.x, record.vMove.z});
}

void SetMoveDirectionFromInput(MoveRecord& record, const PlayerDirections& directions) {
    record.vMove = {directions.vInput.x, 0.0f, directions.vInput.y};
    record.fYaw = YawOfDirection(directions.vInput);
}

void BumpTurnAway(PlayerWork& work, const MoveRecord& record) {
    const Vector3 push = work.cEntry.vPushOut;
    // The reversed push-out on the ground plane, pointing into the obstacle.
    const Vector2 n = NormalizeXZ(push * -1.0f);
    const Vector2 f = NormalizeXZ(work.vDir);
    const float d = Dot(n, f);
    const float s = Dot(f, {-n.y, n.x});
    // The turn sign comes from which side of the obstacle normal the hero faces, so he turns away
    // from it.
    const float turn = s > 0.0f ? -BUMP_TURN_STEP : BUMP_TURN_STEP;
    // The position is reset on every bump, whether or not a turn follows.
    work.vPos = record.vStartPos;
    if (d < 0.6f) {
        const Vector2 turned = RotateXZ(f, turn);
        work.vDir = {turned.x, 0.0f, turned.y};
        work.fYaw = YawOfDirection(turned);
    }
}
