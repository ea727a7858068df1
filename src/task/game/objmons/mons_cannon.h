// The Cannon: a manned gun placed by "@CANNON". While the camera's 7.0 view sphere touches it, it
// turns towards the hero and fires a bomb every 91 frames; blows and blasts only clang off it. It
// is a heavy liftable object: the hero with the strength mask (or the Giant) lifts it, and as the
// lift ends its pilot, a ZelHead "soujyushi", jumps out where it stood. Carried and thrown, it flies
// spinning as a blast, bounces and breaks apart on its last landing.
//
//   @CANNON DOC CREATE
//   @CANNON VIEW CANNON0 150 0 150 [space]
//
// Its AI states answer the carrier's orders that the main task forwards, each through a table of
// what it takes; a message a state does not list is "Invalid State" and -1. The position field
// keeps the placement for good (MsgGetPosition answers it, the shadow stays there): while lifted,
// carried or flying the sphere's centre is the Cannon's true place and the model follows it.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/tools/bounce.h"
#include "task/game/objmons/mons_kind.h"
#include "task/game/objmons/mons_shelled.h"

namespace cannon {

constexpr int MOTION_SLOTS = 8;
constexpr int CATEGORY = 2;           // the liftables' category: the carrier's probes find it
constexpr int FLYING_CATEGORY = 11;   // thrown: a blast
constexpr float RADIUS = 0.8f;
constexpr float SHADOW_SIZE = 0.64f;
constexpr int FIRE_INTERVAL = 90;     // a bomb once the counter passes it: every 91 frames
constexpr float MUZZLE_RAISE = 0.5f;
constexpr float AIM_PHASE_STEP = 0.05f;
constexpr int FIRE_SOUND = 27;
constexpr int LIFT_SOUND = 7;
constexpr int BUMP_SOUND = 6;
constexpr int BREAK_SOUND = 25;
constexpr int VIBRATION_FORCE = 3000;
constexpr int BUMP_VIBRATION_FRAMES = 6;
constexpr int LIFT_DUST_FRAMES = 20;
constexpr float LIFT_DUST_SPREAD = 0.7f;
constexpr float BUMP_SPREAD = 1.0f;
constexpr float BUMP_DRIFT = 0.025f;
constexpr float LAUNCH = 0.4f;        // the bounce, started once at creation
constexpr float GRAVITY = 0.04f;
constexpr float REBOUND = 0.8f;
constexpr float LANDING_SPEED = 0.8f; // the throw's speed kept at each landing
constexpr float SPIN_STEP = 0.1f;
constexpr float SPIN_RAISE = 1.0f;    // the model turns about a point a unit above its base
constexpr int PILOT_MARK = 3;
constexpr float PILOT_MARK_RAISE = 1.2f;
constexpr const char* PILOT_NAME = "soujyushi";
constexpr Param HEAVY = 1;            // MsgGetFlags: the heavy lift
constexpr float MUZZLE_DUST_SCALE = 0.94f;
constexpr std::uint32_t MUZZLE_DUST_COLOUR = 0xFF000000;
constexpr std::uint8_t MUZZLE_DUST_ALPHA = 200;

struct Work : MonsterWork {
    Vector3 vPos;      // the placement: pivot, muzzle base and the pilot's spawn point
    Vector3 vDir;      // the aim (unit, towards the hero) or the throw's direction
    Vector3 vPrevPos;  // refreshed every active frame
    std::int32_t nCount = 0;  // the AI states' frame counter (the flash's too)
    float fPhase = 0.0f;      // the motion's phase; the spin angle while flying
    Bounce bounce;
    float fStrength = 0.0f;   // the throw's distance a frame
    std::int32_t nHitPoints = 0;  // unused: it cannot be hurt
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param HiddenProc(Handle self);
Param ActiveProc(Handle self);
Param LiftedProc(Handle self);
Param CarriedProc(Handle self);
Param FlyingProc(Handle self);
Param BreakProc(Handle self);

struct Traits : PositionedTraits<Work> {
    static constexpr const char* WORD = "@CANNON";
    static constexpr const char* BASE = "mons/Cannon/Cannon000";
    static constexpr int MOTION_SLOTS = cannon::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/Cannon/Cannon000.kgy"};
    static constexpr MonsterSphere SPHERE{.category = cannon::CATEGORY, .radius = cannon::RADIUS};
    static constexpr int HIT_POINTS = 0;
    static constexpr MonsterModel MODEL{.shadow = cannon::SHADOW_SIZE};
    // Every message the main task does not answer goes to the AI state, MsgGetFlags too (the
    // active one answers the heavy lift).
    static constexpr MonsterPassOn PASS_ON = MonsterPassOn::All;
    static TaskProc FirstState(int) { return &HiddenProc; }
    // The placement kept, the bounce started once with 0.4 under gravity 0.04 and rebound 0.8.
    static void Store(Work& w, Vector3 p, Vector3 direction);
};

using Kind = MonsterKind<Traits>;

// One Cannon at (x, y, z); its main task's handle.
Handle CreateCannon(const char* name, float x, float y, float z, const char* space, Kind::Doc& set);

}  // namespace cannon
