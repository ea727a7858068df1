/*
 * Decides and applies the hero's hits and drives their aftermath. A hit plays its sound and shake,
 * sends a life change to the spell field and starts a blink repeater. While that repeater runs,
 * the invulnerable status bit blocks further hits, and its last tick clears the bit. Poison has
 * its own repeater. Each tick counts down run.heroCounter and sets bit 0 of work.nFrameFlags,
 * which makes DamageTest answer 1 even while the hero is invulnerable. The poison ends when the
 * count reaches 0, when condition bit 0 is cleared, or at 1 life. The footstep, splash and landing
 * helpers only play sounds and spawn rings and puffs at the water level.
 */
#include "task/game/objpchar/pchar_damage.h"
#include "orvcore.h"
#include "orvcore_random.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_effect.h"
#include "task/game/task_sound.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

namespace {

constexpr std::uint32_t NEW_TOUCH_CATEGORIES = 0x96;  // 1, 2, 4, 7
constexpr int SOUND_GRASS_STEP = 4, SOUND_SPLASH = 3, SOUND_STEP = 19, SOUND_STEP_W = 21, SOUND_STEP_S = 22;
constexpr float RING_SIZE = 0.96f;
constexpr int RING_FRAMES = 30;

// The life rows of a hit, tested in order: the first attribute bit that matches decides.
struct DamageRow {
    // Tested against the touched attribute bits; a zero mask never matches.
    std::uint32_t attribute;
    int life;  // 0: no change
    // ApplyDamage's answer: 2 means a knock-back.
    int answer;
};
// Order decides the outcome. Touched bits 0x220 contain both 0x200 and 0x20, and the 0x200 row
// comes first, so the hit costs 6 life and answers 2.
constexpr DamageRow kDamageRows[] = {
    {0x200, -6, 2},  // a blast
    {0x1000, 0, 2},
    {0x20, -4, 0},
    {0x1, -2, 2},
};
// Used when no row matches, including when no attribute is touched: 1 life lost, answer 0.
constexpr DamageRow kDamageDefault = {0, -1, 0};

// False without a sprite. The plain white word counts as uncoloured even with colouring enabled,
// so a reset model reads as off.
bool IsModelColoured(const PlayerWork& work) {
    return work.pSpr != nullptr && (work.pSpr->rec.attribute & ATR_ENABLE_COLOR) != 0 &&
           work.pSpr->rec.colour != 0xFFFFFFFF;
}
// Off when on, else the colour.
void ToggleModelColour(PlayerWork& work, std::uint32_t colour) {
    // Each call flips the state, so successive repeater ticks alternate between the tint and the
    // model's own colours.
    if (IsModelColoured(work)) {
        SetPlayerColour(work, 0xFFFFFFFF, false);
    } else {
        SetPlayerColour(work, colour, true);
    }
}

// A null field sends nothing, so the hit's effects still run but life is unchanged.
void AddLife(SpellField* field, int amount, Handle sender) {
    if (field != nullptr) MsgAddLife.Send(field->GetTaskHandle(), amount, sender);
}

// The sound and the shake of a hit; the blink and the invulnerability after it.
void HitStart() {
    PlaySeForFrames(SOUND_DAMAGE, DAMAGE_SOUND_FRAMES);
    StartVibration(0, HIT_VIBRATION, HIT_VIBRATION_FRAMES);
}
void HitEnd(PlayerWork& work) {
    CreateMessageRepeater(work.hTask, REPEATER_DAMAGE_BLINK, DAMAGE_BLINK_INTERVAL, DAMAGE_BLINK_COUNT);
    work.nStatus |= PLAYER_STATUS_INVULNERABLE;
}

// Passes the address of run.heroCondition, so the spell sees the word as it stands after the
// caller's change.
void CastPoisonWord(const PlayerWork& work, GameRun& run) {
    CastSpell(GetSystemCore().spellSystem, nullptr, SPELL_POISON_WORD, reinterpret_cast<Param>(&run.heroCondition),
              work.hTask);
}

// The hero's x and z at the water surface height, where rings and puffs are spawned.
Vector3 AtWaterLevel(const PlayerWork& work, const GameRun& run) {
    return {work.vPos.x, run.GetWaterLevel(), work.vPos.z};
}

// Four puffs drifting out diagonally from p, `drift` along x and z.
void SpawnPuffSquare(const Vector3& p, float drift) {
    // Spawns four puffs: (+,+), (+,−), (−,+), (−,−).
    for (const float dx : {drift, -drift})
        for (const float dz : {drift, -drift}) SpawnPuffAt(p, dx, dz);
}

}  // namespace

