// What the hero's climbing states share: the climb's arc (its rise, where it started and the ledge
// it aims for), written by the climb onto a step, by the ledge catch of a jump and by the water
// states, and read by the hang and the pull-up; and the ladder's top flag.
#pragma once

#include <cstdint>

#include "common/math3d.h"

struct ClimbArc {
    float fVy = 0.0f;             // vertical speed of the climb onto a step
    Vector3 vLedge;               // x and z of the probed point, y the ground height there
    Vector3 vStart;               // where the climb onto a step started
    std::int32_t bSoundPending = 0;
    std::int32_t bAboveLedge = 0;

    // A climb's start: speed 0.36, the sounds still to play, below the ledge.
    void Reset();
};

extern ClimbArc s_cClimbArc;
// Cleared on entering the ladder; nothing sets it, so the ladder's top row never switches.
extern std::int32_t s_bLadderTop;

// The vertical speeds of every jump, fall and climb: gravity a frame and the lowest speed.
constexpr float PLAYER_GRAVITY = 0.035f;
constexpr float PLAYER_FALL_SPEED_LIMIT = -0.56f;
// One frame of gravity on a vertical speed, never below the limit.
float ApplyGravity(float speed);
