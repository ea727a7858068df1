// The spotlight: darkness over the map around a named character. Dark, a full-screen mask dims the
// world; lit (the lamp, item 15, pressed on an item button, or message 666 with 1) a black sphere
// seen from inside leaves a pulsing clear room of radius about 5 around the character. Ground with
// attribute bit 20 or 21 under the character softens the darkness by 60 or 30, 4 a frame. "@3DMAP
// SPOTLIGHT name" makes it (task_3dmap.h); it lives in PG, registered, until the pool ends.
//
//   @SENDMSG SPOTLIGHT 666 1     lit          666 0   dark
//   @SENDMSG SPOTLIGHT 666 10    darkness 210 (11: 150, 12: 120) in either state
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/common_model.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class Sprite2D;
struct ItemButtonState;

constexpr const char* SPOTLIGHT_NAME = "SPOTLIGHT";
constexpr int SPOTLIGHT_PRIORITY = 4;
constexpr int SPOTLIGHT_FOLLOW_PRIORITY = 8;
constexpr float SPOTLIGHT_RADIUS = 5.0f;
constexpr float SPOTLIGHT_PULSE = 0.4f;       // radius swing, and the phase step a frame
constexpr std::uint32_t SPOTLIGHT_SHELL_COLOUR = 0xC8000000;
constexpr int SPOTLIGHT_SHELL_PRIORITY = 19;  // SPRPRIO_P00_BG00
constexpr std::uint32_t SPOTLIGHT_MASK_COLOUR = 0x14;
constexpr std::uint32_t SPOTLIGHT_MASK_ATTRIBUTE = 0x8000;  // no texture, shown
constexpr int SPOTLIGHT_MASK_PRIORITY = 17;                 // SPRPRIO_MASK
constexpr std::uint8_t SPOTLIGHT_MASK_TEXTURE = 1;
constexpr std::int32_t SPOTLIGHT_DARKNESS = 210;
constexpr std::int32_t SPOTLIGHT_DARKNESS_11 = 150;
constexpr std::int32_t SPOTLIGHT_DARKNESS_12 = 120;
constexpr std::int32_t SPOTLIGHT_SOFT_BIT20 = -60;  // ground attribute bit 20
constexpr std::int32_t SPOTLIGHT_SOFT_BIT21 = -30;  // ground attribute bit 21
constexpr std::int32_t SPOTLIGHT_SOFT_STEP = 4;     // a frame
constexpr int SPOTLIGHT_LAMP_ITEM = 15;
constexpr int SPOTLIGHT_LIGHT_SOUND = 23;
constexpr unsigned SPOTLIGHT_SPELL = 64;  // the selected items changed

struct SpotLight {
    GameObjectEntry entry;
    Handle hTarget;
    float radius = SPOTLIGHT_RADIUS;
    CommonModel shell;
    Sprite2D* pMask = nullptr;
    ItemButtonState* pItemButtons = nullptr;
    Handle hFollow;
    Handle hTask;
    std::int32_t darkness = SPOTLIGHT_DARKNESS;
    std::int32_t darknessTarget = 0;
    std::int32_t darknessOffset = 0;
    float phase = 0.0f;

    // Sound 23, the shell shown, the mask hidden.
    void LightOn();
    // The shell hidden, the mask shown.
    void LightOff();
    bool IsLit() const;
    // The follow task's frame: the target's ground softens the darkness, the shell pulses round
    // the target (a target that has ended is not asked: the shell keeps its centre), the offset
    // steps toward its target and the mask's and the shell's alpha follow.
    void Follow();
    // The spell receiver removed, the follow task ended, the mask freed, the shell destroyed.
    void ReleaseParts();
};

// The ground offset of the darkness for ground attribute bits: -60 for bit 20, else -30 for bit 21,
// else 0.
std::int32_t SpotLightGroundTarget(bool bit20, bool bit21);

// A control block of PG ("pCcb"), the main task at priority 4 (registered) and the follow task at 8
// on the same record; the shell (radius 5 round the target, seen from inside, hidden, priority 19)
// and the full-screen mask (alpha 210, priority 17): dark. The item buttons of "USEITEM"; the main
// task receives spell 64 in the run's map field ("field" without one).
Handle CreateSpotLight(Handle hTarget);
// 1, 2: 0; `MsgDelete`: freed; `MsgIsName`: "SPOTLIGHT"; 666: 0 dark, 1 lit, 10/11/12 darkness
// 210/150/120; `MsgSpell` 64: dark unless a selected slot holds item 15; 3: item 15 newly pressed
// toggles; anything else "Invalid State", -1.
Param SpotLightTaskProc(Handle self);
// 1, 2: 0; 3: `Follow`; anything else "Invalid State", -1.
Param SpotLightFollowTaskProc(Handle self);
