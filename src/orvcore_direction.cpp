/*
 * Ground-plane direction helpers on the 2D vector tools: dot products against fixed thresholds
 * sort facing and side, and a table draw picks one of eight directions.
 */
#include "orvcore_direction.h"

#include <cmath>
#include <numbers>

#include "orvcore_random.h"
#include "system/tools/geometry_vector.h"

namespace {

// The facing thresholds are float, like the dot products they are compared with.
constexpr float kFrontDot = 0.9f;
constexpr float kRoughlyFrontDot = 0.5f;
constexpr float kSideDot = 0.2f;

int SideClass(float dot) {
    // Dot products within ±0.2 count as neither side: 0.2 itself gives 0 and 0.21 gives 1.
    if (dot < -kSideDot) return -1;
    if (dot > kSideDot) return 1;
    return 0;
}

}  // namespace

Vector3 RandomDirection8() {
    const int k = RandomBelow(8);
    return DirectionFromAngle(static_cast<float>(k * (std::numbers::pi / 4.0)));
}

Vector2 NormalizeXZ(Vector3 v) { return Normalize2D({v.x, v.z}); }

Vector2 DirectionXZ(Vector3 from, Vector3 to) { return NormalizeXZ(to - from); }

float YawOfDirection(Vector2 d) {
    const float yaw = std::acos(Dot2D(d, {0.0f, 1.0f}));
    // acos alone gives 0 to π, so the sign of x picks the half turn: d = (−1, 0) gives acos(0) =
    // π/2, negated to −π/2.
    return Dot2D(d, {1.0f, 0.0f}) < 0.0f ? -yaw : yaw;
}

int ClassifyFacing(Vector2 a, Vector2 b) {
    const float dot = Dot2D(a, b);
    if (dot > kFrontDot) return FACING_FRONT;
    if (dot > kRoughlyFrontDot) return FACING_ROUGHLY_FRONT;
    return FACING_ELSEWHERE;
}

int SideOfDirection(Vector2 a, Vector2 b) { return SideClass(Dot2D(a, b)); }

// (a.y, −a.x) is a turned by a right angle; a = (0, 1) gives (1, 0).
int SideOfPerpendicular(Vector2 a, Vector2 b) { return SideClass(Dot2D({a.y, -a.x}, b)); }
