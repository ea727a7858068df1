// Test support for the GrassBug, the Mimikku and the Pibotto: their sets written from the small
// test model and loaded, instances placed by "VIEW" and read back through their kinds, and a hero
// stand-in whose state flags the test sets (bit 0x4: see-through).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mons_fixture.h"
#include "task/game/objmons/mons_grassbug.h"
#include "task/game/objmons/mons_mimikku.h"
#include "task/game/objmons/mons_pibotto.h"
#include "task/game/task_mt.h"

// A hero stand-in answering where it stands and its state flags.
struct FlaggedHero {
    GameObjectEntry entry;
    Vector3 position;
    int flags = 0;
    Handle hTask;

    explicit FlaggedHero(Vector3 p) : position(p) {
        hTask = PG::CreateTask(&Proc, 14, this);
        RegisterGameObject(entry, hTask);
    }
    ~FlaggedHero() { DeleteGameObject(entry); }
    static Param Proc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        auto* hero = static_cast<FlaggedHero*>(PG::GetTaskParam(self));
        const Param type = message.GetType();
        if (type == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "PCHR") == 0 ? 1 : 0;
        if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(static_cast<const Vector3*>(&hero->position));
        if (type == MsgGetFlags.GetId()) return hero->flags;
        if (type == MsgDelete.GetId()) PG::KillTask(self);
        return 0;
    }
};

class LurkerTest : public MonsterTest {
protected:
    void TearDown() override {
        grassbug::Kind::ReleaseDoc();
        mimikku::Kind::ReleaseDoc();
        pibotto::Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    void LoadGrassBugSet() {
        WriteModel("mons/grassBug/grassBug00");
        WriteMotion("mons/grassBug/grassBug00.kgy");
        ASSERT_EQ(1, Run("@GRASSBUG DOC CREATE"));
    }
    void LoadMimikkuSet() {
        WriteModel("mons/Mimikku/mimikku000");
        WriteMotion("mons/Mimikku/mimikku000.kgy", NPC_TEST_BONES, 1.0f);
        WriteMotion("mons/Mimikku/mimikku001.kgy", NPC_TEST_BONES, 2.0f);
        ASSERT_EQ(1, Run("@MIMIKKU DOC CREATE"));
    }
    void LoadPibottoSet() {
        WriteModel("mons/Pibotto/Pibotto000");
        WriteMotion("mons/Pibotto/Pibotto000.kgy", NPC_TEST_BONES, 1.0f);
        WriteMotion("mons/Pibotto/Pibotto001.kgy", NPC_TEST_BONES, 2.0f);
        ASSERT_EQ(1, Run("@PIBOTTO DOC CREATE"));
    }
    // "@WORD VIEW name <rest>" and the new instance's record, through its kind.
    template <class Kind>
    typename Kind::Work& View(const char* word, const char* name, const std::string& rest) {
        const std::string line = std::string(word) + " VIEW " + name + " " + rest;
        EXPECT_EQ(1, Run(line)) << line;
        return Kind::WorkOf(Task(name));
    }
    grassbug::Work& PlaceBug(const char* name, const std::string& rest) {
        return View<grassbug::Kind>("@GRASSBUG", name, rest);
    }
    mimikku::Work& PlaceMimikku(const char* name, const std::string& rest) {
        return View<mimikku::Kind>("@MIMIKKU", name, rest);
    }
    pibotto::Work& PlacePibotto(const char* name, const std::string& rest) {
        return View<pibotto::Kind>("@PIBOTTO", name, rest);
    }
    // A hit of one point (a blow of category 9), or of five (a blast).
    static void Blow(SpaceEntry& sphere) { Strike(sphere, 0x200); }
    static void Blast(SpaceEntry& sphere) { Strike(sphere, 0x800, 0x200); }
};
