/*
 * Each frame the butterfly advances its counter and phase, wanders at 0.02 and flips its picture
 * on even counts. It has no other state and never removes itself.
 */
#include "task/game/objfield/obj_butterfly.h"

#include <cmath>

const SpriteImageRec kButterflyImages[2] = {{9, 128, 32, 16, 16}, {9, 144, 32, 16, 16}};

namespace {

void Flutter(Handle, InsectWork& w) {
    ++w.counter;
    w.phase += BUTTERFLY_PHASE_STEP;
    WanderStep(w, BUTTERFLY_SPEED);
    if (w.counter % 2 == 0) w.toggle ^= 1;
    // Phase 0 puts it 1.0 above the ground. Near phase 1.57, about 16 frames later, it peaks at
    // 1.25.
    PlaceInsect(w, BUTTERFLY_LIFT + BUTTERFLY_BOB * std::sin(w.phase), kButterflyImages[w.toggle]);
}

}  // namespace

Handle CreateButterfly(float x, float y, float z, const char* parent) {
    return CreateInsect(&ButterflyFlutterState, x, y, z, parent, kButterflyImages[0]);
}

Param ButterflyFlutterState(Handle self) { return AnswerInsect(self, &Flutter); }
