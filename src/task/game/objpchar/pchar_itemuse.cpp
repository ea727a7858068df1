/*
 * Turns one frame's pressed item buttons into an action. UseItem tries the three bottles of
 * kBottleItems, then the magic check, then the bomb, then the rod, and the first that answers ends
 * the call. The bomb and the rod create an object 0.3 or 1.2 ahead of the hero and hand it to
 * TakeUp. TakeUp offers that object the lift probe and, when it accepts, stores it in the shared
 * s_hLiftObject. Costs are sent to the SpellField's task before the object is made, and a refusal
 * plays the refusal sound.
 */
#include "task/game/objpchar/pchar_itemuse.h"

#include "orvcore.h"
#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objfield/obj_stone.h"
#include "task/game/objmons/mons_zelhead.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/task_effect.h"
#include "task/game/task_useitem.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

// Each entry pairs a bottle's item bit with its ITEMVAR slot. UseItem walks them in this order, so
// when several bottle buttons are pressed in one frame, only the first with a drinkable content is
// used.
const BottleItem kBottleItems[3] = {{21, 1}, {22, 2}, {23, 3}};

namespace {

// The dust point is moved by these factors along the camera direction (negative, so against it)
// and lifted 0.25. The rock's puff sits farther back and is larger than the stone's.
constexpr float ROCK_DUST_BACK = -0.4f, STONE_DUST_BACK = -0.25f, DUST_RAISE = 0.25f;
constexpr float ROCK_DUST_SIZE = 2.0f, STONE_DUST_SIZE = 0.6f;
constexpr int DUST_ROW = 1;
constexpr std::uint32_t DUST_COLOUR = 0xC8902800;
constexpr std::uint8_t DUST_ALPHA = 255;
constexpr const char* ROOT_SPACE = "Root";

// Bit test of an item number in a button word: item 12 tests 1u << 12 = 4096. Item numbers must
// stay below 32 for the shift to be defined.
bool Has(std::uint32_t word, int item) { return (word & (1u << item)) != 0; }

void Refused() { PlaySe(SOUND_ITEM_REFUSED, 0); }

void AddMagic(SpellField* field, int delta, Handle sender) {
    if (field != nullptr) MsgAddMagic.Send(field->GetTaskHandle(), delta, sender);
}

// The object just made is offered the lift probe at the point 0.3 ahead; one that accepts becomes
// the held object: 2 when it is heavy, else 1. A creator that made nothing, or an object that
// refuses, answers 0.
int TakeUp(PlayerWork& work, Handle hObject, Handle sender) {
    // A null or dead handle ends here before any message is sent. The rod's ZelHead branch arrives
    // with a null handle.
    if (hObject.IsNull() || !PG::EnableTaskHandle(hObject)) return ITEMUSE_NONE;
    // Static so the pointer handed to the object stays valid for the whole delivery of the
    // message.
    static Vector3 s_vProbe;
    s_vProbe = work.vPos + work.vDir * ITEM_MAKE_DISTANCE;
    if (MsgLiftProbe.Send(hObject, &s_vProbe, sender) == 0) return ITEMUSE_NONE;
    s_hLiftObject = hObject;
    // The answer comes from bit 0 of the object's flags, read after the object has become the held
    // one.
    return (MsgGetFlags.Send(hObject, sender) & 1) != 0 ? ITEMUSE_LIFT_HEAVY : ITEMUSE_LIFT;
}

void Dust(Vector3 at, const PlayerDirections& directions, float back, float size) {
    Vector3 p = at + directions.vDirCam_ * back;
    p.y += DUST_RAISE;
    SpawnDustAt(p, size, DUST_ROW, DUST_COLOUR, DUST_ALPHA);
}

int UseBomb(PlayerWork& work, const ItemButtonState& itemUse, SpellField* field, GameData& data, Handle sender) {
    // With no bombs only the refusal sound plays, and the count is not touched.
    if (data.status.itemVar[ITEMVAR_BOMBS] == 0) {
        Refused();
        return ITEMUSE_NONE;
    }
    // The count goes down by one before the bomb is made, and it stays down whatever TakeUp
    // answers.
    if (field != nullptr) MsgAddBombs.Send(field->GetTaskHandle(), -1, sender);
    const Vector3 p = work.vPos + work.vDir * ITEM_MAKE_DISTANCE;
    // The long-fuse bit is read from the previous button word, not the pressed one.
    const int kind = Has(itemUse.previous, ITEM_LONG_FUSE) ? 1 : 0;
    const Handle hBomb = CreateBomb("BOM", p, Vector3{0.0f, 0.0f, 1.0f}, kind, ROOT_SPACE, 0);
    return TakeUp(work, hBomb, sender);
}

int UseRod(PlayerWork& work, const PlayerDirections& directions, const ItemButtonState& itemUse, SpellField* field,
           GameData& data, Handle sender) {
    const int magic = data.status.magic;
    const bool power = Has(itemUse.previous, ITEM_ROD_POWER);
    Handle hMade;
    // The rock needs both the strength mask worn and the power bit held. Every other case,
    // including the power bit without the mask, takes the stone path.
    if (data.status.mask.equip == MASK_STRENGTH && power) {
        if (magic < 2) {
            Refused();
            return ITEMUSE_NONE;
        }
        // A rock costs 2 magic, paid only after the check. So magic 1 with the strength mask and
        // the power bit refuses rather than falling back to a stone.
        AddMagic(field, -2, sender);
        const Vector3 p = work.vPos + work.vDir * ROCK_MAKE_DISTANCE;
        hMade = CreateRock("ROCK", p, 0.0f, RandomBelow(ROCK_VARIANTS), ROOT_SPACE);
        Dust(p, directions, ROCK_DUST_BACK, ROCK_DUST_SIZE);
        PlaySe(SOUND_ROD, 0);
    } else {
        if (magic < 1) {
            Refused();
            return ITEMUSE_NONE;
        }
        AddMagic(field, -1, sender);
        // Without the power bit the stone is always variant 0. With it, a variant is drawn below
        // STONE_VARIANTS, and drawing STONE_VARIANT_ZELHEAD summons a ZelHead instead of a stone.
        const int variant = power ? RandomBelow(STONE_VARIANTS) : 0;
        const Vector3 p = work.vPos + work.vDir * ITEM_MAKE_DISTANCE;
        if (variant == STONE_VARIANT_ZELHEAD)
            CreateZelHeadNamed("dummy", p.x, p.y, p.z, ROOT_SPACE, 1);  // a monster: nothing is taken up
        else
            hMade = CreateStone("dummy", p, 0.0f, variant, ROOT_SPACE, 0);
        Dust(p, directions, STONE_DUST_BACK, STONE_DUST_SIZE);
        PlaySoundSlot(SOUND_ROD, ROD_SOUND_VOLUME, 0);
    }
    // For the rock the probe point is 0.3 ahead even though the rock was made 1.2 ahead; whether
    // it accepts is up to the object.
    return TakeUp(work, hMade, sender);
}

}  // namespace

