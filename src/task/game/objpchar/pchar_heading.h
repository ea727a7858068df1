// Directions the hero takes from a vector that may have no horizontal part: a push-out straight
// up, a target standing at his own point. Made unit, such a vector would be zero and leave him
// without a direction (he would neither move nor face anywhere), so he keeps the one he had.
#pragma once

#include "common/math3d.h"

// The horizontal part of the push-out made unit (y 0); `previous` when it has none.
Vector3 PushOutDirection(const Vector3& pushOut, const Vector3& previous);
// The unit vector from `from` to `to`; `previous` when `to` lies straight above, below or at `from`.
Vector3 AimDirection(const Vector3& from, const Vector3& to, const Vector3& previous);
