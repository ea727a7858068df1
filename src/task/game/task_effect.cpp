#include "task/game/task_effect.h"

#include "common/report.h"

Handle CreateMarkEffect(int type, float x, float y, float z) {
    VM_VERIFY(type<MARK_TYP_MAX);
    (void)x, (void)y, (void)z;
    return Handle();
}

Handle CreateLockOnMarker(Handle hTarget) {
    (void)hTarget;
    return Handle();
}

namespace {
int s_nHitFlashes = 0;
}  // namespace

void CreateHitFlashEffect(float x, float y, float z) {
    (void)x, (void)y, (void)z;
    ++s_nHitFlashes;
}

int CountHitFlashes() { return s_nHitFlashes; }

void CreateDustEffect(float x, float y, float z, float scale, int row, std::uint32_t colour, std::uint8_t alpha) {
    (void)x, (void)y, (void)z, (void)scale, (void)row, (void)colour, (void)alpha;
}