int BottleItem::Use(PlayerWork& work, GameRun* run, const ItemButtonState& itemUse, SpellField* field, GameData& data,
                    Handle sender) const {
    // Bottles answer only to this frame's pressed word.
    if (!Has(itemUse.pressed, item)) return 0;
    std::uint8_t& content = data.status.itemVar[itemVar];
    // Any content outside 1..4 (0, meaning empty, or a larger value) is refused with nothing
    // changed.
    if (content < 1 || content > 4) {
        Refused();
        return 0;
    }
    const int drunk = content;
    // The bottle is emptied before its effect. So a missing field or run still costs the content,
    // and content 4 has no effect beyond the spell.
    content = 0;
    CastSpell(GetSystemCore().spellSystem, nullptr, SPELL_BOTTLE, 0, sender);
    const Handle hData = field != nullptr ? field->GetTaskHandle() : Handle();
    if (drunk == 1 && !hData.IsNull()) MsgAddLife.Send(hData, data.status.lifeMax, sender);
    if (drunk == 2 && !hData.IsNull()) MsgAddMagic.Send(hData, data.status.magicMax, sender);
    if (drunk == 3 && run != nullptr) EndPoison(work, *run);
    return 1;
}

int UseItem(PlayerWork& work, const PlayerDirections& directions, GameRun* run, const ItemButtonState* itemUse,
            SpellField* field, GameData* data, Handle sender) {
    // A frame with no press returns before any bottle is examined.
    if (itemUse == nullptr || data == nullptr || itemUse->pressed == 0) return ITEMUSE_NONE;
    for (const BottleItem& bottle : kBottleItems)
        if (bottle.Use(work, run, *itemUse, field, *data, sender) != 0) return ITEMUSE_BOTTLE;
    if (Has(itemUse->pressed, ITEM_MAGIC)) {
        // Four or more magic only permits the spell; the cost is paid by CastMagic. Below four,
        // the refusal sound plays and the bomb and rod are still tried in the same frame.
        if (data->status.magic >= 4) return ITEMUSE_MAGIC;
        Refused();
    }
    // A bomb that is refused or not taken up falls through to the rod.
    if (Has(itemUse->pressed, ITEM_BOMB))
        if (const int taken = UseBomb(work, *itemUse, field, *data, sender); taken != ITEMUSE_NONE) return taken;
    if (Has(itemUse->pressed, ITEM_ROD)) return UseRod(work, directions, *itemUse, field, *data, sender);
    return ITEMUSE_NONE;
}
