// The sprite part of a pool: N fixed sprite slots in a free list and three tables of draw lists
// (sub-layers 0 to 2, each with one list per priority 0 to 34). Formatted with the pool; a format
// drops every sprite without its destructor. Allocation, freeing, linking and unlinking are
// constant time; a draw pass touches one list only.
#pragma once

#include <new>

#include "common/report.h"
#include "typesafeprocess/p_system/sprite.h"
#include "typesafeprocess/p_system/structentrytable.h"

template <int N>
class SpritePool {
public:
    static_assert(N > 0, "a pool has at least one sprite slot");
    using DrawTable = StructEntryTable<Sprite, SPRITE_PRIORITY_NUM>;

    SpritePool() { Format(); }
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    // Chains the slots in order (slot 0 first), empties every list, count and ids start again.
    void Format() {
        for (int i = 0; i < N; ++i) slots_[i].next = i + 1 < N ? &slots_[i + 1] : nullptr;
        pFree_ = &slots_[0];
        freeNum_ = N;
        for (DrawTable& table : tables_) table.Clear();
        count_ = 0;
        nextId_ = 0;
    }

    // Builds a sprite of the kind in the first free slot; null (after a report) when none is free.
    template <class Kind>
    Kind* New() {
        static_assert(sizeof(Kind) < sizeof(SpriteSlot::work), "size< sizeof(pRsSpr->work)");
        SpriteSlot* pRsSpr = pFree_;
        if (pRsSpr == nullptr) {
            VM_ASSERT(!"スプライトプールが空！");
            return nullptr;
        }
        pFree_ = pRsSpr->next;
        pRsSpr->next = nullptr;
        --freeNum_;
        Kind* sprite = ::new (static_cast<void*>(pRsSpr->work)) Kind();
        sprite->slot_ = pRsSpr;
        sprite->subLayer_ = 0;
        ++count_;
        sprite->id_ = ++nextId_;
        return sprite;
    }

    // Links the sprite at the newest end of the list of that priority and sub-layer. A sub-layer
    // other than 0 to 2 is reported and links nothing; a priority outside 0 to 34 links nothing
    // but is stored like a linked one. A sprite must be unlinked before it is linked again.
    // Linking into a table that a draw pass is walking stops the program.
    void Link(Sprite* sprite, int priority, int subLayer) {
        if (!IsSubLayer(subLayer)) {
            VM_ASSERT(0<=subLayer && subLayer<SPRITE_SUBLAYER_NUM);
            return;
        }
        DrawTable& table = tables_[subLayer];
        if (priority >= 0) {
            table.Add(sprite, priority);
        } else {
            VM_VERIFY(0==table.GetAtomicCount());
        }
        sprite->subLayer_ = subLayer;
    }

    // Takes the sprite out of its list; an unlinked sprite stays as it is.
    void Unlink(Sprite* sprite) { tables_[sprite->subLayer_].Remove(sprite); }

    // Destroys the sprite (a still-linked one is unlinked first) and puts its slot at the front
    // of the free list. A null sprite does nothing; a sprite freed already is reported.
    void Free(Sprite* sprite) {
        if (sprite == nullptr) return;
        SpriteSlot* slot = sprite->slot_;
        if (slot == nullptr) {
            VM_ASSERT(sprite->slot_);
            return;
        }
        if (sprite->IsLinked()) Unlink(sprite);
        sprite->slot_ = nullptr;
        sprite->~Sprite();
        slot->next = pFree_;
        pFree_ = slot;
        ++freeNum_;
        --count_;
    }

    // Hands every sprite of one list, oldest first, to the drawer. A sub-layer other than 0 to 2
    // is reported and draws nothing. The table stays guarded against changes until the walk ends.
    void Draw(int priority, SpriteDrawer& drawer, int subLayer) {
        if (!IsSubLayer(subLayer)) {
            VM_ASSERT(0<=subLayer && subLayer<SPRITE_SUBLAYER_NUM);
            return;
        }
        if (priority < 0) return;
        typename DrawTable::Iterator it;
        try {
            for (Sprite* sprite = it.Begin(tables_[subLayer], priority); sprite != nullptr; sprite = it.Next()) {
                sprite->accept(drawer);
            }
        } catch (...) {
            it.End();  // a stop thrown by a drawer (tests, fuzz targets) leaves the table unguarded
            throw;
        }
        it.End();
    }

    static constexpr int GetMax() { return N; }
    int GetFreeCount() const { return freeNum_; }
    int GetCount() const { return count_; }

private:
    static bool IsSubLayer(int subLayer) { return subLayer >= 0 && subLayer < SPRITE_SUBLAYER_NUM; }

    SpriteSlot* pFree_ = nullptr;
    SpriteSlot slots_[N];
    int freeNum_ = 0;
    DrawTable tables_[SPRITE_SUBLAYER_NUM];
    int count_ = 0;
    int nextId_ = 0;
};
