// Doors of type B: two leaves on hinges at their outer edges (local x = ∓0.6) and a frame. The
// door's sphere is a pass-through trigger (category 6) the hero asks each frame: shut, the action
// control opens it fast unless it is locked (then it rattles); fully open, the same action runs
// "*" + name. Scripts drive it with 666 (codes below); a struggle (code 20) shakes it in 30-frame
// episodes that press a gauge down while the hero pushes it up, until it bursts open and runs
// "*" + name + "~". Leaves and frame are drawn while the camera's far sensor (13) touches the door.
//
//   CreateDoorB(x, y, z, yaw, "GATE", "Root", 1u << 20);  // a locked door
//   @SENDMSG GATE 666 10                                  // unlocked (sound 5)
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int DOORB_LEAF_A_ITEM = 24;
constexpr int DOORB_LEAF_B_ITEM = 25;
constexpr int DOORB_FRAME_ITEM = 26;
constexpr int DOORB_LEAF_A_PRIORITY = 21;
constexpr int DOORB_LEAF_B_PRIORITY = 32;
constexpr int DOORB_FRAME_PRIORITY = 32;
constexpr int DOORB_CATEGORY = 6;
constexpr int DOORB_STRUGGLE_CATEGORY = 3;
constexpr int DOORB_AFTER_STRUGGLE_CATEGORY = 5;
constexpr int DOORB_IDLE_PRIORITY = 8;
constexpr int DOORB_STRUGGLE_PRIORITY = 5;
constexpr float DOORB_RADIUS = 1.0f;
constexpr float DOORB_HINGE_X = 0.6f;
constexpr float DOORB_SLOW = 0.01f;
constexpr float DOORB_FAST = 0.1f;
constexpr std::uint32_t DOORB_OPEN_BIT = 1u << 0;
constexpr std::uint32_t DOORB_LOCKED = 1u << 20;
constexpr int DOORB_SOUND = 5;
constexpr int DOORB_STRIKE_SOUND = 43;
constexpr int DOORB_EPISODE_FRAMES = 30;
constexpr float DOORB_GAUGE_STEP = 0.025f;
constexpr float DOORB_PUSH = 0.2f;
constexpr float DOORB_STRONG_PUSH = 0.3f;
constexpr int DOORB_LABEL_SZ = 50;
// The touch replies the hero reads.
constexpr std::int32_t DOORB_TOUCH_RUN = 2;
constexpr std::uint32_t DOORB_TOUCH_NONE = 0x80000000u;

struct DoorBWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    char label[DOORB_LABEL_SZ] = {};
    float yaw = 0.0f;
    MeshSprite* pLeafA = nullptr;
    MeshSprite* pLeafB = nullptr;
    MeshSprite* pFrame = nullptr;
    Handle hIdle;
    std::uint32_t flags = 0;
    std::int32_t open = 0;
    float angle = 0.0f;  // 0 shut to 1.0 open
    float speed = DOORB_SLOW;
    std::int32_t episodeKind = 0;  // 0 pressing, 2 striking
    std::int32_t episodeCounter = 0;
    Handle hOverlay;
    float gauge = 0.0f;
    Vector3 direction;  // the reply to MsgGetDirection

    void ReleaseParts();
};

// The leaves' world matrices at the door's angle.
Matrix4 DoorBLeafWorld(const DoorBWork& w, bool leafB);

Handle CreateDoorB(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t flags);

Param DoorBMainProc(Handle self);
Param DoorBIdleState(Handle self);
Param DoorBOpeningState(Handle self);
Param DoorBClosingState(Handle self);
Param DoorBStruggleState(Handle self);
