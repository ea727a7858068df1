// StoneGuard: a stone that circles its partner at distance 2, rising and falling by up to 2 with a
// phase of its own. Its sphere is in the enemy shots' category (10), which the hit pass pairs only
// with the hero's body, blocking objects, category 12 and the camera's spheres: so only the hero's
// body while he lands a front flip strikes it, and a strike only makes sparks and a clang (its 3
// hit points never change). It dies only with its partner (or with the scene), leaving a heart.
// Drawn with the resident mesh file 11's item 2 (the large stone chunk) and texture slot 2.
//
//   @STONEGUARD VIEW SG0 ZEL1 0 1.57 [space]
#pragma once

#include "task/game/objmons/mons_satellite.h"

namespace stoneguard {

constexpr int CATEGORY = 10;
constexpr unsigned MESH_FILE = 11;
constexpr int MESH_ITEM = 2;
constexpr std::uint8_t TEXTURE_SLOT = 2;
constexpr float ORBIT_RADIUS = 2.0f;
constexpr int SPARKS = 6;
constexpr float SPARK_SPREAD = 0.1f;
constexpr int SPARK_LIFE = 10;
constexpr int STRIKE_SOUND = 26;

using Work = SatelliteWork;

struct Traits : SatelliteTraits<Traits> {
    static constexpr const char* WORD = "@STONEGUARD";
    static constexpr MonsterSphere SPHERE{.category = stoneguard::CATEGORY};
    static constexpr int PHASE_NUM = 2;
    static bool CanCreate() { return true; }
    static void MakeSprite(Work& w);
    static bool Shown(const Work&) { return true; }
    static Vector3 Orbit(const Work& w, Vector3 partner);
    static bool Struck(Work& w);
};

using Kind = MonsterKind<Traits>;
using Satellite = SatelliteKind<Traits>;

// One StoneGuard on the partner of that name at the phases a (around) and b (up and down).
Handle CreateStoneGuard(const char* name, const char* partner, float a, float b, const char* space);

}  // namespace stoneguard
