/*
 * Gives the hero a unit horizontal or aim direction from a vector, keeping his previous direction
 * when the vector has no horizontal part.
 */
#include "task/game/objpchar/pchar_heading.h"

#include "orvcore_direction.h"
#include "system/tools/geometry_vector.h"

Vector3 PushOutDirection(const Vector3& pushOut, const Vector3& previous) {
    const Vector2 out = NormalizeXZ(pushOut);
    if (out.x == 0.0f && out.y == 0.0f) return previous;
    return {out.x, 0.0f, out.y};
}

Vector3 AimDirection(const Vector3& from, const Vector3& to, const Vector3& previous) {
    const Vector3 d = to - from;
    if (d.x == 0.0f && d.z == 0.0f) return previous;
    return Normalized(d);
}
