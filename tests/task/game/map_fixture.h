// Test support for the map tasks: a game run on the null backend over flat ground, mesh-file slot 0
// holding two small items, with the hero
// placeable and a stage whose labels "*a", "*b", "*c", "*tick", "*gone", "*SA", "*SB", "*Root" do
// nothing but run (the fixture's label trace records them); "@3DMAP" lines run quietly with their
// answer, and the map objects are found by name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "effect_fixture.h"
#include "objpchar/pchar_fixture.h"
#include "system/resource/model_slots.h"
#include "task/game/map_events.h"
#include "task/game/map_script_sprites.h"
#include "task/game/task_3dmap.h"

// The area caption's record, null when the handle names no live caption.
inline const DisplayAreaName* FindDisplayAreaName(Handle hTask) {
    if (ProcessOf(hTask) != &DisplayAreaNameTaskProc) return nullptr;
    return EffectWorkOf<DisplayAreaName>(hTask);
}

class MapTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        folder.Write("ground.tcs", TestGround{}.Image());
        WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@GAME HEIGHTFIELD0 LOAD ground.tcs",
                    "@GAME SPACE Root HEIGHTFIELD 0", "@END", "*a", "@END", "*b", "@END", "*c", "@END", "*tick",
                    "@END", "*gone", "@END", "*SA", "@END", "*SB", "@END", "*Root", "@END", "*exit", "@END"});
        // The script mesh sprites' resident slot 0 (a visible sprite draws its item 0).
        WriteMesh("scrmesh.mgy", 2);
        ASSERT_EQ(1, LoadMeshFileSlot(SCRMESHSPR_MESH_FILE, "scrmesh.mgy"));
        StartRun();
        Frames(1);  // the scene change: the map is known from here on
        GetGameRun().SetWaterLevel(-5.0f);
        TakeLabels();
    }

    // "@3DMAP " and the arguments, run as a line; its answer (the syntax error's report swallowed).
    int Map(const std::string& arguments) {
        testing::internal::CaptureStderr();
        int answer = 0;
        try {
            answer = Run("@3DMAP " + arguments);
        } catch (...) {
            last_output = testing::internal::GetCapturedStderr();
            throw;
        }
        last_output = testing::internal::GetCapturedStderr();
        return answer;
    }
    static Handle Named(const char* name) { return gServiceP0.FindSubTask(name, false); }
    static ScrMeshSpr* MeshSpr(const char* name) {
        const Handle h = Named(name);
        return h.IsNull() ? nullptr : MsgGetScrMeshSpr.Send(h, Handle());
    }
    static Scr2DSpr* Spr2D(const char* name) {
        const Handle h = Named(name);
        return h.IsNull() ? nullptr : MsgGetScr2DSpr.Send(h, Handle());
    }
    // Game objects registered now.
    static int ObjectCount() {
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        int n = 0;
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) ++n;
        it.End();
        return n;
    }

    std::string last_output;
};
