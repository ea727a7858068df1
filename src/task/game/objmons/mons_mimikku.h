// Mimikku: a monster of 15 hit points that sits motionless in its disguise (the first pose of its
// walk) until the hero, one of his shots or a blast touches it. Then it glides after the hero, and
// whenever it touches him it bites; the second half of each bite hurts him. It never sleeps again.
// Dying it spins for 44 frames half a unit above its place, bursts into dust and leaves three gold.
//
//   @MIMIKKU DOC CREATE
//   @MIMIKKU VIEW MK0 240 0 170 3.1416 [space]     // the yaw in radians
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

struct ScriptContext;

namespace mimikku {

constexpr int MOTION_SLOTS = 2;
constexpr int MOTION_BITE = 0;
constexpr int MOTION_WALK = 1;  // its first pose is the disguise
constexpr int HIT_POINTS = 15;
constexpr int YAW_TOKEN = 6;
constexpr int SPACE_TOKEN = 7;
constexpr std::uint32_t HIT_CONTACT = 0xA01;  // the hero, his shots and thrown things, a blast
constexpr std::uint32_t ATTR_BITES = 0x400;   // the hero's damage test takes a touch as a hit
constexpr float CHASE_SPEED = 0.06f, BITE_SPEED = 0.02f;
constexpr float PHASE_STEP = 0.05f;
constexpr float BITE_HURTS_FROM = 0.5f;  // the phase past which a bite hurts
constexpr int DEATH_FRAMES = 45;         // the dust comes in the 45th frame
constexpr float DEATH_SPIN_STEP = 0.4f, DEATH_RAISE = 0.5f;
constexpr int DEATH_START_SOUND = 24, DEATH_SOUND = 27;
constexpr int GOLD_NUM = 3;
constexpr float GOLD_SPEED = 0.05f;

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vDir;  // from the "VIEW" yaw; the unit vector to the hero while chasing or biting
    Vector3 vPrevPos;
    std::int32_t nCount = 0;  // shared with the flash
    float fPhase = 0.0f;      // the spin while dying
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param SleepProc(Handle self);
Param ChaseProc(Handle self);
Param BiteProc(Handle self);
Param DeathProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = mimikku::Work;
    static constexpr const char* WORD = "@MIMIKKU";
    static constexpr const char* BASE = "mons/Mimikku/mimikku000";
    static constexpr int MOTION_SLOTS = mimikku::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/Mimikku/mimikku000.kgy", "mons/Mimikku/mimikku001.kgy"};
    static constexpr int HIT_POINTS = mimikku::HIT_POINTS;
    static constexpr MonsterModel MODEL{.halfTurn = false, .yawFromDirection = true, .shadow = 0.64f};
    static TaskProc FirstState(int) { return &SleepProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.vPos = p;
        w.vDir = direction;
        w.vPrevPos = p;
    }
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vDir; }
    static void Drops(Work&, Vector3) {}
    // "VIEW" name x y z yaw [space].
    static int View(ScriptContext& line);
};

using Kind = MonsterKind<Traits>;

// One Mimikku facing the yaw (radians, 0 along +z); its main task.
Handle CreateMimikku(const char* name, float x, float y, float z, float yaw, const char* space, Kind::Doc& set);

}  // namespace mimikku
