// ZelHead: a flying head of 1 hit point. "@ZELHEAD VIEW" places one standing on the ground; a dying
// Zel and the hero's rod make one through CreateZelHeadNamed, which starts it hovering (spawn)
// with its flash on, out of harm's way for 60 counts, and then rising. On the ground it stands and
// walks like a Zel; when the camera's 4.0 view sphere touches it at a multiple of 30 frames it
// rises for 90 frames, flies 240, and comes down again (over a pit it flies again after 90).
// Dying it sheds 10 leaves, leaves a heart and three magic.
//
//   @ZELHEAD DOC CREATE
//   @ZELHEAD VIEW ZH0 30 0 60 [space]
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

namespace zelhead {

constexpr int MOTION_SLOTS = 2;
constexpr int MOTION_GROUND = 0;  // wait and walk
constexpr int MOTION_AIR = 1;     // spawn, rise, fly and descend
constexpr int HIT_POINTS = 1;
constexpr int SPAWN_FRAMES = 60;
constexpr float SPAWN_PHASE_STEP = 0.2f;
constexpr int WAIT_FRAMES = 60;
constexpr int RISE_INTERVAL = 30;
constexpr int WALK_FRAMES = 90;
constexpr float WALK_SPEED = 0.02f;
constexpr float WALK_PHASE_STEP = 0.05f;
constexpr int RISE_FRAMES = 90;
constexpr float CLIMB_SCALE = 0.1f;  // height change a frame = speed × 0.1
constexpr float SPEED_STEP = 0.02f;
constexpr float SPEED_MAX = 0.4f;
constexpr int FLY_FRAMES = 240;
constexpr int DESCEND_FRAMES = 90;
constexpr float HEART_RAISE = 1.0f;
constexpr int MAGIC_NUM = 3;
constexpr float MAGIC_SPEED = 0.05f;
constexpr int LEAF_NUM = 10;
extern const Vector3 kLeafOffsets[LEAF_NUM];

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vDir;      // (0, 0, 1) at creation; a unit direction while walking or flying
    Vector3 vPrevPos;  // before the last step
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    float fPhase = 0.0f;
    float fSpeed = 0.0f;  // vertical speed of rise and descent, also the phase step in the air
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param StartProc(Handle self);
Param WaitProc(Handle self);
Param WalkProc(Handle self);
Param RiseProc(Handle self);
Param FlyProc(Handle self);
Param DescendProc(Handle self);

struct Traits : PositionedTraits<Work> {
    static constexpr const char* WORD = "@ZELHEAD";
    static constexpr const char* BASE = "mons/ZelHead/ZelHead00";
    static constexpr int MOTION_SLOTS = zelhead::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/ZelHead/ZelHead00.kgy", "mons/ZelHead/ZelHead01.kgy"};
    static constexpr int HIT_POINTS = zelhead::HIT_POINTS;
    static constexpr MonsterModel MODEL{.shadow = 0.64f};
    // Made by a dying Zel or the rod (bit 0 of the flag), it spawns flashing.
    static constexpr MonsterFlash FLASH{.colour = 0xC8FF0000, .limit = 60, .spawnFlashing = true};
    static TaskProc FirstState(int flag) { return (flag & 1) != 0 ? &StartProc : &WaitProc; }
    static void Drops(Work& w, Vector3 centre);
};

using Kind = MonsterKind<Traits>;

// One head; bit 0 of the flag starts it in the spawn state with the flash on. Its main task.
Handle CreateZelHead(const char* name, float x, float y, float z, Vector3 direction, const char* space, int flag,
                     Kind::Doc& set);

}  // namespace zelhead

// A head facing (0, 0, 1) from the ZelHead set. Without the set loaded it is reported and nothing
// is made: a null handle.
Handle CreateZelHeadNamed(const char* name, float x, float y, float z, const char* space, int flag);
