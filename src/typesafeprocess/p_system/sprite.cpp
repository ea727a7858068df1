/*
 * Gives the base sprite a fallback accept that reports a kind without its own and draws nothing.
 */
#include "typesafeprocess/p_system/sprite.h"

#include "common/report.h"

void Sprite::accept(SpriteDrawer& drawer) {
    VM_ASSERT(!" accept()を定義していないスプライトが存在します");
}