// With no sprite nothing changes. Otherwise the colour word is written even when colouring is
// being switched off.
void SetPlayerColour(PlayerWork& work, std::uint32_t colour, bool enable) {
    if (work.pSpr == nullptr) return;
    work.pSpr->rec.colour = colour;
    if (enable) {
        work.pSpr->rec.attribute |= ATR_ENABLE_COLOR;
    } else {
        work.pSpr->rec.attribute &= ~ATR_ENABLE_COLOR;
    }
}

int DamageTest(PlayerWork& work, const MoveRecord& record, int ignoreFloor) {
    // The forced flag is tested before invulnerability, so poison ticks land even during the blink
    // after a hit.
    if ((work.nFrameFlags & 1u) != 0) return 1;
    if ((work.nStatus & PLAYER_STATUS_INVULNERABLE) != 0) return 0;
    if (work.cEntry.hitAttributes.IsOn(DAMAGE_ATTRIBUTES) != 0) return 1;
    if (work.cEntry.hitCategories.IsOn(DAMAGE_CATEGORIES) != 0) return 1;
    // A non-zero ignoreFloor skips only the floor test; attributes and categories still count.
    return ignoreFloor == 0 && record.cGround.attributes.Test(FIELDATR_D) ? 1 : 0;
}

int ApplyDamage(PlayerWork& work, const MoveRecord& record, GameData* data, SpellField* field, GameRun& run) {
    (void)record, (void)data;
    HitStart();
    // All touched attribute bits at once, so the row loop and the poison test can each mask their
    // own bits.
    const std::uint32_t attributes = work.cEntry.hitAttributes.IsOn(0xFFFFFFFFu);
    DamageRow row = kDamageDefault;
    for (const DamageRow& candidate : kDamageRows) {
        if ((attributes & candidate.attribute) == 0) continue;
        row = candidate;
        break;
    }
    // The 0x1000 row has life 0: nothing is sent, but the answer is still 2, a knock-back.
    if (row.life != 0) AddLife(field, row.life, work.hTask);
    // A fresh poison counts its nine ticks (a reset count of 0 would leave the count at 0, and
    // only the last life would end the poison).
    if ((attributes & DAMAGE_POISON_ATTRIBUTE) != 0 && RandomBelow(8) == 0) StartPoison(work, run, 1);
    HitEnd(work);
    return row.answer;
}

void ApplyDamageAmount(PlayerWork& work, SpellField* field, int amount) {
    HitStart();
    AddLife(field, amount, work.hTask);
    HitEnd(work);
}

// On a REPEATER_DAMAGE_BLINK tick, alternates the red tint; the final tick (remaining 0) restores
// colours and clears invulnerability. Always answers 1.
int OnDamageBlink(const RepeaterTick& tick, PlayerWork& work) {
    if (tick.value != REPEATER_DAMAGE_BLINK) return 1;
    if (tick.remaining == 0) {
        SetPlayerColour(work, 0xFFFFFFFF, false);
        work.nStatus &= ~PLAYER_STATUS_INVULNERABLE;
    } else {
        ToggleModelColour(work, DAMAGE_BLINK_COLOUR);
    }
    return 1;
}

void StartPoison(PlayerWork& work, GameRun& run, int resetCount) {
    // An active poison is left as it is: no second repeater and no count reset.
    if ((work.nStatus & PLAYER_STATUS_POISON) != 0) return;
    StartVibration(0, HIT_VIBRATION, HIT_VIBRATION_FRAMES);
    // A count of −1 keeps the repeater going until OnPoisonTick answers 0.
    CreateMessageRepeater(work.hTask, REPEATER_POISON, POISON_INTERVAL, -1);
    work.nStatus |= PLAYER_STATUS_POISON;
    run.heroCondition |= 1;
    // With resetCount 0 the counter keeps whatever value it had.
    if (resetCount != 0) run.heroCounter = POISON_TICKS;
    CastPoisonWord(work, run);
}

// Does not stop the repeater itself. The next tick finds condition bit 0 clear, restores colours
// and answers 0, which stops the repeater.
void EndPoison(PlayerWork& work, GameRun& run) {
    work.nStatus &= ~PLAYER_STATUS_POISON;
    run.heroCondition &= ~1;
    CastPoisonWord(work, run);
}

