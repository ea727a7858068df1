/*
 * Moves a PG mesh sprite between priorities, unlinking first because Link needs an unlinked
 * sprite.
 */
#include "typesafeprocess/p_system/spriteholder.h"

#include "typesafeprocess/p_system/pools.h"

void SpriteHolder::SetPriority(MeshSprite* sprite, int priority) {
    PG::UnlinkSprite(sprite);
    PG::LinkSprite(sprite, priority, 0);
}
