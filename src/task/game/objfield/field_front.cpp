/*
 * Two tests for examinable objects: whether the examiner stands in front of the object, judged
 * from the object's yaw, and whether a point lies inside the object's sphere.
 */
#include "task/game/objfield/field_front.h"

#include <numbers>

#include "orvcore_direction.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"

int FieldFrontTest(float yaw, Vector3 examinerDirection) {
    // Adding π before rotating about the vertical axis turns the forward vector (0, 0, 1) around,
    // so the facing test compares against that reversed front.
    const Vector3 f = TransformCoord({0.0f, 0.0f, 1.0f}, RotationYMatrix(yaw + std::numbers::pi_v<float>));
    return ClassifyFacing(NormalizeXZ(examinerDirection), NormalizeXZ(f)) > 0 ? 1 : 0;
}

int FieldExamineHitTest(const SpaceEntry& sphere, const HitTestParam* p, float radius, float probeRadius) {
    if (p == nullptr) return 0;
    const Vector3 c = sphere.GetPosition();
    // Kind 1 (the examine probe) is tested against probeRadius; every other kind uses radius.
    const float r = p->code == 1 ? probeRadius : radius;
    const float dx = p->x - c.x, dy = p->y - c.y, dz = p->z - c.z;
    return dx * dx + dy * dy + dz * dz <= r * r ? 1 : 0;
}
