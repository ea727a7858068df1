// Test support for the message window and the choice menu: the game started on the null backend
// with the sample world's display width (480, so a line is 16 units high), script lines run at
// once or as a waiting script task, input words played one a frame through the replay device, and
// the sound effects asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orv_script_fixture.h"
#include "orvservice.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "system/sound/played_sounds.h"
#include "typesafeprocess/p_system/recording_drawer.h"

class TalkWindowTest : public OrvScriptTest {
protected:
    void BeforeStart() override {
        WriteGlobalScript({"*prev", "@PREV DPR 480 512 0 0", "@END", "*init", "@FONT B SIZE 30",
                           "@SCREEN ::DebugScreen 1 361 0 120 120", "@END"});
    }
    void TearDown() override {
        gReplayDevice.Stop();
        OrvScriptTest::TearDown();
    }

    void Frames(int n) { ASSERT_EQ(n, GetPlatform().GetApplication().RunFrames(n)); }

    // One word of control bits a frame from the next frame on, `after` frames with nothing pressed
    // behind them; runs those frames.
    void Input(const std::vector<std::uint32_t>& words, int after = 0) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = 0;
        for (std::size_t i = 0; i < words.size(); ++i) entries[i] = static_cast<std::int32_t>(words[i]);
        gReplayDevice.StartPlayback();
        Frames(static_cast<int>(words.size()) + after);
        gReplayDevice.Stop();
    }

    // Starts the lines as the label "*talk" of a script task (from the next frame on); the script
    // marks option byte 0 with 1 when it has run to its end.
    void StartScript(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "*talk");
        lines.push_back("@OVAR00 = 1");
        lines.push_back("@END");
        text_ = MakeScriptText(CrLfLines(lines), "talk.txt");
        ASSERT_EQ(1, Run("@OVAR00 = 0"));
        ASSERT_FALSE(GetSystemCore().scriptSystem.RequestScript(text_.get(), "*talk", 0).IsNull());
    }
    static bool ScriptDone() { return GetSystemCore().optionData.values[0] == 1; }

    // The sprite priority of P0 whose sub-layer `subLayer` draws the sprite, or -1.
    template <class Kind>
    static int DrawPriorityOf(Kind* sprite, int subLayer) {
        RecordingDrawer drawer;
        drawer.Name(sprite, "it");
        for (int priority = 0; priority < SPRITE_PRIORITY_NUM; ++priority) {
            P0::DrawSprites(priority, drawer, subLayer);
            if (drawer.Take().find(":it") != std::string::npos) return priority;
        }
        return -1;
    }
    static bool Shown(std::uint32_t attribute) { return (attribute & ATR_HIDE) == 0; }
    // The tasks registered with the P0 service, in registration order.
    static std::vector<Handle> RegisteredP0Tasks() {
        std::vector<Handle> tasks;
        ServiceTable::Iterator it;
        for (ServiceLink* link = it.Begin(gServiceP0.GetRegistrationTable(), 0); link != nullptr; link = it.Next())
            tasks.push_back(link->GetTask());
        it.End();
        return tasks;
    }
    // The registered task of P0 that runs the process; null when none does.
    static Handle RegisteredP0Task(TaskProc process) {
        for (Handle hTask : RegisteredP0Tasks())
            if (RESTCB::GetTask(hTask)->process == process) return hTask;
        return Handle();
    }

    PlayedSounds sounds;

private:
    std::unique_ptr<ScriptText> text_;
};
