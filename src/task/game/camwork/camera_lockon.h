// The camera's lock-on task (PG, priority 11, after the hit pass): it searches the tasks touching
// view sphere 1 for one in front of the target, locks on when camera-behind is pressed, keeps the
// lock while the locked task touches sphere 2, switches to the next candidate there on
// camera-behind, and releases on camera-behind with down held or when nothing is left.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct LockOnRecord;

constexpr int LOCKON_SOUND_LOCK = 13;
constexpr int LOCKON_SOUND_RELEASE = 11;
constexpr int LOCKON_SEARCH_MARK_FRAMES = 30;  // a mark over the candidate every 30th frame
constexpr int LOCKON_NEXT_MARK_FRAMES = 20;    // a mark over the next candidate every 20th frame
constexpr int LOCKON_MARK_TYPE = 0;

// Creates the lock-on task in PG with the search process and the record as user pointer; the
// target is cleared first.
Handle CreateLockOnTask(LockOnRecord& record);

// The target cleared and the task switched to the idle process (a lock is released); works that
// need the camera alone call it in `Begin`, and `EnableLockOn` (back to searching) in `End`.
void DisableLockOn(LockOnRecord& record);
void EnableLockOn(LockOnRecord& record);

// What the target's states read: the task the lock-on holds, null when none (and while no camera
// exists); and the locked task cleared without any message.
Handle GetLockOnTarget();
void ClearLockOnTarget();

Param LockOnSearchProc(Handle self);
Param LockOnTrackProc(Handle self);
Param LockOnIdleProc(Handle self);
