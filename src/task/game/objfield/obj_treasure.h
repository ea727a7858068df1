// Treasure chests: a box with a hinged lid, examined from its front (category 1; the examine
// probe reaches 1.0, other hit tests 0.6) to run the stage label "*" + name. The script opens it
// with 666 (code 1 also lights it green), closes it with 667 and reads IS(name,open). A trapped
// chest (bits 0..3: kind-C shot, ring A, ring B, blast) blinks yellow for 20 frames before it
// opens and fires its trap at the 21st; while the hero wears mask 1 a shut trapped chest in view
// shows mark 6 every 150th idle frame.
//
//   CreateTreasure(x, y, z, yaw, "BOX1", "Root", 0);   // the main task: scripts talk to it
//   @SENDMSG BOX1 666 0                                // the lid swings open in 20 frames
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int TREASURE_BODY_ITEM = 3;
constexpr int TREASURE_LID_ITEM = 4;
constexpr int TREASURE_CATEGORY = 1;
constexpr int TREASURE_IDLE_PRIORITY = 4;
constexpr float TREASURE_RADIUS = 0.6f;
constexpr float TREASURE_PROBE_RADIUS = 1.0f;
constexpr float TREASURE_HINGE_HEIGHT = 0.532f;
constexpr float TREASURE_OPENING_HINGE_HEIGHT = 0.332f;
constexpr float TREASURE_HINGE_BACK = -0.1815f;  // along z in world axes, whatever the yaw
constexpr float TREASURE_LID_STEP = 0.05f;
constexpr float TREASURE_LID_OPEN = -1.0f;
constexpr int TREASURE_BLINK_FRAMES = 20;
constexpr int TREASURE_MARK_PERIOD = 150;
constexpr int TREASURE_MARK_TYPE = 6;
constexpr unsigned TREASURE_MASK_SPELL = 67;
constexpr std::uint32_t TREASURE_TRAP_BITS = 0xF;
constexpr std::uint32_t TREASURE_TRAP_SHOT_C = 1u << 0;
constexpr std::uint32_t TREASURE_TRAP_RING_A = 1u << 1;
constexpr std::uint32_t TREASURE_TRAP_RING_B = 1u << 2;
constexpr std::uint32_t TREASURE_TRAP_BLAST = 1u << 3;
constexpr std::uint32_t TREASURE_BLINK_COLOUR = 0xFFFFFF00;
constexpr std::uint32_t TREASURE_LIGHT_COLOUR = 0xFF00FF00;

struct TreasureWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    float timer = 0.0f;  // frames of the idle and trap states; the lid angle while it swings
    float yaw = 0.0f;
    std::uint32_t trapBits = 0;
    std::uint32_t flags = 0;  // bit 0: mask 1 is worn
    MeshSprite* pBody = nullptr;
    MeshSprite* pLid = nullptr;
    Handle hIdle;
    std::int32_t open = 0;

    void ReleaseParts();
};

// The lid's world matrix at the angle, hinged `height` above the chest's position.
Matrix4 TreasureLidWorld(const TreasureWork& w, float angle, float height);
// Flags bit 0 from the game record's worn mask (index 1 sets it).
void TreasureMaskCheck(TreasureWork& w);

Handle CreateTreasure(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t trapBits);

Param TreasureMainProc(Handle self);
Param TreasureIdleState(Handle self);
Param TreasureTrapState(Handle self);
Param TreasureOpeningState(Handle self);
Param TreasureClosingState(Handle self);
