// The hero's body as his skeleton holds it: the six bones the equipment and the head and hands are
// found on, looked up by name once the skeleton is built, and the world positions of the head and
// of the hands.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objpchar/pchar_records.h"

// "chest", "head", "neck", "hips", "lefthand", "RightHand" into the work record's bone indices;
// -1 for each without a skeleton or without such a bone.
void FindPlayerBones(PlayerWork& work);
// Bone `index` of the skeleton; null without a skeleton or for an index outside it.
const Bone* PlayerBone(const PlayerWork& work, std::int32_t index);

// The origin of the "head" bone in the world (the feet raised by 0.8 without a skeleton).
Vector3 GetHeadPosition(const PlayerWork& work);
// The midpoint of the two hand bones in the world (the feet raised by 0.6 without a skeleton).
Vector3 GetHandsPosition(const PlayerWork& work);
