// Test support for the hero in the real game: set down at a point, facing a yaw, his sphere and
// his model moved with him, whatever his state (the hero answers no position message).
#pragma once

#include "common/math3d.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_pchar.h"

inline void PutHeroAt(Vector3 p, float yaw) {
    PlayerWork& work = *s_pPlayerWork;
    work.vPos = p;
    work.fYaw = yaw;
    work.vDir = DirectionFromYaw(yaw);
    work.cEntry.SetPosition(p.x, p.y, p.z);
    PlacePlayerModel(work);
}
