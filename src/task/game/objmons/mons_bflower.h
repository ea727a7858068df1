// B_flower: a rooted flower monster of 3 hit points placed by "@B_FLOWER" facing a yaw of the
// script's. It never moves. Idle 61 frames (rings of three to five hopping shots 2.0 ahead of it
// on counts 30 and 60 while the camera's 4.0 view sphere touches it), the last of which bursts a
// cloud 2.5 ahead that hurts the hero for 20 frames (heard only while the camera is near), then it
// sways 91 frames, for ever. Struck to 0 it blinks 60 frames, then scatters 18 leaves, a heart, a
// gold piece, three magic jars and three bombs.
//
//   @B_FLOWER DOC CREATE
//   @B_FLOWER VIEW BFL0 50 0 80 3.14 [space]     // name x y z yaw (radians)
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

struct ScriptContext;

namespace bflower {

constexpr int MOTION_SLOTS = 8;
constexpr int HIT_POINTS = 3;
constexpr int YAW_TOKEN = 6;     // the "VIEW" line's fourth number
constexpr int SPACE_TOKEN = 7;   // and the optional parent space after it
constexpr int IDLE_FRAMES = 60;  // the 61st bursts the cloud and turns to the sway
constexpr int SWAY_FRAMES = 90;  // the 91st turns back to the idle
constexpr float SWAY_PHASE_STEP = 0.05f;
constexpr int SHOT_INTERVAL = 30;
constexpr float SHOT_AHEAD = 2.0f, SHOT_RAISE = 1.0f, SHOT_RADIUS = 0.2f;
constexpr int SHOT_MIN = 3;
constexpr int SHOT_EXTRA = 3;    // 3 + RandomBelow(3) shots
constexpr float CLOUD_AHEAD = 2.5f, CLOUD_RAISE = 1.3f, CLOUD_RADIUS = 2.5f;
constexpr int CLOUD_SOUND = 9;
constexpr int DYING_SOUND = 24;
constexpr int DYING_FRAMES = 60;  // the 61st scatters
constexpr int DYING_BLINK = 5;    // ATR_HIDE toggles on every 5th count
constexpr float HEART_RAISE = 1.0f;
constexpr float DROP_SPEED = 0.05f;
constexpr int GOLD_NUM = 1, MAGIC_NUM = 3, BOMB_NUM = 3;
constexpr int LEAF_NUM = 18;
extern const Vector3 kLeafOffsets[LEAF_NUM];

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vDir;    // the unit facing (sin yaw, 0, cos yaw)
    Vector3 vSpawn;  // where it was placed
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param IdleProc(Handle self);
Param SwayProc(Handle self);
Param DyingProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = bflower::Work;
    static constexpr const char* WORD = "@B_FLOWER";
    static constexpr const char* BASE = "mons/B_flower/B_flower00";
    static constexpr int MOTION_SLOTS = bflower::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/B_flower/B_flower00.kgy"};
    static constexpr int HIT_POINTS = bflower::HIT_POINTS;
    static constexpr MonsterModel MODEL{.yawFromDirection = true, .shadow = 2.0f};
    // Sound 4, then the scatter; a spell is accepted, as in its other states.
    static constexpr MonsterDeath DEATH{.hearsSpell = true};
    static TaskProc FirstState(int) { return &IdleProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.vPos = p;
        w.vDir = direction;
        w.vSpawn = p;
    }
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vDir; }
    static void Drops(Work& w, Vector3 centre);
    // "VIEW" name x y z yaw [space].
    static int View(ScriptContext& line);
};

using Kind = MonsterKind<Traits>;

// One B_flower facing the yaw (radians); its main task.
Handle CreateBFlower(const char* name, float x, float y, float z, float yaw, const char* space, Kind::Doc& set);

}  // namespace bflower
