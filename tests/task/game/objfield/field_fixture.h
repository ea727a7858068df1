// Test support for the field objects: the effect fixture (a game run over a flat ground with a
// block 2 high over (40..50, 40..50)) with the resident mesh files 11 (28 items) and 13 (7 items)
// filled, the sound effects the game asks for, the hit latches set by hand as the hit pass would
// leave them, and the registered objects counted by their process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../effect_kinds_fixture.h"
#include "spacesystem/spaceentry.h"
#include "system/sound/played_sounds.h"
#include "task/game/objfield/field_object.h"
#include "task/game/task_field.h"

class FieldObjectTest : public EffectKindTest {
protected:
    void SetUp() override {
        EffectKindTest::SetUp();
        WriteMesh("common/object.mgy", 28);
        ASSERT_EQ(1, LoadMeshFileSlot(11, "common/object.mgy"));
        WriteMesh("common/tree.mgy", 7);
        ASSERT_EQ(1, LoadMeshFileSlot(13, "common/tree.mgy"));
    }
    void TearDown() override {
        SetFieldCreators(nullptr);
        EffectKindTest::TearDown();
    }

    template <class W>
    static W& FieldWork(Handle hTask) {
        W* w = FieldWorkOf<W>(hTask);
        EXPECT_NE(nullptr, w);
        return *w;
    }
    // The latches as a hit pass would leave them: on now, and new this frame.
    static void Latch(SpaceEntry& sphere, std::uint32_t categories, std::uint32_t attributes = 0) {
        sphere.hitCategories.current = sphere.hitCategories.trigger = categories;
        sphere.hitAttributes.current = sphere.hitAttributes.trigger = attributes;
    }
    // Registered objects whose current process is the one given.
    static int Count(TaskProc process) {
        int n = 0;
        for (Handle h : RegisteredTasks())
            if (ProcessOf(h) == process) ++n;
        return n;
    }
    int CountSound(int n) const { return played.Count(n); }

    PlayedSounds played;
};
