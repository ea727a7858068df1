// Pibotto: a monster of 3 hit points that comes and goes. Unseen, it moves away from the hero for
// 31 frames; then it fades into view over 101 frames, walks 31 frames firing one shot at the hero
// in its 30th, and fades out again over 101 frames, over and over (a walk ends at once when the
// camera's 7.0 view sphere has left it). It can be hit at any time, also unseen. It keeps the
// camera's lock-on code and clears the lock-on when it fades out while locked. Dying it whirls
// red for 44 frames and bursts into a ring of eight hopping shots, leaving one magic pick-up.
//
//   @PIBOTTO DOC CREATE
//   @PIBOTTO VIEW PB0 240 0 215 [space]
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objmons/mons_kind.h"

struct ScriptContext;

namespace pibotto {

constexpr int MOTION_SLOTS = 2;
constexpr int MOTION_MOVE = 0;
constexpr int MOTION_FADE = 1;
constexpr int HIT_POINTS = 3;
constexpr int BURROW_CATEGORY = 5;  // doors and craters (category 4) do not bump it
constexpr int BURROW_FRAMES = 30;   // the 31st frame starts the fade-in
constexpr float BURROW_SPEED = 0.2f, BURROW_PHASE_STEP = 0.1f;
constexpr float FADE_STEP = 0.01f, FADE_PHASE_STEP = 0.02f;
constexpr std::uint32_t FADE_ATTRIBUTE = 0x60000;  // the colour on, and 0x40000
constexpr std::uint32_t FADE_COLOUR = 0x0000FF00;
constexpr int WALK_FRAMES = 30;
constexpr int SHOT_FRAME = 30;
constexpr float WALK_SPEED = 0.02f, WALK_PHASE_STEP = 0.05f;
constexpr int SHOT_VARIANT = 1;
constexpr float SHOT_RAISE = 0.5f, SHOT_SPEED = 0.2f;
constexpr int DEATH_FRAMES = 45;  // the burst comes in the 45th frame
constexpr float DEATH_SPIN_START = 0.2f, DEATH_SPIN_STEP = 0.02f;
constexpr std::uint32_t DEATH_RED = 0xFF0000;
constexpr int DEATH_SOUND = 27;
constexpr float RING_RADIUS = 0.25f;
constexpr int RING_SHOTS = 8;
constexpr float MAGIC_SPEED = 0.05f;

struct Work : MonsterWork {
    Vector3 vPos;
    Vector3 vStep;  // the displacement of a frame; (0, 0, 1) from "VIEW"
    float fYaw = 0.0f;
    Vector3 vPrevPos;
    std::int32_t nCount = 0;  // shared with the flash
    float fPhase = 0.0f;
    float fFade = 0.0f;  // 0..1 while fading; the spin speed while dying
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    std::int32_t nLockedOn = 0;  // the camera's last code: 1 locked on, 0 let go
    Handle hAI;
    Handle hFlash;
};

Param BurrowProc(Handle self);
Param FadeInProc(Handle self);
Param WalkProc(Handle self);
Param FadeOutProc(Handle self);
Param DeathProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = pibotto::Work;
    static constexpr const char* WORD = "@PIBOTTO";
    static constexpr const char* BASE = "mons/Pibotto/Pibotto000";
    static constexpr int MOTION_SLOTS = pibotto::MOTION_SLOTS;
    static constexpr const char* MOTION_FILES[] = {"mons/Pibotto/Pibotto000.kgy", "mons/Pibotto/Pibotto001.kgy"};
    static constexpr int HIT_POINTS = pibotto::HIT_POINTS;
    static constexpr MonsterModel MODEL{.lit = false};
    static constexpr MonsterFlash FLASH = MONSTER_SPARKING_FLASH;
    static TaskProc FirstState(int) { return &BurrowProc; }
    static void Store(Work& w, Vector3 p, Vector3 direction) {
        w.vPos = p;
        w.vPrevPos = p;
        w.vStep = direction;
        w.nLockedOn = 0;
    }
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vStep; }
    static void Drops(Work&, Vector3) {}
    // "VIEW" name x y z [space]: CreatePibotto.
    static int View(ScriptContext& line);
    // MsgLockOn: the camera's code (0 or 1) kept, answered 0.
    static bool Answer(Handle, Work& w, const TaskMessage& message, Param& reply) {
        if (message.GetType() != MsgLockOn.GetId()) return false;
        const int code = MsgLockOn.FromParam(message);
        if (code == 0 || code == 1) w.nLockedOn = code;
        reply = 0;
        return true;
    }
};

using Kind = MonsterKind<Traits>;

// The fade's sprite colour for the alpha value: (255 − alpha) in the top byte, green 255.
constexpr std::uint32_t FadeColour(std::uint8_t alpha) {
    return (static_cast<std::uint32_t>(255 - alpha) << 24) | 0x00FF00u;
}
// The death's colour at spin speed s (held at 1): 255 × s in the top byte, then red.
constexpr std::uint32_t DeathColour(float spin) {
    return (static_cast<std::uint32_t>(255.0f * (spin > 1.0f ? 1.0f : spin)) << 24) | DEATH_RED;
}

// One Pibotto, starting unseen; its main task.
Handle CreatePibotto(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set);

}  // namespace pibotto
