// The hero's item use: each frame a standing state asks `UseItem` what the pressed item buttons
// did. A bottle drunk, the magic spell started, or an object made in front of the hero and taken
// up at once (a bomb, or a stone or a rock from the rod).
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"

class GameRun;
struct GameData;
struct ItemButtonState;
struct PlayerDirections;
struct PlayerWork;
struct SpellField;

// The answers of `UseItem`.
constexpr int ITEMUSE_NONE = 0, ITEMUSE_LIFT = 1, ITEMUSE_LIFT_HEAVY = 2, ITEMUSE_MAGIC = 3, ITEMUSE_BOTTLE = 4;
constexpr int ITEM_MAGIC = 1, ITEM_ROD = 7, ITEM_LONG_FUSE = 8, ITEM_BOMB = 12, ITEM_ROD_POWER = 20;
constexpr int MASK_STRENGTH = 3;
constexpr int SOUND_ITEM_REFUSED = 14, SOUND_ROD = 27;
constexpr float ROD_SOUND_VOLUME = 0.4f;
constexpr unsigned SPELL_BOTTLE = 73;
constexpr float ITEM_MAKE_DISTANCE = 0.3f, ROCK_MAKE_DISTANCE = 1.2f;
constexpr int ROCK_VARIANTS = 7, STONE_VARIANTS = 8, STONE_VARIANT_ZELHEAD = 7;

// A bottle: its item number and the ITEMVAR entry holding its content (0 empty, 1 life, 2 magic,
// 3 antidote, 4 a content without effect).
struct BottleItem {
    int item;
    int itemVar;

    // Nothing unless the bottle's button was pressed this frame. A content is drunk (1 answered);
    // an empty or unknown one is refused with sound 14 (0 answered).
    int Use(PlayerWork& work, GameRun* run, const ItemButtonState& itemUse, SpellField* field, GameData& data,
            Handle sender) const;
};
extern const BottleItem kBottleItems[3];

// 0 nothing used; 1 a light object made and taken up (`s_hLiftObject`); 2 a heavy one; 3 the
// magic spell may start; 4 a bottle was drunk. The first rule that answers ends it: bottles, the
// magic, the bomb, the rod.
int UseItem(PlayerWork& work, const PlayerDirections& directions, GameRun* run, const ItemButtonState* itemUse,
            SpellField* field, GameData* data, Handle sender);
