// The guide: a named point with a sphere and a drifting glow, no model. Scripts ask where it is
// and make it show a mark above itself; it cannot be talked to.
//
//   @NAVIY VIEW GUIDE0 140 0 10
//   @SENDMSG GUIDE0 666 1            a mark of type 3 at 1.25 above it (2: type 4)
#pragma once

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "system/script/script_command.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/namebuffer.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/pools.h"

struct NaviyWork {
    GameObjectEntry entry;
    SpaceEntry cSphere;
    NameBuffer name;
    Vector3 vPos;
    Handle hAI;
};
static_assert(CcbFits<NaviyWork, PG>, "the guide's record fits a control block of PG");

// One guide; the direction is ignored. Its main task's handle.
Handle CreateNaviy(const char* name, float x, float y, float z, Vector3 direction, const char* space);

ScriptCommand* FindNaviyCommand(ScriptContext& context);

Param NaviyMainProc(Handle self);
Param NaviyIdleProc(Handle self);
