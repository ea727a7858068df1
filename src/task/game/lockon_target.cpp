/*
 * Gives the lock-on target only while its task handle is non-null and still enabled in PG;
 * otherwise it gives a null handle.
 */
#include "task/game/lockon_target.h"

#include "task/game/camwork/camera_lockon.h"
#include "typesafeprocess/p_system/pools.h"

Handle LiveLockOnTarget() {
    const Handle hTarget = GetLockOnTarget();
    return !hTarget.IsNull() && PG::EnableTaskHandle(hTarget) ? hTarget : Handle();
}
