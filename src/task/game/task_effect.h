// The effect creators the camera and the hero call. Until the effect tasks exist they make
// nothing: the creators that return a task answer the null handle, and their callers send no
// message to a null marker.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"

constexpr int MARK_TYP_MAX = 7;

// A mark of type 0 to 6 at the point; the mark's task.
Handle CreateMarkEffect(int type, float x, float y, float z);
// The corner marker over the locked task; the camera ends it with message 666.
Handle CreateLockOnMarker(Handle hTarget);
// A short white flash at the point.
void CreateHitFlashEffect(float x, float y, float z);
// The flashes asked for since start-up (the flash itself comes with the effect tasks).
int CountHitFlashes();
// A cloud of dust at the point (row 1 the lower row of pictures, any other the upper), `scale`
// across, in the colour and alpha (the cloud itself comes with the billboard effects).
void CreateDustEffect(float x, float y, float z, float scale, int row, std::uint32_t colour, std::uint8_t alpha);
