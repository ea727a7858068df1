// Sliding doors: two leaves that slide apart along the door's x axis. Shut, the door's sphere is
// solid (category 4); once the leaves are past halfway (offset above 1.0) it lets the hero through
// (category 5). Only scripts move it: 666 with code 0 (open slowly), 1 (shut slowly), 2 (open
// fast) or 3 (shut fast), with sound 7 and a rumble while it moves; "IS(name,open)" reads it.
//
// Two tasks share one work record: the main task (priority 14, never run by the frame pass)
// answers the object protocol and switches the idle task (priority 8), whose states move the
// leaves.
//
//   CreateDoor(200, 0, 236, 0, "GATE", "Root", 0);   // shut
//   @SENDMSG GATE 666 2                              // the stage opens it fast
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "task/game/objfield/field_two_task.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int DOOR_MAIN_PRIORITY = FIELD_MAIN_TASK_PRIORITY;
constexpr int DOOR_IDLE_PRIORITY = 8;
constexpr int DOOR_SHUT_CATEGORY = 4;
constexpr int DOOR_OPEN_CATEGORY = 5;
constexpr float DOOR_RADIUS = 2.0f;
constexpr int DOOR_LEAF_A_ITEM = 20;
constexpr int DOOR_LEAF_B_ITEM = 21;
constexpr int DOOR_LEAF_A_PRIORITY = 21;
constexpr int DOOR_LEAF_B_PRIORITY = 32;
constexpr float DOOR_OPEN_OFFSET = 2.0f;
constexpr float DOOR_PASS_OFFSET = 1.0f;
constexpr float DOOR_SLOW_STEP = 0.01f;
constexpr float DOOR_FAST_STEP = 0.1f;
constexpr int DOOR_MOVE_SOUND = 7;
constexpr int DOOR_RUMBLE_FORCE = 3000;
constexpr std::uint32_t DOOR_OPEN_BIT = 0x1;

struct DoorWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    float yaw = 0.0f;
    MeshSprite* pLeafA = nullptr;
    MeshSprite* pLeafB = nullptr;
    Handle hIdle;
    std::int32_t categorySwitched = 0;
    std::int32_t open = 0;
    float offset = 0.0f;
    float speed = DOOR_SLOW_STEP;

    void ReleaseParts();
};

// The leaf's world matrix: (sign × offset, 0, 0), the yaw, then the door's position.
Matrix4 DoorLeafWorld(const DoorWork& w, float sign);

Handle CreateDoor(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t flags);

Param DoorMainProc(Handle self);
Param DoorIdleState(Handle self);
Param DoorOpeningState(Handle self);
Param DoorClosingState(Handle self);
