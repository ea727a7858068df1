/*
 * Runs the monster kinds' script commands through a resident task and holds the combat routines
 * those kinds share. MonsterManagerProc passes each message to AnswerCommandManager, with
 * FindMonsterCommand as the lookup. FindMonsterCommand asks a fixed table of command objects in
 * order and returns the first one that claims the line. The local "@MONS" command matches its own
 * head, and its Execute and Update both return 0. The shared routines take a hit off a hit-point
 * counter with sparks and sound, scatter pick-ups, and raise a ring of dust and debris; they keep
 * no state between calls.
 */
#include "task/game/task_mons.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "common/report.h"
#include "orvcore_direction.h"
#include "spacesystem/spaceentry.h"
#include "system/control/systemcore_input.h"
#include "system/script/script_command.h"
#include "system/script/script_words.h"
#include "task/game/command_manager.h"
#include "system/sound/sound_calls.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_spark.h"
#include "task/game/objmons/mons_turtle.h"
#include "task/game/objmons/mons_blacktonton.h"
#include "task/game/objmons/mons_cannon.h"
#include "task/game/objmons/mons_drago.h"
#include "task/game/objmons/mons_jellysnail.h"
#include "task/game/objmons/mons_snail.h"
#include "task/game/objmons/mons_grassbug.h"
#include "task/game/objmons/mons_giant.h"
#include "task/game/objmons/mons_mimikku.h"
#include "task/game/objmons/mons_pibotto.h"
#include "task/game/objmons/mons_bflower.h"
#include "task/game/objmons/mons_bigeye.h"
#include "task/game/objmons/mons_smalleye.h"
#include "task/game/objmons/mons_stoneguard.h"
#include "task/game/objmons/mons_zel.h"
#include "task/game/objmons/mons_zelhead.h"
#include "task/game/task_effect.h"
#include "task/game/sub_game.h"
#include "task/game/task_fielditem.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr float EFFECT_RAISE = 0.5f;
constexpr int HIT_SPARKS = 4;
constexpr float HARD_SPARK_SPREAD = 0.5f;
constexpr int HARD_SPARK_LIFE = 30;
constexpr float SOFT_SPARK_SPREAD = 0.7f;
constexpr int SOFT_SPARK_LIFE = 10;
// Hit-point losses per hit grade. ApplyPlayerHit tests blast before strong, so a sphere that has
// both bits takes 5.
constexpr int DAMAGE_BLAST = 5, DAMAGE_STRONG = 3, DAMAGE_SOFT = 1;
// Strength and length that SpawnQuakeRing passes to StartVibration.
constexpr int QUAKE_FORCE = 3000, QUAKE_FRAMES = 6;
constexpr std::uint32_t QUAKE_DUST_COLOUR = 0xFFFFFFFF;
constexpr std::uint8_t QUAKE_DUST_ALPHA = 128;
constexpr float QUAKE_DEBRIS_DRIFT = 0.025f;

// Claims only lines whose head equals "@MONS" exactly, so a longer head such as "@MONSTER" does
// not match.
class MonsCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@MONS") == 0 ? this : nullptr;
    }
    void ListWords(ScriptWordList& words) const override { words.Head("@MONS"); }
    int Execute(ScriptContext&) override { return 0; }
    int Update() override { return 0; }
};
// A single object at namespace scope; MonsCommandObject returns its address, so every lookup gets
// the same instance.
MonsCommand g_monsCommand;

}  // namespace

ScriptCommand* MonsCommandObject() { return &g_monsCommand; }

// The static table is filled on the first call only, so each kind's CommandObject is called once.
// The order decides the winner when two commands could take a line.
ScriptCommand* FindMonsterCommand(ScriptContext& context) {
    // The kinds in their fixed order; a null place is a kind that is not built yet.
    static ScriptCommand* const table[MONSTER_COMMAND_NUM] = {
        MonsCommandObject(),
        zel::Kind::CommandObject(),      // "@ZEL"
        drago::Kind::CommandObject(),    // "@DRAGO"
        grassbug::Kind::CommandObject(), // "@GRASSBUG"
        snail::Kind::CommandObject(),    // "@SNAIL"
        blacktonton::Kind::CommandObject(),  // "@BLACKTONTON"
        giant::Kind::CommandObject(),    // "@GIANT"
        zelhead::Kind::CommandObject(),  // "@ZELHEAD"
        pibotto::Kind::CommandObject(),  // "@PIBOTTO"
        bigeye::CommandObject(),         // "@BIGEYE"
        smalleye::Kind::CommandObject(),    // "@SMALLEYE"
        stoneguard::Kind::CommandObject(),  // "@STONEGUARD"
        bflower::Kind::CommandObject(),  // "@B_FLOWER"
        jellysnail::Kind::CommandObject(),  // "@JELLYSNAIL"
        mimikku::Kind::CommandObject(),  // "@MIMIKKU"
        cannon::Kind::CommandObject(),   // "@CANNON"
        turtle::Kind::CommandObject(),   // "@TURTLE"
    };
    // Null places are skipped, not asked; the search stops at the first non-null IsMatch result.
    for (ScriptCommand* command : table)
        if (command != nullptr)
            if (ScriptCommand* found = command->IsMatch(context)) return found;
    return nullptr;
}

