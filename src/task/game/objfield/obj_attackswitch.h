// Attack switches: a base with a glowing part that the hero switches by striking it (a sword
// swing, a thrown object or a blast: a new touch of category 9 or 11). Each switch-over runs
// "*" + name + "_ON" or "_OFF" of the stage script. By its mode it is a toggle (a 31-frame pause
// between switch-overs, strikes in it ignored), timed (it falls back on its 151st frame on) or a
// latch (only 666 from a script resets it, without a label). 999 removes a switch that is off.
//
//   CreateAttackSwitch("SW1", 200, 0, 230, 0, 1, "Root", 0);   // timed
//   @SENDMSG SW1 666                                           // resets a latch
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int ATTACKSWITCH_CATEGORY = 7;
constexpr float ATTACKSWITCH_RADIUS = 0.25f;
constexpr int ATTACKSWITCH_BASE_ITEM = 16;
constexpr int ATTACKSWITCH_GLOW_ITEM = 23;
constexpr std::uint8_t ATTACKSWITCH_GLOW_TEXTURE_SLOT = 10;
constexpr std::uint32_t ATTACKSWITCH_GLOW_ATTRIBUTE = 0x100000;  // one cell of a 4 × 4 sheet
constexpr std::uint32_t ATTACKSWITCH_LATCHED_COLOUR = 0xFF373737;
constexpr int ATTACKSWITCH_MODE_TIMED = 1;
constexpr int ATTACKSWITCH_MODE_LATCH = 2;
constexpr int ATTACKSWITCH_WAIT_FRAMES = 30;    // the pause ends when its count exceeds this
constexpr int ATTACKSWITCH_TIMED_FRAMES = 150;  // the timed switch falls back past this
constexpr float ATTACKSWITCH_PHASE_STEP = 0.1f;
constexpr int ATTACKSWITCH_SOUND = 26;
constexpr int ATTACKSWITCH_CLANK_SOUND = 14;
constexpr int ATTACKSWITCH_TIMEOUT_SOUND = 5;
constexpr int ATTACKSWITCH_SPARKS = 4;
constexpr Param ATTACKSWITCH_DELETE_MESSAGE = 999;
constexpr std::uint32_t ATTACKSWITCH_LATCHED_BIT = 0x1;

struct AttackSwitchWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pBase = nullptr;
    MeshSprite* pGlow = nullptr;
    std::int32_t mode = 0;
    float scale = 1.0f;
    float yaw = 0.0f;
    float phase = 0.0f;  // the pulse's phase; the pause's frame count
    std::int32_t timed = 0;
    TaskProc next = nullptr;

    // Models and sphere go before the task is killed: a leave step that finds no glow knows
    // the switch is being deleted and runs no label.
    void ReleaseBeforeLeave();
};

// The glow's pulses: grey 55 to 255 (off, toggle on) and yellow 200 to 255 (timed on).
std::uint32_t SwitchGreyPulse(float phase);
std::uint32_t SwitchYellowPulse(float phase);

Handle CreateAttackSwitch(const char* name, float x, float y, float z, float yaw, int mode, const char* parent,
                          std::uint32_t flags);

Param SwitchInitialState(Handle self);
Param SwitchOffState(Handle self);
Param SwitchWaitState(Handle self);
Param SwitchToggleOnState(Handle self);
Param SwitchTimedOnState(Handle self);
Param SwitchLatchedOnState(Handle self);
