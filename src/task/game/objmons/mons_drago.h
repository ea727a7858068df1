// Drago: a heavy monster of 8 hit points placed by "@DRAGO". Near the camera it stands and spits
// a stream of shots at the hero, then charges or walks after him; after a charge that ends near
// the camera it stamps three times, each stamp a shock ring over the ground. Blows only clang off
// it: it is hurt only by a blow that carries the third sword's attribute 0x800. While the hero is
// see-through (the shadow mask) it wanders aimlessly.
//
//   @DRAGO DOC CREATE
//   @DRAGO VIEW DRAGO0 150 0 155 [space]
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

namespace drago {

constexpr int MOTION_SLOTS = 8;
constexpr int MOTION_WALK = 0;   // fire, chase, charge, wander
constexpr int MOTION_KNOCK = 1;  // knock-down
constexpr int MOTION_STAMP = 2;
constexpr int CATEGORY = 7;
constexpr float RADIUS = 1.0f;
constexpr int STAMP_CATEGORY = 10;  // an enemy shot: it hurts the hero
constexpr float STAMP_RADIUS = 2.0f;
constexpr int HIT_POINTS = 8;
constexpr float SHADOW_SIZE = 1.5f;
constexpr std::uint32_t ATTR_DRAGON_BLADE = 0x800;  // the third sword's mark: only it hurts
constexpr std::uint32_t ATTR_FAR_VIEW = 0x800000;   // inside the camera's 13.0 view sphere
constexpr int CLANG_SOUND = 26;
constexpr int FIRE_SOUND = 23;      // looping while it fires
constexpr int KNOCK_SOUND = 24;
constexpr int DEATH_SOUND = 27;
constexpr int FIRE_NEAR_FRAMES = 60;  // the near test is ignored past it
constexpr int SHOT_INTERVAL = 4;
constexpr int SHOT_VARIANT = 1;
constexpr float SHOT_RAISE = 3.0f;
constexpr float SHOT_SPEED = 0.2f;
constexpr int CHASE_FRAMES = 91;
constexpr int CHARGE_STEPS = 30;    // steps while the counter is below 31
constexpr float TURN_SPEED = 0.03f;
constexpr float CHARGE_SPEED = 0.08f;
constexpr float WANDER_SPEED = 0.02f;
constexpr int WANDER_TURN_FRAMES = 30;
constexpr float CHASE_PHASE_STEP = 0.04f;
constexpr float CHARGE_PHASE_STEP = 0.09f;
constexpr float WANDER_PHASE_STEP = 0.1f;
constexpr float STAMP_PHASE_STEP = 0.075f;
constexpr int STAMPS = 3;
constexpr float QUAKE_RADIUS = 2.5f;
constexpr float QUAKE_DUST_SCALE = 0.96f;
constexpr int QUAKE_DUSTS = 12;
constexpr float KNOCK_PHASE_STEP = 0.02f;
constexpr float KNOCK_RISE_PHASE = 0.45f;
constexpr int DEATH_FRAMES = 60;
constexpr int DEATH_BLINK = 4;
constexpr int WALK_STEP_LIMIT = 3;    // ClassifyStep at or above it: a rise of 0.7 or more turns it
constexpr int WANDER_STEP_LIMIT = 2;  // and of 0.3 or more while it wanders
constexpr std::uint32_t HERO_SHADOW = 0x4;  // the hero's MsgGetFlags in the shadow mode

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vDir;      // the aim, or the step of a frame
    float fYaw = 0.0f;
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    float fPhase = 0.0f;
    Vector3 vPrevPos;  // before the last step
    std::int32_t nHitPoints = 0;
    std::int32_t nStamps = 0;  // of the stamp series
    std::int32_t bNear = 0;    // the charge met the camera's 4.0 sphere
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param FireProc(Handle self);
Param ChaseProc(Handle self);
Param ChargeProc(Handle self);
Param StampProc(Handle self);
Param WanderProc(Handle self);
Param KnockDownProc(Handle self);
Param DyingProc(Handle self);

struct Traits : PositionedTraits<Work> {
    static constexpr const char* WORD = "@DRAGO";
    static constexpr const char* BASE = "mons/Drago/Drago00";
    static constexpr int MOTION_SLOTS = drago::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/Drago/Drago00.kgy", "mons/Drago/Drago01.kgy",
                                                   "mons/Drago/Drago02.kgy"};
    static constexpr MonsterSphere SPHERE{.radius = drago::RADIUS};
    static constexpr int HIT_POINTS = drago::HIT_POINTS;
    static constexpr MonsterModel MODEL{.shadow = drago::SHADOW_SIZE};
    static constexpr MonsterFlash FLASH = MONSTER_SPARKING_FLASH;
    static constexpr MonsterTasks TASKS{.playerFirst = true};
    static TaskProc FirstState(int) { return &FireProc; }
};

using Kind = MonsterKind<Traits>;

// One Drago at (x, y, z); its main task's handle.
Handle CreateDrago(const char* name, float x, float y, float z, const char* space, Kind::Doc& set);

// Struck this frame: 1 while the sphere's attributes hold 0x800; any other blow (or blast) plays
// the clang and answers 0.
int IsStruck(const Work& w);

}  // namespace drago
