/*
 * Shared steps of the sword, defence and lock-on states. Commands are sent only to live equipment
 * tasks. A deep-water event is answered with puffs and a sound. A lock-on frame first checks its
 * target, takes damage, undoes movement into solids and finds the direction to the target.
 * `StrafeAround` then turns that direction into a move record.
 */
#include "task/game/objpchar/pchar_fight.h"

#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/lockon_target.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/task_effect.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_events.h"
#include "task/game/sub_camera.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {
// Horizontal drift pairs (x, z) for the three puffs, sending them apart.
constexpr float SPLASH_DRIFTS[3][2] = {{0.01f, 0.01f}, {-0.01f, 0.01f}, {0.01f, -0.01f}};
}  // namespace

void SendEquipmentCommand(Handle hItem, int n, Handle self) {
    if (!hItem.IsNull() && PG::EnableTaskHandle(hItem)) PG::SendTaskMessage(hItem, TASKMSG_NUMBER, n, self);
}

void SplashIntoDeepWater(const StateEvent& event) {
    // Acts only on events raised by `IsEvent_DeepWater`; any other event, or a missing hero or
    // game run, does nothing.
    if (event.predicate != &IsEvent_DeepWater || s_pPlayerWork == nullptr || s_pGameRun == nullptr) return;
    const Vector3& p = s_pPlayerWork->vPos;
    const float level = s_pGameRun->GetWaterLevel();
    for (const auto& d : SPLASH_DRIFTS) SpawnPuffAt({p.x, level, p.z}, d[0], d[1]);
    PlaySe(SOUND_DEEP_WATER_SPLASH, 0);
}

Vector3 DirectionToTarget(const PlayerWork& work, const Vector3& target) {
    const Vector3 d = Normalized(target - work.vPos);
    // A vector with no horizontal part gives no usable facing, so the hero's own yaw is used
    // instead.
    if (d.x == 0.0f && d.z == 0.0f) return DirectionFromYaw(work.fYaw);
    return d;
}

bool LockOnTargetStep(Handle self, Vector3& d) {
    PlayerWork& work = *s_pPlayerWork;
    const Handle hTarget = LiveLockOnTarget();
    // A lost target or a camera-behind trigger ends the lock-on; false tells the caller to skip
    // the rest of the frame.
    if (hTarget.IsNull() || GetSystemCore().IsTriggeredCameraBehind()) {
        RaiseEvent(EVENT_END);
        return false;
    }
    DamageStep(0);
    // Touching a solid puts the hero back at the position where the frame began.
    if (IsTouchingSolid(work)) work.vPos = s_cMoveProcResult.vStartPos;
    const Vector3* target = MsgGetPosition.Send(hTarget, self);
    // When the target gives no position, the hero's own position is used; the zero difference then
    // falls back to his facing.
    d = DirectionToTarget(work, target != nullptr ? *target : work.vPos);
    return true;
}

bool StrafeAround(MoveRecord& record, const Vector3& d) {
    const SystemCore& core = GetSystemCore();
    record.fYaw = YawOfDirection(NormalizeXZ(d));
    record.fSpeed = 0.0f;
    // Toward, away, right and left: for d = (1, 0, 0), right moves along (0, 0, -1) and left along
    // (0, 0, 1).
    const Vector3 moves[4] = {{d.x, 0.0f, d.z}, {-d.x, 0.0f, -d.z}, {d.z, 0.0f, -d.x}, {-d.z, 0.0f, d.x}};
    const std::uint32_t held[4] = {core.IsHeldUp(), core.IsHeldDown(), core.IsHeldRight(), core.IsHeldLeft()};
    // The first held button in this order wins; with none held the speed stays 0 and the result is
    // false.
    for (int i = 0; i < 4; ++i) {
        if (held[i] == 0) continue;
        record.vMove = moves[i];
        record.fSpeed = STRAFE_SPEED;
        break;
    }
    return record.fSpeed > 0.0f;
}
