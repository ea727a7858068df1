// Moving a game object's mesh sprite between priorities.
#pragma once

#include "typesafeprocess/p_system/sprite_kinds.h"

struct SpriteHolder {
    // Unlinks the PG mesh sprite and links it again at the priority, always in sub-layer 0.
    static void SetPriority(MeshSprite* sprite, int priority);
};
