// Test support for the effect tasks: a game run on the null backend over a flat ground (with a
// block 2 high over (40..50, 40..50)), the game-object registry read back, an effect's record,
// process and sprite priority reached through its task handle.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "objpchar/pchar_fixture.h"
#include "task/game/effect_common.h"
#include "task/game/sub_game.h"
#include "task/game/task_effect.h"

// True when the registry holds an entry for the task.
inline bool RegisteredGameObject(Handle hTask) {
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    bool found = false;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
        if (*h == hTask) found = true;
    it.End();
    return found;
}

// The handle of the newest game object (the effect a creator without an answer just made).
inline Handle NewestGameObject() {
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    Handle newest;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) newest = *h;
    it.End();
    return newest;
}

// The task's current process, null for no live task.
inline TaskProc ProcessOf(Handle hTask) {
    const TaskRecord* task = RESTCB::GetTask(hTask);
    return task != nullptr ? task->process : nullptr;
}

// Registered game objects whose current process is the one given.
inline int CountProcess(TaskProc process) {
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    int n = 0;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
        if (ProcessOf(*h) == process) ++n;
    it.End();
    return n;
}

// Idle tasks at PG's priority 14 (never run) until only `free` task blocks are left; their handles
// (the game's end frees any left).
inline Param IdleFillerTaskProc(Handle) { return 0; }
inline std::vector<Handle> FillPgTasksLeaving(int free) {
    std::vector<Handle> fillers;
    while (PG::GetTaskFreeCount() > free) fillers.push_back(PG::CreateTask(&IdleFillerTaskProc, 14, nullptr));
    return fillers;
}

// The priority of PG's sub-layer-0 draw list that holds the sprite, -1 when none does.
inline int SpritePriorityOf(const Sprite* sprite) {
    struct Finder : SpriteDrawer {
        const Sprite* target = nullptr;
        bool found = false;
        void Check(const void* rec) {
            const auto* at = reinterpret_cast<const std::byte*>(target);
            const auto* p = static_cast<const std::byte*>(rec);
            if (p > at && p < at + SPRITE_WORK_SIZE) found = true;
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

class EffectTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{}.Floor(40, 40, 50, 50, 2.0f));
    }

    static bool Registered(Handle hTask) { return RegisteredGameObject(hTask); }
    static Handle Newest() { return NewestGameObject(); }
    static bool Alive(Handle hTask) { return PG::EnableTaskHandle(hTask); }
    static int PriorityOf(const Sprite* sprite) { return SpritePriorityOf(sprite); }
    template <class W>
    static W& WorkOf(Handle hTask) {
        W* w = EffectWorkOf<W>(hTask);
        EXPECT_NE(nullptr, w);
        return *w;
    }
};
