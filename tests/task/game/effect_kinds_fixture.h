// Test support for the sparks, blast, debris and light: the effect fixture with the resident mesh
// file 11 filled by 20 small triangles (the frames the tests run draw its items), and the tasks of
// the game-object registry read back.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "effect_fixture.h"
#include "system/resource/model_slots.h"

class EffectKindTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        WriteMesh("common/object.mgy", 20);
        ASSERT_EQ(1, LoadMeshFileSlot(11, "common/object.mgy"));
    }

    // The registered game objects' tasks, oldest first.
    static std::vector<Handle> RegisteredTasks() {
        std::vector<Handle> tasks;
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) tasks.push_back(*h);
        it.End();
        return tasks;
    }
};
