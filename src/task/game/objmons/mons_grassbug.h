// GrassBug: an insect of 3 hit points that lurks in one place. When the camera's 4.0 view sphere
// touches it, it spits one shot at the hero, leaps at him in three bounding jumps, or scurries off
// in four short hops (one chance in three each); after 30 frames of lurking it hops by itself.
// While the hero is see-through it wanders slowly instead. Lurking, hopping and leaping only the
// hero's shots and blasts hurt it; spitting, his sword too. Struck to 0 it tumbles through the air,
// bouncing three times, and dies for a gold piece and, one time in ten, a heart.
//
//   @GRASSBUG DOC CREATE
//   @GRASSBUG VIEW GB0 240 3 200 Root BIT(0)    // bit 0: it drops 0.4 a frame onto the ground first
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/tools/bounce.h"
#include "task/game/objmons/mons_kind.h"

struct ScriptContext;

namespace grassbug {

constexpr int MOTION_SLOTS = 2;
constexpr int MOTION_HOP = 0;   // hopping and spitting
constexpr int MOTION_LEAP = 1;  // leaping and tumbling
constexpr int HIT_POINTS = 3;
constexpr int FLAG_TOKEN = 7;            // the "BIT(...)" operand of "VIEW"
constexpr int FLAG_DROP = 0x1;
constexpr std::uint32_t ATTR_HURTS = 0x400;  // the hero's damage test takes a touch as a hit
constexpr float DROP_SPEED = 0.4f;
constexpr int LAND_SOUND = 2;
constexpr int LURK_FRAMES = 30;
constexpr int CHOICES = 3;  // spit, leap, hop
constexpr float HOP_SPEED = 0.1f;
constexpr int HOP_LEG_FRAMES = 5;  // a leg turns once the counter is above it
constexpr int HOP_LEGS = 3;        // the run ends at the turn after the third
constexpr int HOP_BLOCK_CLASS = 2; // ClassifyStep of a rise of 0.3 or more
constexpr int SPIT_FRAMES = 60;
constexpr float SPIT_AHEAD = 0.5f, SPIT_RAISE = 0.5f, SPIT_SPEED = 0.2f;
constexpr float LEAP_LAUNCH = 0.4f, LEAP_GRAVITY = 0.038f, LEAP_PACE = 0.04f;
constexpr int LEAP_LANDINGS = 3;
constexpr std::uint32_t HIT_SHIELD = 0x1000;  // category 12: the hero's raised shield
constexpr int SHIELD_SOUND = 26;
constexpr int SHIELD_SPARKS = 6;
constexpr float SHIELD_SPARK_SPREAD = 0.5f;
constexpr int SHIELD_SPARK_LIFE = 10;
constexpr int WANDER_TURN_FRAMES = 30;
constexpr float WANDER_SPEED = 0.02f;
constexpr int FALL_SOUND = 24;
constexpr int FALL_BOUNCES = 3;
constexpr float FALL_REBOUND = 0.6f, FALL_SPIN_STEP = 0.1f;
constexpr float HOP_PHASE_STEP = 0.1f, LEAP_PHASE_STEP = 0.05f;
constexpr int DEATH_SOUND = 27;
constexpr float DROP_ITEM_SPEED = 0.05f, HEART_RAISE = 0.5f;
constexpr int HEART_CHANCE = 10;  // a heart when RandomBelow(10) is 0

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vPrevPos;
    Vector3 vVel;  // the step while hopping or wandering; the unit direction to the hero leaping
    float fYaw = 0.0f;
    std::int32_t nCount = 0;  // frames (landings while leaping); shared with the flash
    std::int32_t nHops = 0;
    float fSpin = 0.0f;
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    Bounce cBounce;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param LurkProc(Handle self);
Param DropProc(Handle self);
Param HopProc(Handle self);
Param SpitProc(Handle self);
Param LeapProc(Handle self);
Param WanderProc(Handle self);
Param FallProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = grassbug::Work;
    static constexpr const char* WORD = "@GRASSBUG";
    static constexpr const char* BASE = "mons/grassBug/grassBug00";
    static constexpr int MOTION_SLOTS = grassbug::MOTION_SLOTS;
    // Both motions are handles of the same file.
    static constexpr const char* MOTION_FILES[] = {"mons/grassBug/grassBug00.kgy", "mons/grassBug/grassBug00.kgy"};
    static constexpr int HIT_POINTS = grassbug::HIT_POINTS;
    static constexpr MonsterModel MODEL{.shadow = 0.96f};
    // The sound, the dust and the drops (Drops) before game data hears of it.
    static constexpr MonsterDeath DEATH{.sound = -1, .dropsFirst = true};
    static constexpr MonsterTasks TASKS{.poolMemory = true};
    static TaskProc FirstState(int flag) { return (flag & FLAG_DROP) != 0 ? &DropProc : &LurkProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.vPos = p;
        w.vPrevPos = p;
        w.vVel = direction;
    }
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vVel; }
    static void Drops(Work& w, Vector3 centre);
    // "VIEW" name x y z [space [BIT(...)]]: the low byte of the bit list is the flag.
    static int View(ScriptContext& line);
};

using Kind = MonsterKind<Traits>;

// The flag of a "VIEW" line's bit list: its low byte; 0 for a text that is no bit list.
int FlagsOfBitList(const char* text);
// One GrassBug; bit 0 of the flag drops it onto the ground first. Its main task.
Handle CreateGrassBug(const char* name, float x, float y, float z, Vector3 direction, const char* space, int flags,
                      Kind::Doc& set);

}  // namespace grassbug