// No work record is passed; the lookup state lives in FindMonsterCommand's static table.
Handle CreateMonsterManager() { return P0::CreateTask(&MonsterManagerProc, MONSTER_MANAGER_PRIORITY, nullptr); }

Param MonsterManagerProc(Handle self) { return AnswerCommandManager(self, &FindMonsterCommand); }

// Example: 4 hit points and a strong cut leave 1 and return 0. A second strong cut leaves -2 and
// returns 1.
int ApplyPlayerHit(std::int32_t* hitPoints, const SpaceEntry& sphere) {
    const Vector3 c = sphere.GetPosition();
    const float x = c.x, y = c.y + EFFECT_RAISE, z = c.z;
    const bool blast = sphere.hitAttributes.IsOn(HIT_GRADE_BLAST) != 0;
    if (blast || sphere.hitAttributes.IsOn(HIT_GRADE_STRONG) != 0) {
        *hitPoints -= blast ? DAMAGE_BLAST : DAMAGE_STRONG;
        CreateSparkBurst(x, y, z, HIT_SPARKS, HARD_SPARK_SPREAD, HARD_SPARK_LIFE, 255, 255, 255, 1, 0);
        PlaySe(SOUND_MONSTER_HIT_HARD, 0);
    } else {
        *hitPoints -= DAMAGE_SOFT;
        PlaySe(SOUND_MONSTER_HIT, 0);
        CreateHitFlashEffect(x, y, z);
        CreateSparkBurst(x, y, z, HIT_SPARKS, SOFT_SPARK_SPREAD, SOFT_SPARK_LIFE, 255, 0, 0, 0, 0);
    }
    return *hitPoints <= 0 ? 1 : 0;
}

// Each pick-up draws its own direction, and only the kick's x and z are used. A count of 0 or less
// drops nothing.
void DropItems(int kind, float x, float y, float z, int count, float speed) {
    for (int i = 0; i < count; ++i) {
        const Vector3 kick = RandomDirection8() * speed;
        if (kind == DROP_GOLD)
            CreateFieldItemGold(x, y, z, kick.x, kick.z);
        else if (kind == DROP_MAGIC)
            CreateFieldItemMagic(x, y, z, kick.x, kick.z);
        else if (kind == DROP_BOMB)
            CreateFieldItemBom(x, y, z, kick.x, kick.z);
        else
            CreateFieldItemHeart(x, y, z);
    }
}

// Angles are spaced evenly. With count 4 and radius 2 around the origin, the clouds land at
// (2,0,0), (0,0,2), (-2,0,0) and (0,0,-2), up to float rounding, all at the centre's height. With
// count 0 the loop and its division never run, but the sound and vibration still play.
void SpawnQuakeRing(const Vector3* centre, float radius, float dustScale, int count) {
    PlaySe(SOUND_QUAKE, 0);
    StartVibration(0, QUAKE_FORCE, QUAKE_FRAMES);
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
        const float x = centre->x + std::cos(angle) * radius, y = centre->y, z = centre->z + std::sin(angle) * radius;
        CreateDustEffect(x, y, z, dustScale, 0, QUAKE_DUST_COLOUR, QUAKE_DUST_ALPHA);
        // The two debris pieces are given mirrored drift values.
        CreateDebrisEffect(x, y, z, -QUAKE_DEBRIS_DRIFT, QUAKE_DEBRIS_DRIFT, 0);
        CreateDebrisEffect(x, y, z, QUAKE_DEBRIS_DRIFT, -QUAKE_DEBRIS_DRIFT, 0);
    }
}
