// The acrobatics' pieces beyond the rows' processes (declared with the table): the landing half of
// the front flip, a phase of its own, and the flip rows' parameters as their states read them.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class BackFlipBehaviour;
class FrontFlipBehaviour;

Param PlayerStateFrontFlipLand(Handle self);

// The state task's parameter when it is one of the front (back) flip objects, else null.
FrontFlipBehaviour* FrontFlipParameter(Handle self);
BackFlipBehaviour* BackFlipParameter(Handle self);
