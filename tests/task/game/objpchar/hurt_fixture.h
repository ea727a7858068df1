// Test support for the hero getting hurt: the sample world's hero model (the motions' lengths set
// the phases of his states), stand-in sounds in the slots his states play, a ground with a damaging
// patch (the hero standing at (40, 0, 40) on plain ground beside it), the effects' resident mesh
// file, and a hazard: a task of PG
// owning a sphere of a hurting category with a flag word.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/generated_world.h"
#include "orvcore.h"
#include "pchar_fixture.h"
#include "spacesystem/spaceentry.h"
#include "system/resource/model_slots.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_states.h"
#include "typesafeprocess/p_system/pools.h"

// The damaging patch: x and z 50 to 55, letter D (bit 10).
constexpr float HURT_PATCH_X = 52.5f, HURT_PATCH_Z = 52.5f;

inline Param HazardProc(Handle) { return 0; }

// A sphere of category 10 or 11 with its flag word, owned by a parked task of PG.
class Hazard {
public:
    Hazard(int category, std::uint32_t flags, Vector3 at) {
        hTask_ = PG::CreateTask(&HazardProc, 14, nullptr);
        entry_.Attach(GetGameRun().GetSpaceSystem().GetRoot(), category, hTask_, at.x, at.y, at.z, 0.1f);
        entry_.dwAttribute = flags;
    }
    ~Hazard() { Remove(); }
    void Remove() {
        if (entry_.pSpace != nullptr) entry_.Detach();
        if (PG::EnableTaskHandle(hTask_)) PG::KillTask(hTask_);
    }

private:
    SpaceEntry entry_;
    Handle hTask_;
};

class HurtTest : public GeneratedWorldTest<PlayerTest> {
protected:
    void SetUp() override {
        GeneratedWorldTest<PlayerTest>::SetUp();
        if (HasFatalFailure()) return;
        CopyWorldFolder("chr", folder.path());
        for (int slot : kSounds) {
            folder.Write(SoundFile(slot), "stand-in");
            ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(slot, SoundFile(slot).c_str()));
        }
        WriteMesh("common/object.mgy", 20);  // the power-up's and the drink's lights
        ASSERT_EQ(1, LoadMeshFileSlot(11, "common/object.mgy"));
        StartOn(TestGround{}.Floor(50, 50, 55, 55, 0.0f, {FIELDATR_D}));
        GetGameRun().SetWaterLevel(-5);  // dry ground
        Data().status.lifeMax = 16;
        Data().status.life = 12;
        PlaceStanding(40, 40);
        TakeLog();
    }
    void TearDown() override {
        EquipReadyTimers::Clear();
        GetGameRun().heroCondition = 0;
        GetGameRun().heroCounter = 0;
        GeneratedWorldTest<PlayerTest>::TearDown();
    }
    static std::string SoundFile(int slot) {
        char name[32];
        std::snprintf(name, sizeof name, "sound/se%02d.wav", slot);
        return name;
    }
    // The times sound n was started since the last call.
    int Played(int n) { return Count(TakeLog(), n); }
    static int Count(const std::vector<std::string>& log, int n) {
        const std::string line = "PlaySound " + SoundFile(n) + " once 1.000";
        int count = 0;
        for (const std::string& entry : log) count += entry == line ? 1 : 0;
        return count;
    }
    static int Life() { return Data().status.life; }
    // The row's place in the table, for messages.
    static int RowIndex() {
        for (int i = 0; i < PLAYER_STATE_ROW_NUM; ++i)
            if (kPlayerStateRows[i] == Row()) return i;
        return -1;
    }

    static constexpr int kSounds[] = {3, 4, 14, 15, 19, 21, 22, 29, 32, 33, 34};
};
