// The ledge the climbing states share: where a climb onto a step started and how fast it rises,
// and the ledge point a catch (a jump, a climb or a swim at a bank) found, which the pull-up
// puts the hero on.
#pragma once

#include <cstdint>

#include "common/math3d.h"

struct ClimbArc {
    float fVy = 0.0f;               // vertical speed of a climb onto a step
    Vector3 vLedge;                 // x and z of the probed point, y the ground height there
    Vector3 vStart;                 // where the climb onto a step started
    std::int32_t bSoundPending = 0;
    std::int32_t bAboveLedge = 0;
};

extern ClimbArc s_cClimbArc;
