// The butterfly: placed by the stage, it flutters over the ground, bobbing 0.75 to 1.25 above it,
// until the scene ends.
#pragma once

#include "task/game/objfield/insect.h"

constexpr float BUTTERFLY_SPEED = 0.02f;
constexpr float BUTTERFLY_PHASE_STEP = 0.1f;
constexpr float BUTTERFLY_LIFT = 1.0f;
constexpr float BUTTERFLY_BOB = 0.25f;
extern const SpriteImageRec kButterflyImages[2];

Handle CreateButterfly(float x, float y, float z, const char* parent);

Param ButterflyFlutterState(Handle self);
