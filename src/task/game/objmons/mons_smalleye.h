// SmallEye: a small eye of 3 hit points that circles its partner (a BigEye) on a tilted loop of
// radius 1, drawn from the BigEye set's item 1 as it stands (no copy, unlit) with the monsters'
// sheet. A hit flashes it red for 16 frames; the third kills it. It dies too, on its next frame,
// when the partner is gone, and leaves a heart.
//
//   @BIGEYE DOC CREATE
//   @SMALLEYE VIEW SE0 ZEL0 2.094 [space]
#pragma once

#include "task/game/objmons/mons_satellite.h"

namespace smalleye {

using Work = SatelliteWork;

struct Traits : SatelliteTraits<Traits> {
    static constexpr const char* WORD = "@SMALLEYE";
    static constexpr int PHASE_NUM = 1;
    static bool CanCreate();
    static void MakeSprite(Work& w);
    static bool Shown(const Work& w);
    static Vector3 Orbit(const Work& w, Vector3 partner);
    static bool Struck(Work& w);
};

using Kind = MonsterKind<Traits>;
using Satellite = SatelliteKind<Traits>;

// One SmallEye on the partner of that name at orbit phase a; its main task.
Handle CreateSmallEye(const char* name, const char* partner, float a, const char* space);

}  // namespace smalleye
