// Test support for the effect tasks: a game run on the null backend over a flat ground (with a
// raised block where a test wants higher ground), the game-object registry read back, and the
// effect records reached through their task handles.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "objpchar/pchar_fixture.h"
#include "task/game/effect_common.h"
#include "task/game/sub_game.h"

class EffectTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{}.Floor(40, 40, 50, 50, 2.0f));  // a block 2 high over (40..50, 40..50)
    }

    // True when the registry holds an entry for the task.
    static bool Registered(Handle hTask) {
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        bool found = false;
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
            if (*h == hTask) found = true;
        it.End();
        return found;
    }
    static bool Alive(Handle hTask) { return PG::EnableTaskHandle(hTask); }
    // The priority of PG's sub-layer-0 draw list that holds the sprite, -1 when none does.
    static int PriorityOf(const Sprite* sprite) {
        struct Finder : SpriteDrawer {
            const Sprite* target = nullptr;
            bool found = false;
            void Check(const void* rec) {
                const auto* base = static_cast<const std::byte*>(rec);
                const auto* at = reinterpret_cast<const std::byte*>(target);
                if (base > at && base < at + SPRITE_WORK_SIZE) found = true;
            }
            void DrawScrollMesh(const ScrollMeshDrawRec* rec) override { Check(rec); }
            void DrawUnused(const void* rec) override { Check(rec); }
            void DrawMeshParts(const MeshPartDrawRec* rec) override { Check(rec); }
            void DrawMesh(const MeshDrawRec* rec) override { Check(rec); }
            void DrawBillboard(const BillboardDrawRec* rec) override { Check(rec); }
            void DrawLine(const LineDrawRec* rec) override { Check(rec); }
            void Draw2D(const Sprite2DDrawRec* rec) override { Check(rec); }
            void DrawText(const TextDrawRec* rec) override { Check(rec); }
        } finder;
        finder.target = sprite;
        for (int priority = 0; priority < SPRITE_PRIORITY_NUM; ++priority) {
            PG::DrawSprites(priority, finder, 0);
            if (finder.found) return priority;
        }
        return -1;
    }
    template <class W>
    static W& WorkOf(Handle hTask) {
        W* w = EffectWorkOf<W>(hTask);
        EXPECT_NE(nullptr, w);
        return *w;
    }
};
