// The JellySnail: a slow monster of 3 hit points that rests 60 frames and crawls 90 in one of
// eight directions, firing at most five aimed shots while the camera's near sphere touches it. A
// resting JellySnail the camera comes near withdraws into its shell for 151 frames: there blows
// only clang, and the hero lifts, carries, puts down and throws it; thrown it strikes like his
// blows and lands in its shell after two rebounds. While the hero is see-through it is soft and
// crawls at random. Dying it drops one gold.
//
//   @JELLYSNAIL DOC CREATE
//   @JELLYSNAIL VIEW JS0 180 0 140 [space]
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/tools/bounce.h"
#include "task/game/objmons/mons_shelled.h"

namespace jellysnail {

constexpr int MOTION_NUM = 2;
constexpr int MOTION_CRAWL = 0;
constexpr int MOTION_WITHDRAW = 1;
constexpr float RADIUS = 0.8f;
constexpr int HIT_POINTS = 3;
constexpr int CATEGORY = 7;
constexpr int SHELL_CATEGORY = 2;   // in the shell, lifted and carried: the hero's lift probes find it
constexpr int THROWN_CATEGORY = 9;  // it strikes like the hero's blows
constexpr int REST_FRAMES = 60;
constexpr int CRAWL_FRAMES = 90;
constexpr int SHELL_FRAMES = 150;
constexpr int SOFT_TURN_FRAMES = 30;
constexpr float CRAWL_SPEED = 0.02f;
constexpr float PHASE_STEP = 0.05f;
constexpr float THROW_LAUNCH_BASE = 0.1f;  // Bounce::Start with min(0.1 + strength, 0.4)
constexpr float THROW_LAUNCH_MAX = 0.4f;
constexpr float REBOUND_SPEED = -0.5f;
constexpr float LANDING_SPEED = 0.9f;
constexpr int GOLD_NUM = 1;
constexpr float GOLD_SPEED = 0.05f;
constexpr std::uint32_t HIT_NEAR_VIEW = MONS_HIT_VIEW;         // category 13 ...
constexpr std::uint32_t ATTR_NEAR_VIEW = MONS_ATTR_NEAR_VIEW;  // ... with the camera's 4.0 sphere

struct Work : MonsterWork {
    Vector3 vPos;       // where it is; the moving states set the sphere's centre from it
    Vector3 vVelocity;  // a frame's displacement; also its facing
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    std::int32_t nShots = 0;  // fired in the current crawl
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Bounce bounce;
    Handle hAI;
    Handle hFlash;
};

Param RestProc(Handle self);
Param CrawlProc(Handle self);
Param SoftProc(Handle self);
Param ShellProc(Handle self);
Param LiftedProc(Handle self);
Param CarriedProc(Handle self);
Param ThrownProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = jellysnail::Work;
    static constexpr const char* WORD = "@JELLYSNAIL";
    static constexpr const char* BASE = "mons/JellySnail/JellySnail00";
    static constexpr int MOTION_SLOTS = MOTION_NUM;
    static constexpr const char* MOTION_FILES[] = {"mons/JellySnail/JellySnail00.kgy",
                                                   "mons/JellySnail/JellySnail01.kgy"};
    static constexpr MonsterSphere SPHERE{.radius = jellysnail::RADIUS};
    static constexpr int HIT_POINTS = jellysnail::HIT_POINTS;
    static constexpr MonsterFlash FLASH = MONSTER_SPARKING_FLASH;
    static constexpr MonsterPassOn PASS_ON = MonsterPassOn::AllButFlags;
    static constexpr MonsterDeath DEATH{.sound = -1, .dropsFirst = true};
    static TaskProc FirstState(int) { return &RestProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.vPos = p;
        w.vVelocity = direction;
    }
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vVelocity; }
    // One gold before game data hears of the death, the dust cloud after.
    static void Drops(Work& w, Vector3 centre);
    static void AfterNotice(Work& w, Vector3 centre);
};

using Kind = MonsterKind<Traits>;

// The upward start of a throw of that strength: min(0.1 + strength, 0.4).
float ThrowLaunch(float strength);

// One JellySnail resting at (x, y, z), its velocity the direction ("VIEW" passes (0, 0, 1)); its
// main task's handle.
Handle CreateJellySnail(const char* name, float x, float y, float z, Vector3 direction, const char* space,
                        Kind::Doc& set);

}  // namespace jellysnail
