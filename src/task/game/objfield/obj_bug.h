// The bug: released three at a time by cut grass, it crawls 150 frames, burrows 29 more (sinking
// 0.145) and is gone on its 181st frame. Its picture row follows its heading seen from the camera.
#pragma once

#include "task/game/objfield/insect.h"

constexpr float BUG_SPEED = 0.04f;
constexpr int BUG_CRAWL_FRAMES = 150;
constexpr int BUG_BURROW_FRAMES = 30;
constexpr float BUG_SINK = 0.005f;
constexpr float BUG_LIFT = 0.16f;
// Facings 0 to 3, two pictures each, in texture slot 9.
extern const SpriteImageRec kBugImages[8];

Handle CreateBug(float x, float y, float z, const char* parent);

Param BugCrawlingState(Handle self);
Param BugBurrowingState(Handle self);
