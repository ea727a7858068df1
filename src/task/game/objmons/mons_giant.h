// Giant: the boss. A hunched walking figure of 12 hit points that follows the hero, stamps the
// ground (a hurting shock ring round its feet), picks up heavy liftables near its feet (rocks, the
// Cannon), carries them overhead and throws them at the hero. Only its head can be hurt; a blow on
// its body is deflected with a clang. Each hit knocks it back; the last one plays the whole
// knock-down, shakes the screen and ends in a blinking fade-out.
//
//   @GIANT DOC CREATE
//   @GIANT VIEW BOSS 125 0 70          // name x y z [space]
//
// Three spheres: the body (category 4, radius 2.5) and the stomp (5 at rest, 10 while a stamp
// hurts; radius 3.0), both at the feet with attribute word 3, and the head (7, radius 1.0) at the
// "Head" bone. MsgGetPosition answers the head (the camera locks on to it), MsgHitTest the body.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/common_model.h"
#include "task/game/objmons/mons_kind.h"

struct ScriptContext;

namespace giant {

constexpr int MOTION_SLOTS = 3;
constexpr int MOTION_WALK = 0;   // idle, chase, wander, recover
constexpr int MOTION_FALL = 1;   // the knock-down
constexpr int MOTION_LIFT = 2;   // lift and throw
constexpr int HIT_POINTS = 12;
constexpr int AI_PRIORITY = 6;

constexpr int BODY_CATEGORY = 4;
constexpr float BODY_RADIUS = 2.5f;
constexpr int STOMP_CATEGORY = 5;
constexpr int STOMP_HURT_CATEGORY = 10;  // the enemy shots' category: it hurts the hero
constexpr float STOMP_RADIUS = 3.0f;
constexpr int HEAD_CATEGORY = 7;
constexpr float HEAD_RADIUS = 1.0f;
constexpr std::uint32_t SPHERE_ATTRIBUTE = 3;
constexpr float MARKER_SCALE = 0.2f;

constexpr int LIFTABLE_CATEGORY = 2;              // the liftables
constexpr std::uint32_t HIT_LIFTABLE = 0x4;        // category 2
constexpr std::uint32_t HIT_HERO_OR_LIFTABLE = 0x5;
constexpr std::uint32_t ATTR_WIDE_VIEW = 0x800000;  // the camera's 13.0 view sphere: the gate
constexpr std::uint32_t HERO_SHADOW = 0x4;          // the hero's flag word in shadow mode

constexpr int DEFLECT_SOUND = 26;
constexpr int FALL_SOUND = 24;
constexpr int DEATH_SOUND = 27;

constexpr int IDLE_FRAMES = 60;
constexpr int IDLE_STAMP_EVERY = 15;
constexpr float IDLE_PHASE_STEP = 0.05f;
constexpr float IDLE_SPEED = 0.02f;
constexpr int CHASE_FRAMES = 90;
constexpr float CHASE_STEP = 0.02f, CHASE_FAST_STEP = 0.04f;  // phase and pace alike
constexpr float STEP_LATCH_PHASE = 0.5f;
constexpr float QUAKE_RADIUS = 3.0f;
constexpr float WALK_DUST = 1.0f, HEAVY_DUST = 2.0f;
constexpr int QUAKE_DUSTS = 8;
constexpr float PROBE_AHEAD = 4.0f, PROBE_RAISE = 0.5f;
constexpr int WANDER_TURN_EVERY = 30;
constexpr float WANDER_SPEED = 0.05f, WANDER_PHASE_STEP = 0.02f;
constexpr float LIFT_PHASE_STEP = 0.01f;
constexpr int LIFT_CARRY_FRAME = 20;  // the hands reach the object
constexpr int LIFT_END_FRAME = 50;
constexpr float CARRY_AHEAD = 1.0f, CARRY_DROP = 0.5f;
constexpr int CARRY_FRAMES = 31;
constexpr float THROW_STRENGTH_PER_UNIT = 0.01f;
constexpr float THROW_PHASE_STEP = 0.04f;
constexpr int RECOVER_FRAMES = 90;
constexpr float RECOVER_PHASE_STEP = 0.04f;
constexpr float FALL_PHASE_STEP = 0.02f;
constexpr int FALL_RISE_FRAME = 10;  // a knock-back ends past this frame of the knock-down
constexpr int SCREEN_SHAKE_SHORT = 4;
constexpr int DEATH_BLINK_EVERY = 4;
constexpr int DEATH_END_COUNT = 60;
constexpr float DEATH_DUST_SCALE = 4.0f;

struct Work : MonsterWork {  // cSphere: the body
    SpaceEntry cStomp;
    SpaceEntry cHead;
    Vector3 vPos;      // the feet
    Vector3 vDir;      // the heading, or the step
    float fYaw = 0.0f;
    Vector3 vPrevPos;
    std::int32_t nCount = 0;  // shared by the AI states, the flash and the death
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    std::int32_t nFast = 0;
    HitBits cStep;  // rises once a walk cycle: the stamp
    Handle hPlayer;
    Handle hHeld;   // the object lifted, carried or thrown
    std::int32_t nLeftHand = -1, nRightHand = -1, nHead = -1;
    float fStrength = 0.0f;
    Handle hAI;
    Handle hFlash;
    CommonModel cMarker;
    Vector3 vHead;  // the head sphere's centre: the MsgGetPosition answer
};

Param IdleProc(Handle self);
Param ChaseProc(Handle self);
Param WanderProc(Handle self);
Param LiftProc(Handle self);
Param CarryProc(Handle self);
Param ThrowProc(Handle self);
Param RecoverProc(Handle self);
Param KnockDownProc(Handle self);
Param DeathProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = giant::Work;
    static constexpr const char* WORD = "@GIANT";
    static constexpr const char* BASE = "mons/Giant/Giant00";
    static constexpr int MOTION_SLOTS = giant::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/Giant/Giant00.kgy", "mons/Giant/Giant01.kgy",
                                                   "mons/Giant/Giant02.kgy"};
    static constexpr MonsterSphere SPHERE{.category = BODY_CATEGORY, .radius = BODY_RADIUS};
    static constexpr int HIT_POINTS = giant::HIT_POINTS;
    // The death goes on counting from the flash's 31: the flash at rest keeps the counter.
    static constexpr MonsterFlash FLASH{.sparks = true, .restResets = false};
    static constexpr MonsterTasks TASKS{.poolMemory = true, .aiPriority = giant::AI_PRIORITY};
    static TaskProc FirstState(int) { return &IdleProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.vPos = p;
        w.vDir = direction;
        w.vPrevPos = p;
        w.vHead = p;
    }
    static const Vector3* Position(const Work& w) { return &w.vHead; }
    static Vector3 Facing(const Work& w) { return w.vDir; }
    // "VIEW" name x y z [space]: a model lacking one of the three bones is reported, no Giant made.
    static int View(ScriptContext& line);
    static bool Answer(Handle self, Work& w, const TaskMessage& message, Param& reply);
    static void ReleaseMore(Work& w);
};

using Kind = MonsterKind<Traits>;

// The bone of the three the set's bones lack first ("Head", "LeftHand", "RightHand"); null when
// all are there (or no bones are loaded: nothing can be made then anyway).
const char* MissingBone(const Kind::Doc& set);
// One Giant; its main task.
Handle CreateGiant(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set);

// The operations the states share (exposed for the tests).
// n / the length of the motion: the phase at which frame n is shown.
float FramesToPhase(int n, int motion);
// The head sphere's centre from the "Head" bone through the sprite's matrix.
void RefreshHead(Work& w);
// The hands' midpoint through the sprite's matrix, the heading × 1.0 ahead, 0.5 lower.
Vector3 CarryPoint(Work& w);
// 1 when the head is struck; a blow on the body sounds 26 and answers 0.
int IsStruck(Work& w);

}  // namespace giant
