// Getting hurt: the hit test the action states ask each frame, the life a hit takes, the blinking
// that keeps the hero invulnerable for 100 frames after it, the poison some hits cause (a tick
// every 121 frames that forces a hit), the touch tests, and the footstep sounds and water splashes
// of the moving states.
//
//   if (DamageTest(work, s_cMoveProcResult, 0) != 0 &&
//       ApplyDamage(work, s_cMoveProcResult, s_pGameData, s_pGameDataField, *s_pGameRun) == 2)
//       RaiseEvent(EVENT_BIGDAMAGE);  // a knock-back
#pragma once

#include <cstdint>

#include "task/game/task_repeater.h"

class GameRun;
struct GameData;
struct MoveRecord;
struct PlayerWork;
struct SpellField;

// The codes of the message repeaters the hero starts.
constexpr int REPEATER_DAMAGE_BLINK = 666;  // a tick every 5 frames, 20 times
constexpr int REPEATER_MAGIC_FLASH = 667;   // a tick every 6 frames, 60 times
constexpr int REPEATER_POISON = 668;        // a tick every 121 frames, for ever
constexpr int DAMAGE_BLINK_INTERVAL = 4, DAMAGE_BLINK_COUNT = 20;
constexpr int POISON_INTERVAL = 120;
constexpr int POISON_TICKS = 9;
// The hit sound, played for this many frames; the force of a hit's shake.
constexpr int SOUND_DAMAGE = 29, DAMAGE_SOUND_FRAMES = 30;
constexpr int HIT_VIBRATION = 5000, HIT_VIBRATION_FRAMES = 10;
// The attribute bits that hurt (5, 6, 9, 10), the categories of enemy shots and blasts (10, 11),
// and the bit of a damaging floor.
constexpr std::uint32_t DAMAGE_ATTRIBUTES = 0x660;
constexpr std::uint32_t DAMAGE_CATEGORIES = 0xC00;
constexpr std::uint32_t DAMAGE_POISON_ATTRIBUTE = 0x100;
// The blink and poison colours of the model.
constexpr std::uint32_t DAMAGE_BLINK_COLOUR = 0xC8FF0000;
constexpr std::uint32_t POISON_BLINK_COLOUR = 0xC8FF00FF;
// The spell that tells the hero's condition word (bit 0: poisoned) whenever it changes.
constexpr unsigned SPELL_POISON_WORD = 80;

// 1 when the hero is hit this frame: a forced hit (a poison tick) always; else nothing while he is
// invulnerable; else a hurting attribute or category touched, or (unless the floor is ignored) a
// damaging floor under him.
int DamageTest(PlayerWork& work, const MoveRecord& record, int ignoreFloor);
// The hit: its sound and shake, the life of the first matching attribute row, one chance in eight
// of poison when bit 8 is set, the blink and the invulnerability. 2 for a knock-back, else 0.
int ApplyDamage(PlayerWork& work, const MoveRecord& record, GameData* data, SpellField* field, GameRun& run);
// A fixed loss of life (falls) with the hit's sound, shake, blink and invulnerability.
void ApplyDamageAmount(PlayerWork& work, SpellField* field, int amount);

// The repeater handlers; a tick of another code is ignored. The poison tick answers 0 when it ended
// the poison (the repeater then stops), every other answer is 1.
int OnDamageBlink(const RepeaterTick& tick, PlayerWork& work);
int OnPoisonTick(const RepeaterTick& tick, PlayerWork& work, GameRun& run);
// Poison on (nothing while already poisoned; a non-zero reset count starts 9 ticks) and off.
void StartPoison(PlayerWork& work, GameRun& run, int resetCount);
void EndPoison(PlayerWork& work, GameRun& run);

// The model's colour word, with colouring on or off (off shows the model's own sheet).
void SetPlayerColour(PlayerWork& work, std::uint32_t colour, bool enable);

// Categories 1, 2, 4 or 7 touched for the first time this frame.
int IsNewTouch(const PlayerWork& work);

// The moving states' footsteps, each frame: ground colour, then a grass step, a splash and ring in
// shallow or wading water, or a footstep by the ground's letter.
void FootstepEffects(PlayerWork& work, const MoveRecord& record, GameRun& run, int frame, int running);
// A splash at the water level: 0 under the hero, 1 a high one, 2 ahead of him.
void SplashEffects(int kind, PlayerWork& work, const MoveRecord& record, GameRun& run);
// Coming down from a jump or a flip at the water depth class: in shallow or wading water a ring and
// four puffs at the water level (four more further out when wading) and the splash sound, and true;
// on land nothing, and false.
bool WaterLandingEffects(int depth, PlayerWork& work, GameRun& run);
