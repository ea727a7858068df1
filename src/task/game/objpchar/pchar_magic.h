// The magic spell the power-up state casts: four magic buy 360 frames of power-up (every sword cut
// strong from its start) with a flashing model and a looping sound.
#pragma once

#include "task/game/task_repeater.h"
#include "typesafeprocess/p_system/handle.h"

struct GameData;
struct PlayerWork;
struct SpellField;

constexpr int MAGIC_COST = 4;
constexpr int SOUND_MAGIC_CAST = 15, SOUND_MAGIC_REFUSED = 14, SOUND_MAGIC_LOOP = 33;
constexpr int MAGIC_FLASH_INTERVAL = 5, MAGIC_FLASH_COUNT = 60;

// With more than 3 magic: the cast (sound, -4 magic, shake, the flash repeater, the power-up bit,
// the looping sound); else the refusal sound. Answers 0.
int CastMagic(PlayerWork& work, GameData* data, SpellField* field, Handle sender);
// The flash repeater's handler (other codes are ignored): a random colour each tick, white and the
// power-up over at the last. Answers 1.
int OnMagicFlash(const RepeaterTick& tick, PlayerWork& work);
