// The Turtle: a monster with a hard shell. Blows only drive it into its shell; in the shell the
// hero pushes it onto its back, where it can be hurt (or lifts, carries and throws it, and a thrown
// Turtle strikes like the hero's blows). When the hero comes near it spins up and charges at him;
// while he is see-through it is soft and wanders, and every blow hurts it.
//
//   @TURTLE DOC CREATE
//   @TURTLE VIEW TURTLE0 60 0 70          (a sixth operand names the parent space; "Root" else)
//
// Its AI states answer the object protocol's messages that the main task forwards (the push, the
// lift and the throw reach it in its shell and in the hero's hands), each state through a table
// of what it answers; a message a state does not list is "Invalid State" and -1.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/tools/bounce.h"
#include "task/game/objmons/mons_kind.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

namespace turtle {

constexpr int MOTION_NUM = 2;  // walk, withdraw
constexpr int MOTION_WALK = 0;
constexpr int MOTION_WITHDRAW = 1;
constexpr float RADIUS = 0.5f;
constexpr int HIT_POINTS = 3;
constexpr float WALK_SPEED = 0.02f;
constexpr float SHADOW_SIZE = 0.96f;
constexpr int CATEGORY = 7;
constexpr int SHELL_CATEGORY = 3;   // the hero's push and lift searches find it
constexpr int THROWN_CATEGORY = 9;  // it strikes like the hero's blows
constexpr std::uint32_t CHARGE_ATTRIBUTE = 0x401;  // hurts the hero it meets
constexpr float CHARGE_SPEED = 0.2f;

constexpr int WALK_FRAMES = 90;
constexpr int SHELL_FRAMES = 60;
constexpr int UPSIDE_DOWN_FRAMES = 90;
constexpr int SPIN_UP_FRAMES = 90;
constexpr int ROAM_TURN_FRAMES = 30;
constexpr float PHASE_STEP = 0.05f;
constexpr float PADDLE_STEP = 0.08f;
constexpr float FLIP_SPIN_STEP = 0.2f;
constexpr float FLIP_SLIDE = 0.04f;
constexpr float FLIP_RAISE = 0.25f;  // × the spin angle
constexpr float SPIN_STEP = 0.04f;
constexpr float SPIN_MAX = 0.5f;
constexpr float LAUNCH = 0.45f;      // Bounce::Start of a throw, a hop and a rebound
constexpr float PUT_DOWN_LAUNCH = 0.1f;
constexpr float REBOUND_SPEED = -0.5f;
constexpr float LANDING_SPEED = 0.9f;

// The hit latches as the Turtle reads them.
constexpr std::uint32_t HIT_HERO = 0x1;             // category 0: the hero's body
constexpr std::uint32_t HIT_SOMERSAULT = 0x1;       // its attribute while he somersaults
constexpr std::uint32_t HIT_SOFT = 0xA00;           // categories 9 and 11: blows, thrown things, blasts
constexpr std::uint32_t HIT_HARD = 0x1A00;          // and category 12, the raised shield
constexpr std::uint32_t HIT_STRIKE = 0x200;         // category 9
constexpr std::uint32_t HIT_CHARGE_STOP = 0x101D;   // categories 0, 2, 3, 4 and 12
constexpr std::uint32_t HIT_THROWN_STOP = 0x109F;   // categories 0, 1, 2, 3, 4, 7 and 12
constexpr std::uint32_t HIT_NEAR = 0x200000;        // the camera's 4-unit zone: the hero is near
constexpr std::uint32_t HIT_DRAWN = 0x400000;       // the camera's 7-unit zone: in drawing range

constexpr int DROP_KIND = 1;  // magic
constexpr int DROP_COUNT = 2;
constexpr float DROP_SPEED = 0.05f;

// The Turtle's record: the pattern's head, then its own fields, the AI and flash tasks last.
struct Work : MonsterWork {
    Vector3 direction{0.0f, 0.0f, 1.0f};  // facing and moving; towards the hero in 3D while charging
    float speed = 0.0f;                    // along the direction a frame; negative walks backwards
    Vector3 saved;                         // the centre before this frame's move
    std::int32_t nCount = 0;               // the states' and the flash's shared frame counter
    float phase = 0.0f;                    // of the motion, 0 to 1
    float spinAngle = 0.0f;                // drawn doubled
    float spinSpeed = 0.0f;                // added to the angle a frame; also the model's lift
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Bounce bounce;
    Handle hAI;
    Handle hFlash;
};
using TurtleWork = Work;

Param DecideProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = turtle::Work;
    static constexpr const char* WORD = "@TURTLE";
    static constexpr const char* BASE = "mons/Turtle/Turtle000";
    static constexpr int MOTION_SLOTS = MOTION_NUM;
    static constexpr const char* MOTION_FILES[] = {"mons/Turtle/Turtle000.kgy", "mons/Turtle/Turtle001.kgy"};
    static constexpr int HIT_POINTS = turtle::HIT_POINTS;
    static constexpr MonsterModel MODEL{.yawFromDirection = true, .shadow = turtle::SHADOW_SIZE};
    static constexpr MonsterFlash FLASH = MONSTER_SPARKING_FLASH;
    static constexpr MonsterPassOn PASS_ON = MonsterPassOn::AllButFlags;
    static constexpr MonsterDeath DEATH = MONSTER_SILENT_DEATH;
    static TaskProc FirstState(int) { return &DecideProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.direction = direction;
        w.speed = WALK_SPEED;
        w.saved = p;
    }
    // The Turtle keeps no position of its own: the sphere's centre (x, y, z lead its record).
    static const Vector3* Position(const Work& w) { return reinterpret_cast<const Vector3*>(&w.cSphere.sphere.x); }
    static Vector3 Facing(const Work& w) { return w.direction; }
    // Two magic pick-ups and a dust cloud.
    static void Drops(Work& w, Vector3 centre);
};

using Kind = MonsterKind<Traits>;

// One Turtle walking from (x, y, z) along the direction ("VIEW" passes (0, 0, 1)); its main
// task's handle.
Handle CreateTurtle(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set);

// The AI states.
Param WalkProc(Handle self);
Param ShellProc(Handle self);
Param FlipProc(Handle self);
Param UpsideDownProc(Handle self);
Param RoamProc(Handle self);
Param SpinUpProc(Handle self);
Param ChargeProc(Handle self);
Param LiftedProc(Handle self);
Param CarriedProc(Handle self);
Param ThrownProc(Handle self);

}  // namespace turtle
