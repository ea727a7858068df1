/*
 * Holds the plain helpers that the liftable templates call: the probe test, the put-down step
 * class, the water level, the splash and dust effects, the bare translation and the carrier
 * notification.
 */
#include "task/game/objfield/obj_liftable.h"

#include <cfloat>

#include "fieldsystem/fieldservice.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_effect.h"
#include "task/game/task_field.h"
#include "system/sound/sound_calls.h"
#include "typesafeprocess/p_system/task.h"
#include "xgy/motion_matrix.h"

namespace {

constexpr float kSplashDrifts[4][2] = {{0.05f, -0.05f}, {0.05f, 0.05f}, {-0.05f, 0.05f}, {-0.05f, -0.05f}};

}  // namespace

int LiftProbeTest(SpaceEntry& sphere, int kind, const Vector3& p, float widened) {
    if (kind != LIFT_PROBE_KIND) return sphere.ContainsPoint(p.x, p.y, p.z) ? 1 : 0;
    const float own = sphere.sphere.radius;
    // The sphere's own radius is swapped out for one test and then restored, so the probe leaves
    // nothing behind. For example, 0.25 is tested at 0.5 and goes back to 0.25.
    sphere.sphere.radius = widened;
    const int inside = sphere.ContainsPoint(p.x, p.y, p.z) ? 1 : 0;
    sphere.sphere.radius = own;
    return inside;
}

int LiftPutDownClass(const Vector3& p, float* ground) {
    const float g = FieldGroundHeight(p.x, p.y, p.z);
    if (ground != nullptr) *ground = g;
    return ClassifyStep(g, p.y);
}

float LiftWaterLevel() { return s_pCurrentGameRun != nullptr ? s_pCurrentGameRun->GetWaterLevel() : -FLT_MAX; }

void SpawnLiftSplash(float x, float z) {
    const Vector3 p{x, LiftWaterLevel(), z};
    SpawnFlatRingAt(p, LIFT_SPLASH_RING_SIZE, LIFT_SPLASH_RING_FRAMES, 0);
    // Each drift is 0.05 on both axes, one per diagonal, so the four puffs spread evenly from the
    // splash point.
    for (const auto& d : kSplashDrifts) SpawnPuffAt(p, d[0], d[1]);
    PlaySe(LIFT_SPLASH_SOUND, 0);
}

void CreateLiftDust(const Vector3& p, float scale) {
    CreateDustEffect(p.x, p.y, p.z, scale, 0, LIFT_DUST_COLOUR, LIFT_DUST_ALPHA);
}

Matrix4 LiftTranslation(const Vector3& p) {
    TransformMatrix t;
    t.SetIdentity();
    t.Translate(p.x, p.y, p.z);
    return t.m;
}

bool TellCarrierHeldLost(const Handle& hCarrier, const Handle& hSelf) {
    // A carrier task that has already ended gets no message and makes the call return false.
    if (hCarrier.IsNull() || !RESTCB::EnableHandle(hCarrier)) return false;
    MsgHeldLost.Send(hCarrier, hSelf);
    return true;
}

void SetPushRefused(PushParam* push) {
    if (push != nullptr) push->moved = 0;
}
