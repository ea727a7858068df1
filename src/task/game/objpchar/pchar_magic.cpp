/*
 * Starts the power-up spell and ends it through a message repeater. CastMagic sets the power-up
 * bit and starts a flash repeater on the hero's task. OnMagicFlash recolours the model on each
 * tick, and when the count runs out it clears the bit and stops the looping sound.
 */
#include "task/game/objpchar/pchar_magic.h"

#include "orvcore.h"
#include "orvcore_random.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

int CastMagic(PlayerWork& work, GameData* data, SpellField* field, Handle sender) {
    // A null GameData counts as no magic, and magic 3 or less is refused.
    if (data == nullptr || data->status.magic <= MAGIC_COST - 1) {
        PlaySe(SOUND_MAGIC_REFUSED, 0);
        return 0;
    }
    PlaySe(SOUND_MAGIC_CAST, 0);
    // The cost goes through the field's task; with no field, the spell still starts unpaid.
    if (field != nullptr) MsgAddMagic.Send(field->GetTaskHandle(), -MAGIC_COST, sender);
    StartVibration(0, HIT_VIBRATION, HIT_VIBRATION_FRAMES);
    CreateMessageRepeater(work.hTask, REPEATER_MAGIC_FLASH, MAGIC_FLASH_INTERVAL, MAGIC_FLASH_COUNT);
    work.nStatus |= PLAYER_STATUS_POWERUP;
    PlaySe(SOUND_MAGIC_LOOP, 1);
    return 0;
}

int OnMagicFlash(const RepeaterTick& tick, PlayerWork& work) {
    if (tick.value != REPEATER_MAGIC_FLASH) return 1;
    // Every tick except the last picks a fresh random colour. At remaining 0 the model is reset to
    // white and the power-up ends.
    if (tick.remaining != 0) {
        const std::uint32_t red = RandomBelow(255), green = RandomBelow(255), blue = RandomBelow(255);
        SetPlayerColour(work, 0xC8000000u | red << 16 | green << 8 | blue, true);
        return 1;
    }
    SetPlayerColour(work, 0xFFFFFFFF, false);
    work.nStatus &= ~PLAYER_STATUS_POWERUP;
    GetSystemCore().soundSystem.StopSoundSlot(SOUND_MAGIC_LOOP);
    return 1;
}
