// The hero's two tasks beside his state machine: the master task "PCHR" (PG, priority 9), which
// answers the object protocol, runs the event spheres it stands in, collects field items and keeps
// the debug position text; and the input task (priority 8), which notices a double tap of up.
#pragma once

#include <cstdint>

#include "task/game/task_repeater.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

class MeshSprite;

// The model of a character, for its options (shadows, silhouettes).
struct ModelMeshRecord {
    Handle hMesh;
    std::int32_t nItem = 0;
};
extern TypedMessage<void, MeshSprite*> MsgGetModelSprite;
extern TypedMessage<void, const ModelMeshRecord*> MsgGetModelMesh;

// The pick-up sounds.
constexpr int SOUND_PICKUP_HEART = 12;
constexpr int SOUND_PICKUP_GOLD = 28;
constexpr int SOUND_PICKUP_ITEM = 15;
constexpr int SOUND_PICKUP_CONTAINER = 20;
// The examine mark comes every this many frames while something can be examined.
constexpr int EXAMINE_MARK_FRAMES = 30;
// A second press of up within this many frames is a double tap.
constexpr int DOUBLE_TAP_FRAMES = 30;

// The master task's answers; its delete message is the hero's release, answered by the task that
// CreatePlayer makes around this one (sub_pchar.cpp).
Param PlayerTask(Handle self);
Param PlayerInputTask(Handle self);

// The input task's and the examine mark's counters to 0.
void ResetPlayerTaskCounters();
// Up was pressed twice in a row; stays set while up is held.
bool IsDoubleTapUp();
