/*
 * Shared helpers behind the monster kind template: the damage test, the reply to an unexpected
 * message, the defeat notice to game data, the parent space of a placement line, the report of a
 * placement before its set is loaded, and the death dust and flash effects. The constants above
 * the functions fix the offsets, counts and colours these effects use.
 */
#include "task/game/objmons/mons_kind.h"

#include <cstdio>

#include "spacesystem/spacesystem.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_spark.h"
#include "task/game/game_run.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "orvcore.h"

namespace {

constexpr float FLASH_EFFECT_RAISE = 0.5f;
constexpr int FLASH_SPARKS = 8;
constexpr float FLASH_SPARK_SPREAD = 0.5f;
constexpr int FLASH_SPARK_LIFE = 10;
constexpr int REPORT_SZ = 96;
constexpr float DEATH_DUST_RAISE = 0.25f;
constexpr int DEATH_DUST_ROW = 1;
constexpr std::uint32_t DEATH_DUST_COLOUR = 0xC8900028;
constexpr std::uint8_t DEATH_DUST_ALPHA = 255;

}  // namespace

bool IsMonsterStruck(const SpaceEntry& sphere) {
    // IsNew counts a contact only on the frame it begins, so a touch lasting several frames
    // damages once; the hero's body counts only during a front flip.
    return (sphere.hitCategories.IsNew(MONS_HIT_HERO) != 0 && sphere.hitAttributes.IsOn(MONS_ATTR_FLIP) != 0) ||
           sphere.hitCategories.IsNew(MONS_HIT_STRIKE) != 0;
}

Param InvalidMonsterMessage() {
    VM_ASSERT(!"Invalid State");
    return -1;
}

void NotifyMonsterDefeated(Handle sender) {
    SpellField* field = FindSpellField(GetSystemCore().spellSystem, "GAMEDATA");
    // Without a GAMEDATA field the defeat is not sent anywhere.
    if (field != nullptr) MsgMonsterDefeated.Send(field->GetTaskHandle(), 1, sender);
}

Space* FindMonsterSpace(const char* name) {
    // A null name and an empty one both fall back to "Root".
    Space* space = GetGameRun().GetSpaceSystem().FindSpace(name != nullptr && name[0] != '\0' ? name : "Root");
    if (space == nullptr) VM_STOP("pSpace");
    return space;
}

void ReportMonsterSetNotLoaded(const char* word) {
    // Static, so the text outlives the call; snprintf cuts a long word to fit the 96 bytes.
    static char text[REPORT_SZ];
    std::snprintf(text, sizeof text, "%s VIEW: the set is not loaded (DOC CREATE first); nothing placed", word);
    VM_REPORT(text);
}

void SpawnMonsterDeathDust(Vector3 p, float scale) {
    SpawnDustAt({p.x, p.y + DEATH_DUST_RAISE, p.z}, scale, DEATH_DUST_ROW, DEATH_DUST_COLOUR, DEATH_DUST_ALPHA);
}

void MonsterFlashEffects(Vector3 centre) {
    // The hit flash and the sparks share this one raised point.
    const float y = centre.y + FLASH_EFFECT_RAISE;
    CreateHitFlashEffect(centre.x, y, centre.z);
    CreateSparkBurst(centre.x, y, centre.z, FLASH_SPARKS, FLASH_SPARK_SPREAD, FLASH_SPARK_LIFE, 255, 0, 0, 0, 0);
}
