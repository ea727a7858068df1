// Zel: a walking plant monster of 3 hit points placed by "@ZEL". It stands 60 frames, walks 90
// frames in one of eight directions and stands again, turning back at rising ground and stepping
// back from the hero and blocking objects; while the camera's 4.0 view sphere touches it, it fires
// a ring of three to five shots every 30 frames. Dying it sheds 18 leaves, leaves a heart and one
// gold, and its head flies on as a ZelHead "zelhDmy".
//
//   @ZEL DOC CREATE
//   @ZEL VIEW ZEL0 30 0 60 [space]
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

namespace zel {

constexpr int MOTION_SLOTS = 8;
constexpr int HIT_POINTS = 3;
constexpr int WAIT_FRAMES = 60;
constexpr int WALK_FRAMES = 90;
constexpr float WALK_SPEED = 0.02f;
constexpr float WALK_PHASE_STEP = 0.05f;
constexpr int SHOT_INTERVAL = 30;
constexpr float SHOT_RADIUS = 0.3f;
constexpr int SHOT_MIN = 3;
constexpr int SHOT_EXTRA = 3;  // 3 + RandomBelow(3) shots
constexpr float HEART_RAISE = 1.0f;
constexpr float GOLD_SPEED = 0.05f;
constexpr float HEAD_RAISE = 0.7f;
constexpr const char* HEAD_NAME = "zelhDmy";
constexpr int LEAF_NUM = 18;
extern const Vector3 kLeafOffsets[LEAF_NUM];

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vDir;      // (0, 0, 1) at creation; while walking the step of a frame
    Vector3 vPrevPos;  // before the last step
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param WaitProc(Handle self);
Param WalkProc(Handle self);

struct Traits : PositionedTraits<Work> {
    static constexpr const char* WORD = "@ZEL";
    static constexpr const char* BASE = "mons/Zel/Zel00";
    static constexpr int MOTION_SLOTS = zel::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/Zel/Zel00.kgy"};
    static constexpr int HIT_POINTS = zel::HIT_POINTS;
    static constexpr MonsterModel MODEL{.shadow = 0.64f};
    static TaskProc FirstState(int) { return &WaitProc; }
    static void Drops(Work& w, Vector3 centre);
};

using Kind = MonsterKind<Traits>;

// One Zel (the direction is its first facing; "VIEW" passes (0, 0, 1)); its main task's handle.
Handle CreateZel(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set);

}  // namespace zel
