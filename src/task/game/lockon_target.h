// The lock-on target as the hero and the camera act on it: the task the lock-on holds, but only
// while that task still lives (a target that died keeps its handle in the lock-on record until the
// camera lets go of it).
#pragma once

#include "typesafeprocess/p_system/handle.h"

// The lock-on target when there is one and its task lives, else a null handle.
Handle LiveLockOnTarget();
