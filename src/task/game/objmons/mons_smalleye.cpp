#include "task/game/objmons/mons_smalleye.h"

#include <cmath>

#include "task/game/game_run.h"
#include "task/game/objmons/mons_bigeye.h"

namespace smalleye {

bool Traits::CanCreate() { return bigeye::HasItem(bigeye::SMALL_EYE_ITEM); }

void Traits::MakeSprite(Work& w) {
    w.pSprite->rec.hMesh = bigeye::doc.hMesh;
    w.pSprite->rec.meshIndex = bigeye::SMALL_EYE_ITEM;
    w.pSprite->rec.textureSlot = static_cast<std::uint8_t>(GetGameRun().gameTextures[MONSTER_GAME_TEXTURE]);
}

// The set's mesh as it stands now: a released set hides the eye (its handle would name no mesh),
// a set loaded again is drawn again.
bool Traits::Shown(const Work& w) {
    if (!bigeye::HasItem(bigeye::SMALL_EYE_ITEM)) return false;
    w.pSprite->rec.hMesh = bigeye::doc.hMesh;
    return true;
}

Vector3 Traits::Orbit(const Work& w, Vector3 p) {
    const float t = w.fPhaseA + w.fAngle;
    return {p.x + std::cos(t), p.y + std::sin(t), p.z + std::sin(t) * std::cos(t)};
}

bool Traits::Struck(Work& w) { return Kind::TakeDamage(w); }

Handle CreateSmallEye(const char* name, const char* partner, float a, const char* space) {
    return Satellite::Create(name, partner, a, 0.0f, space);
}

}  // namespace smalleye
