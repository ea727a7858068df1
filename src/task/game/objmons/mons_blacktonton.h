// BlackTonton: a small dark ground monster of 6 hit points placed by "@BLACKTONTON". It watches
// the hero for 60 frames; while the camera's 4.0 view sphere touches it, it turns to him and on
// counts 30 and 60 snaps a short-lived damaging puff 0.8 towards him. Then, one time in two, it
// walks 30 frames along its facing, or winds up for 60 frames facing him and dashes 30 steps of
// 0.15 the way it last faced (winding up again when the camera is still near at the end). Rising
// ground of 0.3 or more turns a step in a random one of eight directions. Killed, it tumbles on the
// spot for 60 frames, then vanishes in dust and leaves two gold pieces.
//
//   @BLACKTONTON DOC CREATE
//   @BLACKTONTON VIEW BT0 210 0 80 [space]
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

namespace blacktonton {

constexpr int MOTION_SLOTS = 8;
constexpr int HIT_POINTS = 6;
constexpr int WATCH_FRAMES = 60;    // the watch ends at count 61
constexpr int SNAP_INTERVAL = 30;   // the snaps come on counts 30 and 60
constexpr float SNAP_AHEAD = 0.8f, SNAP_RAISE = 0.5f, SNAP_RADIUS = 0.96f;
constexpr int SNAP_SOUND = 9;
constexpr int CHOICES = 2;          // RandomBelow(2): 0 winds up, 1 walks
constexpr int WALK_FRAMES = 30;
constexpr float WALK_SPEED = 0.04f;
constexpr int WINDUP_FRAMES = 60;
constexpr int DASH_FRAMES = 30;
constexpr float DASH_SPEED = 0.15f;
constexpr int STEP_BLOCK_CLASS = 2;  // ClassifyStep of a rise of 0.3 or more
constexpr float WATCH_PHASE_STEP = 0.1f, WALK_PHASE_STEP = 0.05f, WINDUP_PHASE_STEP = 0.4f, DASH_PHASE_STEP = 0.09f;
constexpr int DYING_SOUND = 24;
constexpr int DYING_FRAMES = 60;
constexpr float SPIN_STEP = 0.02f;   // pitch and roll, a frame
constexpr float TURN_STEP = 0.01f;   // yaw, a frame
constexpr float DYING_PHASE_STEP = 0.1f;
constexpr int DEATH_SOUND = 27;
constexpr int GOLD_COUNT = 2;
constexpr float GOLD_SPEED = 0.05f;

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vDir;       // the facing (unit)
    float fYaw = 0.0f;
    Vector3 vPrevPos;   // before the last step
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    float fSpin = 0.0f;       // pitch and roll while dying
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;

    // The model matrix turned by (pitch, yaw + pi, roll), then moved to (x, y, z).
    void SetTumbleMatrix(float pitch, float yaw, float roll, float x, float y, float z) {
        PlaceModelTilted(*this, pitch, yaw, roll, x, y, z);
    }
};

Param WatchProc(Handle self);
Param WalkProc(Handle self);
Param WindUpProc(Handle self);
Param DashProc(Handle self);
Param DyingProc(Handle self);

struct Traits : PositionedTraits<Work> {
    static constexpr const char* WORD = "@BLACKTONTON";
    static constexpr const char* BASE = "mons/BlackTonton/BlackTonton000";
    static constexpr int MOTION_SLOTS = blacktonton::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/BlackTonton/BlackTonton000.kgy"};
    static constexpr int HIT_POINTS = blacktonton::HIT_POINTS;
    static constexpr MonsterModel MODEL{.shadow = 1.2f};
    // The sound, the dust and the gold (Drops), then game data hears of it.
    static constexpr MonsterDeath DEATH{.sound = -1, .dropsFirst = true};
    static TaskProc FirstState(int) { return &WatchProc; }
    static void Drops(Work& w, Vector3 centre);
};

using Kind = MonsterKind<Traits>;

// One BlackTonton ("VIEW" passes the facing (0, 0, 1)); its main task's handle.
Handle CreateBlackTonton(const char* name, float x, float y, float z, Vector3 direction, const char* space,
                         Kind::Doc& set);

}  // namespace blacktonton
