/*
 * Holds the shelled monsters' shared effects: a clang made of a sound and a spark burst, a shot
 * aimed at the hero from a point, and placing the model by a plain translation.
 */
#include "task/game/objmons/mons_shelled.h"

#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_spark.h"
#include "task/game/objfield/obj_liftable.h"
#include "task/game/task_effect.h"
#include "task/game/task_mt.h"

namespace {

constexpr float MIN_AIM = 1e-4f;  // the hero closer than this: no direction to shoot along

}  // namespace

void ShellClang(Vector3 c) {
    PlaySe(SHELL_CLANG_SOUND, 0);
    CreateSparkBurst(c.x, c.y + SHELL_CLANG_RAISE, c.z, SHELL_CLANG_SPARKS, SHELL_CLANG_SPREAD, SHELL_CLANG_LIFE,
                     SHELL_CLANG_RED, SHELL_CLANG_GREEN, SHELL_CLANG_BLUE, 1, 1);
}

void FireShotAtHero(Handle& hPlayer, Handle self, Vector3 from) {
    const Vector3* hero = PlayerPositionOf(hPlayer, self);
    if (hero == nullptr) return;
    const Vector3 to = *hero - from;
    // A hero within 1e-4 of the point gives no direction to normalise, so no shot is fired rather
    // than dividing by a near-zero length.
    if (Length3(to) < MIN_AIM) return;
    const Vector3 v = Normalized(to) * SHELL_SHOT_SPEED;
    // The velocity is aimed in three dimensions, so a hero above or below is aimed at too; the
    // raise moves only the start point, not the aim.
    CreateMtShotA(0, from.x, from.y + SHELL_SHOT_RAISE, from.z, v.x, v.y, v.z, 1.0f);
}

void TranslateModel(MonsterWork& w, Vector3 p) {
    if (w.pSprite != nullptr) w.pSprite->rec.world.matrix = LiftTranslation(p);
}
