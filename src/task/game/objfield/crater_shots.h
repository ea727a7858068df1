// The crater's eruptions and the chests' traps call the monster shots through these three: until
// the shots are built each only prints one debug line with its arguments and makes nothing.
#pragma once

#include "common/math3d.h"

// A ring of `count` shots around the point, `radius` out.
void SpawnShotRingA(Vector3 p, float radius, int count);
// A ring of `count` bouncing shots of the variant around the point, `radius` out.
void SpawnShotRingB(int variant, Vector3 p, float radius, int count);
// One damage zone of the variant at the point.
void CreateMtShotC(int variant, Vector3 p, float radius);
