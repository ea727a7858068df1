// Test support for the hero's swimming and acrobatics: the sample world's hero model (the motions'
// lengths set the flips' phases), stand-in sounds in the slots these states play, the phase the
// state task runs, and a solid: a parked task of PG owning a sphere of category 4.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orvcore.h"
#include "pchar_fixture.h"
#include "spacesystem/spaceentry.h"
#include "support/generated_world.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_states.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/task.h"

inline Param ParkedProc(Handle) { return 0; }

// A sphere of a solid category owned by a parked task of PG.
class SolidSphere {
public:
    SolidSphere(Vector3 at, float radius) {
        hTask_ = PG::CreateTask(&ParkedProc, 14, nullptr);
        entry_.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 4, hTask_, at.x, at.y, at.z, radius);
    }
    ~SolidSphere() {
        if (entry_.pSpace != nullptr) entry_.Detach();
        if (PG::EnableTaskHandle(hTask_)) PG::KillTask(hTask_);
    }

private:
    SpaceEntry entry_;
    Handle hTask_;
};

class MovesTest : public GeneratedWorldTest<PlayerTest> {
protected:
    // The model and the sounds; the ground is the test's.
    void SetUpOn(const TestGround& ground, float waterLevel) {
        CopyWorldFolder("chr", folder.path());
        for (int slot : kSounds) {
            folder.Write(SoundFile(slot), "stand-in");
            ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(slot, SoundFile(slot).c_str()));
        }
        StartOn(ground);
        GetGameRun().SetWaterLevel(waterLevel);
    }
    void TearDown() override {
        EquipReadyTimers::Clear();
        GeneratedWorldTest<PlayerTest>::TearDown();
    }
    static std::string SoundFile(int slot) {
        char name[32];
        std::snprintf(name, sizeof name, "sound/se%02d.wav", slot);
        return name;
    }
    // The times sound n was started in the log.
    static int Count(const std::vector<std::string>& log, int n) {
        const std::string line = "PlaySound " + SoundFile(n) + " once 1.000";
        int count = 0;
        for (const std::string& entry : log) count += entry == line ? 1 : 0;
        return count;
    }
    int Played(int n) { return Count(TakeLog(), n); }
    // Runs frames until the condition holds (at most `limit`); the frames run, -1 when it never did.
    int RunUntil(const std::function<bool()>& condition, int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (condition()) return n;
        }
        return -1;
    }
    // The process the hero's state task runs now: the row's own, or a phase it switched to.
    static TaskProc Phase() {
        const Handle h = Work().hState;
        return PG::SetTaskParam(h, PG::GetTaskParam(h))->process;
    }

    static constexpr int kSounds[] = {0, 2, 3, 19, 29, 35};
};
