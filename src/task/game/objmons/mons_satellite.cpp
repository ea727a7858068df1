/*
 * Gives the satellites their partner's position each frame, reporting the first failure before the
 * satellite dies, and spawns the dust cloud and heart of a satellite's death.
 */
#include "task/game/objmons/mons_satellite.h"

#include <cstdio>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/task_effect.h"

namespace {
constexpr int REPORT_SZ = 128;
}  // namespace

const Vector3* SatellitePartnerPosition(SatelliteWork& w, const char* word) {
    const Vector3* p = MsgGetPosition.Send(w.hPartner, w.entry.data);
    if (p != nullptr) return p;
    // The satellite dies this frame, so this is said once for it.
    static char text[REPORT_SZ];
    // snprintf cuts the line to fit the 128-character buffer with its terminator, so long names
    // cannot overrun it.
    std::snprintf(text, sizeof text, "%s %s: the partner %s answers no position; taken as gone", word, w.name.szName,
                  w.partnerName.szName);
    VM_REPORT(text);
    return nullptr;
}

void SatelliteDeathEffects(Vector3 c) {
    SpawnMonsterDeathDust(c);
    SpawnHeartAt(c.x, c.y + SATELLITE_HEART_RAISE, c.z);
}
