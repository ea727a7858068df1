// Brumbo: a man among the monsters. He wanders for 30 frames (0.08 a frame, turning at random
// where the ground ahead rises above his height), then runs at the hero (0.15 a frame, in x and z
// only) until the ground rises in his way; each hit (sound 45, one point whatever struck him)
// knocks him down for the rest of the down motion from the phase his run had reached, and after
// the third he kneels in a deep bow facing the hero, for as long as he exists, his sphere in the
// people's category (1) and never dying. Message 666 sets him wandering again.
//
// His set is "chr/Brumbo/brumbo_土下座.*" with four motions (run, walk, bow, down); no script
// command offers "@BRUMBO" (the monster manager's table leaves it out), so he is made only by
// CreateBrumbo after LoadDoc.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

namespace brumbo {

constexpr int MOTION_SLOTS = 4;
constexpr int MOTION_RUN = 0;
constexpr int MOTION_WALK = 1;
constexpr int MOTION_BOW = 2;
constexpr int MOTION_DOWN = 3;
constexpr int HIT_POINTS = 3;
constexpr int GAME_TEXTURE = 4;
constexpr int WANDER_FRAMES = 30;  // he chases once the counter exceeds it
constexpr float WANDER_SPEED = 0.08f;
constexpr float WANDER_PHASE_STEP = 0.04f;
constexpr float CHASE_SPEED = 0.15f;
constexpr float CHASE_PHASE_STEP = 0.06f;
constexpr float DOWN_PHASE_STEP = 0.01f;
constexpr float BOW_PHASE_STEP = 0.01f;
constexpr int HIT_SOUND = 45;
constexpr int KNEEL_CATEGORY = 1;
constexpr int WANDER_MESSAGE = 666;

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vStep;  // the facing; while moving, the step of a frame
    float fYaw = 0.0f;
    Vector3 vPrevPos;
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    float fPhase = 0.0f;
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param WanderProc(Handle self);
Param ChaseProc(Handle self);
Param HitProc(Handle self);
Param KneelProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = brumbo::Work;
    static constexpr const char* WORD = "@BRUMBO";
    static constexpr const char* BASE = "chr/Brumbo/brumbo_土下座";
    static constexpr int MOTION_SLOTS = brumbo::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"chr/Brumbo/brumbo_走る.kgy", "chr/Brumbo/brumbo_歩く.kgy",
                                                   "chr/Brumbo/brumbo_土下座.kgy", "chr/Brumbo/brumbo_ダウン01.kgy"};
    static constexpr int MOTION_ORDER[] = {MOTION_WALK, MOTION_RUN, MOTION_DOWN, MOTION_BOW};
    static constexpr int HIT_POINTS = brumbo::HIT_POINTS;
    static constexpr MonsterModel MODEL{.gameTexture = brumbo::GAME_TEXTURE};
    static TaskProc FirstState(int) { return &WanderProc; }
    // The direction is not stored: the first state, entered before this step, has chosen his
    // step and facing already, and a unit step would carry him 1.0 a frame.
    static void Store(Work& w, Vector3 p, Vector3) {
        w.vPos = p;
        w.vPrevPos = p;
    }
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vStep; }
    static void Drops(Work&, Vector3) {}
    // Message 666: wandering again.
    static bool Answer(Handle self, Work& w, const TaskMessage& message, Param& reply);
};

using Kind = MonsterKind<Traits>;

// The command object "@BRUMBO" ("DOC CREATE", "DOC RELEASE", "VIEW name x y z [space]"), which no
// service offers.
inline ScriptCommand* CommandObject() { return Kind::CommandObject(); }

// One Brumbo (VIEW passes the direction (0, 0, 1)); his main task.
Handle CreateBrumbo(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set);

}  // namespace brumbo
