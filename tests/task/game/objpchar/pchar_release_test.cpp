// The hero deleted in the middle of what he does, with the sample world's model and his sword and
// shield: the state he is in is left first, while his model and his equipment are still there
// (its leave step ends a swing, lowers the shield, lets go of the camera), and only then are the
// view and the equipment freed. Run under the sanitizers too.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "liftable_standin.h"
#include "pchar_fixture.h"
#include "support/generated_world.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_fight.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_equipitem.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/task.h"

namespace {

// A task's process replaced by a spy that records each message (with what it found of the hero
// when the message came) and hands it on to the process it replaced.
struct Spy {
    struct Seen {
        Param type;
        Param param;
        bool viewThere;   // the hero's model sprite and mesh copy
        bool swordThere;  // the sword's and the shield's tasks
        bool shieldThere;
    };
    TaskProc real = nullptr;
    std::vector<Seen> seen;

    void Install(Handle h, TaskProc proc) {
        real = RESTCB::GetTask(h)->process;
        RESTCB::GetTask(h)->process = proc;
    }
    Param Pass(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        const PlayerWork* work = s_pPlayerWork;
        const bool view = work != nullptr && work->pSpr != nullptr && !work->hMesh.IsNull();
        const bool sword = work != nullptr && !work->hSword.IsNull() && PG::EnableTaskHandle(work->hSword);
        const bool shield = work != nullptr && !work->hShield.IsNull() && PG::EnableTaskHandle(work->hShield);
        seen.push_back({message.GetType(), message.GetParam1(), view, sword, shield});
        return real(self);
    }
    // The first message of the type, null when none came.
    const Seen* First(Param type) const {
        for (const Seen& s : seen)
            if (s.type == type) return &s;
        return nullptr;
    }
    // The index of the first message of the type (and, when given, the first parameter), -1 when
    // none came.
    int IndexOf(Param type, const Param* param = nullptr) const {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i].type == type && (param == nullptr || seen[i].param == *param)) return static_cast<int>(i);
        return -1;
    }
};

Spy s_state, s_sword, s_shield;
Param StateSpy(Handle self) { return s_state.Pass(self); }
Param SwordSpy(Handle self) { return s_sword.Pass(self); }
Param ShieldSpy(Handle self) { return s_shield.Pass(self); }

class ReleaseTest : public GeneratedWorldTest<PlayerTest> {
protected:
    void SetUp() override {
        GeneratedWorldTest<PlayerTest>::SetUp();
        if (HasFatalFailure()) return;
        CopyWorldFolder("chr", folder.path());
        StartOn(TestGround{});
        GetGameRun().SetWaterLevel(-5);
        Data().status.sword.equip = 0;
        Data().status.shield.equip = 0;
    }
    void TearDown() override {
        Hold({CTLID_A, CTLID_B, CTLID_RS, CTLID_RS2}, false);
        object.Vanish();
        EquipReadyTimers::Clear();
        PlayerTest::TearDown();
    }
    void Press(int id) {
        Hold({id});
        Frames(1);
        Hold({id}, false);
    }
    // A light liftable just ahead of the standing hero, run pressed: he lifts it and carries it.
    void Carry() {
        object.messages.clear();
        object.position = {40, 0, 40.35f};
        object.hTask = PG::CreateTask(&Liftable::Proc, 14, &object);
        object.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 2, object.hTask, 40, 0, 40.35f, 0.2f);
        Press(CTLID_B);
        for (int n = 0; n < 40 && Row() != &DescCarry; ++n) Frames(1);
    }

    Liftable object;
};

TEST_F(ReleaseTest, TheStateIsLeftWhileTheViewAndTheEquipmentAreStillThere) {
    const struct {
        const char* what;
        std::function<void()> reach;
        const StateDesc* row;
    } cases[] = {
        {"carrying", [this] { Carry(); }, &DescCarry},
        {"sword swung", [this] { Press(CTLID_A); }, &DescAttack},
        {"shield raised",
         [this] {
             Hold({CTLID_RS2});
             Frames(3);
         },
         &DescDefend},
        {"first-person",
         [this] {
             ASSERT_EQ(1, Run("@CAMERA ITEM CAMERA PCHR"));  // the look is the camera's
             Frames(2);
             Press(CTLID_RS);
         },
         &DescLook},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceStanding(40, 40);
        if (HasFatalFailure()) return;
        c.reach();
        ASSERT_EQ(c.row, Row());
        const PlayerWork& work = Work();
        ASSERT_FALSE(work.hSword.IsNull());
        ASSERT_FALSE(work.hShield.IsNull());
        s_state = {};
        s_sword = {};
        s_shield = {};
        s_state.Install(s_cStateSystem.GetProcessTask(), &StateSpy);
        s_sword.Install(work.hSword, &SwordSpy);
        s_shield.Install(work.hShield, &ShieldSpy);

        MsgDelete.Send(Hero(), Handle());
        EXPECT_EQ(nullptr, s_pPlayerWork);
        const Spy::Seen* leave = s_state.First(TASKMSG_DESTROY);
        ASSERT_NE(nullptr, leave) << "the state was left";
        EXPECT_TRUE(leave->viewThere) << "the model is freed only after the leave step";
        EXPECT_TRUE(leave->swordThere);
        EXPECT_TRUE(leave->shieldThere);
        // The leave step's word reaches the piece before the piece is deleted.
        const int swordDeleted = s_sword.IndexOf(MsgDelete.GetId());
        const int shieldDeleted = s_shield.IndexOf(MsgDelete.GetId());
        EXPECT_GE(swordDeleted, 0) << "the sword goes with him";
        EXPECT_GE(shieldDeleted, 0) << "the shield goes with him";
        if (c.row == &DescAttack) {
            const int ended = s_sword.IndexOf(MsgSwingEnd.GetId());
            EXPECT_GE(ended, 0) << "the swing is ended";
            EXPECT_LT(ended, swordDeleted);
        }
        if (c.row == &DescDefend) {
            const Param idle = SHIELD_IDLE;
            const int lowered = s_shield.IndexOf(TASKMSG_NUMBER, &idle);
            EXPECT_GE(lowered, 0) << "the shield is lowered";
            EXPECT_LT(lowered, shieldDeleted);
        }
        Hold({CTLID_A, CTLID_B, CTLID_RS, CTLID_RS2}, false);
        // A camera would go on asking for the hero it followed: it goes with him.
        const Handle hCamera = gServiceP0.FindSubTask("CAMERA", false);
        if (!hCamera.IsNull()) MsgDelete.Send(hCamera, Handle());
        Frames(2);
        object.Vanish();
    }
}

}  // namespace