int OnPoisonTick(const RepeaterTick& tick, PlayerWork& work, GameRun& run) {
    if (tick.value != REPEATER_POISON) return 1;
    // Decrements before testing. Starting at 9, ticks one to eight leave 8 down to 1 and each
    // forces a hit; the ninth leaves 0 and ends the poison.
    --run.heroCounter;
    // At 1 life the poison ends on this tick instead of forcing one more hit.
    if (s_pGameData != nullptr && s_pGameData->status.life == 1) run.heroCounter = 0;
    if ((run.heroCondition & 1) == 0 || run.heroCounter == 0) {
        SetPlayerColour(work, 0xFFFFFFFF, false);
        EndPoison(work, run);
        return 0;
    }
    // Forces DamageTest to answer 1 on this frame.
    work.nFrameFlags |= 1u;
    ToggleModelColour(work, POISON_BLINK_COLOUR);
    return 1;
}

int IsNewTouch(const PlayerWork& work) { return work.cEntry.hitCategories.IsNew(NEW_TOUCH_CATEGORIES) != 0 ? 1 : 0; }

// Plays sounds only on frames divisible by a step: grass every 6th frame, water every 5th, other
// ground every 7th running or every 10th walking. For example, frame 14 sounds when running (14 %
// 7 = 0) but not when walking (14 % 10 = 4).
void FootstepEffects(PlayerWork& work, const MoveRecord& record, GameRun& run, int frame, int running) {
    // Called every frame, before any of the frame tests.
    OfferColor(work, record.chk.cFDat_.dwSurface);
    const int depth = run.GetWaterDepthClass(work.vPos.y);
    const FieldAttributes& ground = record.cGround.attributes;
    // Grass returns here, so a grassy patch in water makes no splash.
    if (ground.Test(FIELDATR_G)) {
        if (frame % 6 == 0) PlaySe(SOUND_GRASS_STEP, 0);
        return;
    }
    if (depth == WATER_SURFACE || depth == WATER_WADE) {
        if (frame % 5 != 0) return;
        PlaySe(SOUND_SPLASH, 0);
        const Vector3 p = AtWaterLevel(work, run);
        SpawnFlatRingAt(p, RING_SIZE, RING_FRAMES, 0);
        // Running through surface water adds two puffs on the +x side.
        if (depth == WATER_SURFACE && running != 0) {
            SpawnPuffAt(p, 0.05f, -0.05f);
            SpawnPuffAt(p, 0.05f, 0.05f);
        }
        return;
    }
    // W ground is tested before S, so ground with both bits plays the W step.
    const int sound = ground.Test(FIELDATR_W) ? SOUND_STEP_W : ground.Test(FIELDATR_S) ? SOUND_STEP_S : SOUND_STEP;
    if (frame % (running != 0 ? 7 : 10) == 0) PlaySe(sound, 0);
}

// Kind 2 puts the ring 0.6 ahead along vDir and three puffs 0.4 behind. Kind 0 puts the ring and
// four puffs at the hero. Any other kind gives the ring and the three puff layers.
void SplashEffects(int kind, PlayerWork& work, const MoveRecord& record, GameRun& run) {
    (void)record;
    PlaySe(SOUND_SPLASH, 0);
    const Vector3 p = AtWaterLevel(work, run);
    if (kind == 2) {
        SpawnFlatRingAt(p + 0.6f * work.vDir, RING_SIZE, RING_FRAMES, 0);
        const Vector3 behind = p - 0.4f * work.vDir;
        SpawnPuffAt(behind, 0.01f, 0.01f);
        SpawnPuffAt(behind, -0.01f, 0.01f);
        SpawnPuffAt(behind, 0.01f, -0.01f);
        return;
    }
    SpawnFlatRingAt(p, RING_SIZE, RING_FRAMES, 0);
    if (kind == 0) {
        SpawnPuffSquare(p, 0.05f);
        return;
    }
    // Three layers of three puffs: at the level, 0.1 and 0.35 above it.
    const float rise[3] = {0.0f, 0.1f, 0.35f}, spread[3] = {0.01f, 0.02f, 0.01f};
    for (int i = 0; i < 3; ++i) {
        const Vector3 q{p.x, p.y + rise[i], p.z};
        SpawnPuffAt(q, spread[i], spread[i]);
        SpawnPuffAt(q, -spread[i], spread[i]);
        SpawnPuffAt(q, 0.0f, -spread[i]);
    }
}

// Only the surface and wade classes produce effects; any other depth returns false and spawns
// nothing.
bool WaterLandingEffects(int depth, PlayerWork& work, GameRun& run) {
    if (depth != WATER_SURFACE && depth != WATER_WADE) return false;
    const Vector3 p = AtWaterLevel(work, run);
    SpawnFlatRingAt(p, RING_SIZE, RING_FRAMES, 0);
    SpawnPuffSquare(p, 0.05f);
    if (depth == WATER_WADE) SpawnPuffSquare(p, 0.07f);
    PlaySe(SOUND_SPLASH, 0);
    return true;
}
