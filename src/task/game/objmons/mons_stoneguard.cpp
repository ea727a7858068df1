/*
 * Gives the StoneGuard its satellite traits: a mesh and texture from its own file, an orbit whose
 * height follows the second phase, and strikes that only spark and clang.
 */
#include "task/game/objmons/mons_stoneguard.h"

#include <cmath>

#include "system/resource/model_slots.h"
#include "system/sound/sound_calls.h"
#include "task/game/effect_spark.h"

namespace stoneguard {

void Traits::MakeSprite(Work& w) {
    w.pSprite->rec.hMesh = GetResMeshFile(MESH_FILE);
    w.pSprite->rec.meshIndex = MESH_ITEM;
    w.pSprite->rec.textureSlot = TEXTURE_SLOT;
}

Vector3 Traits::Orbit(const Work& w, Vector3 p) {
    const float t = w.fPhaseA + w.fAngle;
    // x and z follow phase a, and the height follows phase b, both turned by the same angle. With
    // b equal to a, the height rises with z, tilting the loop.
    return {p.x + ORBIT_RADIUS * std::cos(t), p.y + ORBIT_RADIUS * std::sin(w.fPhaseB + w.fAngle),
            p.z + ORBIT_RADIUS * std::sin(t)};
}

// Sparks and a clang; the stone goes on circling.
bool Traits::Struck(Work& w) {
    if (!IsMonsterStruck(w.cSphere)) return false;
    CreateSparkBurst(w.vPos.x, w.vPos.y, w.vPos.z, SPARKS, SPARK_SPREAD, SPARK_LIFE, 200, 200, 250, 1, 1);
    PlaySe(STRIKE_SOUND, 0);
    // Always false, so a strike never ends the frame and no hit points are taken here.
    return false;
}

Handle CreateStoneGuard(const char* name, const char* partner, float a, float b, const char* space) {
    return Satellite::Create(name, partner, a, b, space);
}

}  // namespace stoneguard
