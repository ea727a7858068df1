// The Snail: a small monster of 3 hit points that waits 60 frames and walks 90 in one of eight
// directions, spitting up to five aimed shots a walk while the camera's middle sphere touches
// it. When the camera's near sphere touches it, it withdraws into its shell, and comes out after
// 150 frames out of that sphere's reach; in the shell blows only clang, and the hero lifts,
// carries, puts down and throws it like a pot (thrown, it strikes like his blows). It turns back
// at ground 0.7 or more above it and follows any drop; while the hero is see-through it wanders
// and neither shoots nor withdraws. It drops nothing.
//
//   @SNAIL DOC CREATE
//   @SNAIL VIEW SN0 185 0 150 [space]
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/tools/bounce.h"
#include "task/game/objmons/mons_shelled.h"

namespace snail {

constexpr int MOTION_NUM = 2;
constexpr int MOTION_CRAWL = 0;
constexpr int MOTION_WITHDRAW = 1;
constexpr float RADIUS = 0.25f;
constexpr float PROBE_RADIUS = 0.5f;  // the sphere's radius for a hit test of kind 1
constexpr int PROBE_KIND = 1;
constexpr int HIT_POINTS = 3;
constexpr int CATEGORY = 7;
constexpr int SHELL_CATEGORY = 2;
constexpr int THROWN_CATEGORY = 9;
constexpr float SHADOW_SIZE = 0.64f;
constexpr int WAIT_FRAMES = 60;
constexpr int WALK_FRAMES = 90;
constexpr int SHELL_FRAMES = 150;
constexpr int WANDER_TURN_FRAMES = 30;
constexpr float WALK_SPEED = 0.02f;
constexpr float PHASE_STEP = 0.05f;
constexpr int STEP_CLASS_TOO_HIGH = 2;  // ClassifyStep above this: ground 0.7 or more above
constexpr int STEP_CLASS_DROP = -1;     // a put-down at or below this class falls
constexpr float THROW_LAUNCH = 0.45f;
constexpr float PUT_DOWN_LAUNCH = 0.1f;
constexpr float REBOUND_SPEED = -0.5f;
constexpr float LANDING_SPEED = 0.9f;
constexpr std::uint32_t HIT_BUMPED = MONS_HIT_BLOCKED;  // categories 0, 2 and 4, touching now
constexpr std::uint32_t HIT_FLIGHT_STOP = 0x109F;       // categories 0, 1, 2, 3, 4, 7 and 12, new

struct Work : MonsterWork {
    Vector3 vDir{0.0f, 0.0f, 1.0f};  // walking direction; the throw's direction in flight
    float fSpeed = 0.0f;             // walking speed; the throw's strength in flight
    Vector3 vPrevPos;                // before the last step
    std::int32_t nCount = 0;         // shared by the AI states and the flash
    std::int32_t nShots = 0;         // counted in the current walk
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Bounce bounce;
    Handle hAI;
    Handle hFlash;
};

Param WaitProc(Handle self);
Param WalkProc(Handle self);
Param WanderProc(Handle self);
Param ShellProc(Handle self);
Param LiftedProc(Handle self);
Param CarriedProc(Handle self);
Param ThrownProc(Handle self);

// The sphere's test of the point; for kind 1 (the carrier's probe) with the radius 0.5 for this
// one test, put back afterwards.
bool SnailHitTest(SpaceEntry& sphere, int kind, Vector3 p);

struct Traits : MonsterTraitsDefaults {
    using Work = snail::Work;
    static constexpr const char* WORD = "@SNAIL";
    static constexpr const char* BASE = "mons/snail/snail00";
    static constexpr int MOTION_SLOTS = MOTION_NUM;
    static constexpr const char* MOTION_FILES[] = {"mons/snail/snail00.kgy", "mons/snail/snail01.kgy"};
    static constexpr MonsterSphere SPHERE{.radius = snail::RADIUS};
    static constexpr int HIT_POINTS = snail::HIT_POINTS;
    static constexpr MonsterModel MODEL{.shadow = snail::SHADOW_SIZE};
    static constexpr MonsterPassOn PASS_ON = MonsterPassOn::AllButFlags;
    static constexpr MonsterDeath DEATH = MONSTER_SILENT_DEATH;
    static TaskProc FirstState(int) { return &WaitProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.vDir = direction;
        w.fSpeed = WALK_SPEED;
        w.vPrevPos = p;
    }
    // The Snail keeps no position of its own: the sphere's centre (x, y, z lead its record).
    static const Vector3* Position(const Work& w) { return reinterpret_cast<const Vector3*>(&w.cSphere.sphere.x); }
    static Vector3 Facing(const Work& w) { return w.vDir; }
    static bool HitTest(SpaceEntry& sphere, int kind, Vector3 p) { return SnailHitTest(sphere, kind, p); }
    // Nothing but the dust cloud.
    static void Drops(Work& w, Vector3 centre);
};

using Kind = MonsterKind<Traits>;

// One Snail waiting at (x, y, z), walking along the direction ("VIEW" passes (0, 0, 1)); its main
// task's handle.
Handle CreateSnail(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set);

}  // namespace snail
