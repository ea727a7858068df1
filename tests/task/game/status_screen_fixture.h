// Test support for the status widgets and the screens built on them: the game started on the null
// backend (the front-screen fixture), sound slots 10 to 13 and 31 filled, the screens' music files
// present, a new-game record, and input words played one a frame through the replay device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "task/gamedata_record.h"
#include "task/logo/front_screen_fixture.h"

class StatusScreenTest : public FrontScreenTest {
protected:
    void SetUp() override {
        for (int slot : kSlots) folder.Write(SoundName(slot), "stand-in");
        for (const char* name : {"bgm/ah1_rrm.mid", "bgm/dpa.mid"}) folder.Write(name, "stand-in");
        FrontScreenTest::SetUp();
        for (int slot : kSlots) ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(slot, SoundName(slot).c_str()));
        ResetGameData(game);
        Frames(2);  // the screen flow's own start settles (a P1 task of it ends)
        TakeLog();
    }
    void TearDown() override {
        gReplayDevice.Stop();
        FrontScreenTest::TearDown();
    }

    static std::string SoundName(int slot) {
        char name[32];
        std::snprintf(name, sizeof name, "sound/se%02d.wav", slot);
        return name;
    }
    // How often sound slot n was played once.
    int Sounds(int slot) { return LogCount("PlaySound " + SoundName(slot) + " once 1.000"); }

    // One word of control bits a frame, played through the replay device; runs those frames.
    void Input(std::initializer_list<std::uint32_t> words) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        int i = 0;
        for (std::uint32_t word : words) entries[i++] = static_cast<std::int32_t>(word);
        entries[i] = 0;
        gReplayDevice.StartPlayback();
        Frames(i);
        gReplayDevice.Stop();
    }

    GameData game;

private:
    static constexpr int kSlots[] = {10, 11, 12, 13, 31};
};
