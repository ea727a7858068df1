// The player service and "@PCHR": the hero placed, refused and released, his files loaded for the
// run, and the master task's answers.
#include "task/game/task_pchar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "objpchar/pchar_fixture.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objpchar/pchar_task.h"
#include "task/gamedata_record.h"

namespace {

class PchrCommandTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{}.Floor(0, 0, 5, 5, 0.5f));
    }
};

TEST_F(PchrCommandTest, BeforeTheFirstSceneTheMapIsNotKnown) {
    // A second run: its first frame has reset the pools and runs "*start" before any scene change.
    EndRun();
    StartRun();
    ASSERT_EQ(nullptr, s_pGameRun);
    ReportCapture reports;
    EXPECT_EQ(0, Place("10 0 10 0"));
    EXPECT_TRUE(reports.Has("@PCHR ITEM: the map is not known yet (no stage or scene change has run)"));
    EXPECT_FALSE(IsPlayerAlive());
    Frames(1);  // the scene change: now he can be placed
    EXPECT_EQ(1, Place("10 0 10 0"));
}

TEST_F(PchrCommandTest, ASecondHeroIsRefusedWhileTheFirstLives) {
    ASSERT_EQ(1, Place("10 0 10 0"));
    PlayerWork* first = s_pPlayerWork;
    const Handle state = s_cStateSystem.GetProcessTask();
    {
        ReportCapture reports;
        EXPECT_EQ(0, Place("20 0 20 0"));
        EXPECT_TRUE(reports.Has("@PCHR ITEM: a hero is already placed on this map"));
    }
    EXPECT_EQ(first, s_pPlayerWork);
    EXPECT_EQ(state, s_cStateSystem.GetProcessTask());
    EXPECT_EQ(10.0f, Position().x);
    // A scene change discards the map's objects without a word, the walk-in's lock with them; the
    // next scene places him anew.
    ASSERT_NE(0, GetGameRun().IsPlayStateLocked());
    GetGameRun().stage.RequestScene("*again", "", 0);
    Frames(1);
    EXPECT_FALSE(IsPlayerAlive());
    EXPECT_EQ(nullptr, s_pPlayerWork);
    EXPECT_EQ(0, GetGameRun().IsPlayStateLocked());
    EXPECT_EQ(1, Place("20 0 20 0"));
    EXPECT_EQ(20.0f, Position().x);
}

TEST_F(PchrCommandTest, WrongOperandsAreSyntaxErrorsAndRotateNeedsAHero) {
    EXPECT_EQ(0, Run("@PCHR ITEM HERO 1 0 1 0"));
    EXPECT_EQ(0, Run("@PCHR PLACE PCHR 1 0 1 0"));
    EXPECT_THROW(Run("@PCHR ROTATE 1.5"), StopError);
    ASSERT_EQ(1, Place("10 0 10 0"));
    EXPECT_EQ(1, Run("@PCHR ROTATE 1.5"));
    EXPECT_FLOAT_EQ(1.5f, Work().fYaw);
    EXPECT_NEAR(std::sin(1.5f), Work().vDir.x, 1e-6f);
}

TEST_F(PchrCommandTest, TheHeroIsBuiltOnTheMap) {
    ASSERT_EQ(1, Place("1 5 2 0.5 BIT(1)"));
    PlayerWork& work = Work();
    EXPECT_EQ(0.5f, work.vPos.y);
    EXPECT_EQ(0.5f, work.fYaw);
    EXPECT_EQ(0, work.cEntry.nCategory);
    EXPECT_EQ(GetGameRun().GetSpaceSystem().GetRoot(), work.cEntry.pSpace);
    EXPECT_EQ(0.1f, work.cEntry.sphere.radius);
    EXPECT_EQ(work.hTask, Hero());
    EXPECT_EQ(work.hState, s_cStateSystem.GetProcessTask());
    SpellField* field = FindSpellField(GetGameRun().spells, PLAYER_SPELL_FIELD_NAME);
    EXPECT_EQ(work.hTask, field->GetTaskHandle());
    ASSERT_NE(nullptr, s_cDebugText.pText);
    Frames(1);
    EXPECT_STREQ(L"(1.00,0.50,2.00):Root", s_cDebugText.szText);
    // Spell 200 hides the debug texts.
    int hidden = 0;
    CastSpell(GetGameRun().spells, nullptr, 200, reinterpret_cast<Param>(&hidden), Handle());
    EXPECT_NE(0u, s_cDebugText.pText->rec.attribute & ATR_HIDE);
}

TEST_F(PchrCommandTest, TheMasterTaskAnswers) {
    ASSERT_EQ(1, Place("10 0 10 0"));
    const Handle hero = Hero();
    EXPECT_EQ(1, MsgIsName.Send(hero, "PCHR", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hero, "PCHX", Handle()));
    struct Case {
        std::uint8_t mask;
        int code;
        float value;
    } values[] = {{OUTFIT_EQUIP_NONE, 666, 0.8f}, {2, 666, 1.7f}, {3, 666, 1.0f}, {2, 1, 0.0f}, {OUTFIT_EQUIP_NONE, 665, 0.0f}};
    for (const Case& c : values) {
        Data().status.mask.equip = c.mask;
        EXPECT_EQ(c.value, MsgGetValue.Send(hero, c.code, Handle())) << int(c.mask) << " " << c.code;
    }
    MsgSetYaw.Send(hero, 3.14159265f, Handle());
    EXPECT_NEAR(-1.0f, MsgGetDirection.Send(hero, Handle())->z, 1e-6f);
    // Numeric message 777: the colour override and the camera's directions answer 1; the three
    // character options it binds to him (silhouette, planar shadow, blob shadow) answer 0.
    const Param replies777[] = {1, 1, 1, 0, 0, 0};
    for (int value = 0; value < 6; ++value)
        EXPECT_EQ(replies777[value], PG::SendTaskMessage(hero, 777, value, Handle())) << "777 with " << value;
    PG::SendTaskMessage(hero, 777, 1, Handle());
    EXPECT_EQ(1, Work().bColorOverride);
    // A heart with life at its maximum still sounds; the game data keeps the clamp.
    Data().status.life = Data().status.lifeMax;
    MsgPickUp.Send(hero, PICKUP_HEART, Handle());
    EXPECT_EQ(Data().status.lifeMax, Data().status.life);
    Data().status.gold = 3;
    MsgPickUp.Send(hero, PICKUP_GOLD, Handle());
    EXPECT_EQ(4, Data().status.gold);
    CameraWorkRequest* request = MsgGetCameraRequest.Send(hero, Handle());
    ASSERT_EQ(&GetPlayerCameraRequest(), request);
    EXPECT_TRUE(request->ground.attributes.Test(FIELDATR_FLOOR) == Work().cGround.attributes.Test(FIELDATR_FLOOR));
}

TEST_F(PchrCommandTest, DeletingTheHeroFreesHimAndHisField) {
    ASSERT_EQ(1, Place("10 0 10 0"));
    const Handle hero = Hero();
    const Handle state = s_cStateSystem.GetProcessTask();
    MsgDelete.Send(hero, Handle());
    EXPECT_FALSE(IsPlayerAlive());
    EXPECT_FALSE(PG::EnableTaskHandle(state));
    EXPECT_EQ(nullptr, s_pPlayerWork);
    EXPECT_TRUE(gServiceP0.FindSubTask(PLAYER_TASK_NAME, false).IsNull());
    EXPECT_THROW(FindSpellField(GetGameRun().spells, PLAYER_SPELL_FIELD_NAME), StopError);
    Frames(2);
    EXPECT_EQ(1, Place("20 0 20 0"));
}

TEST_F(PchrCommandTest, TheHerosFilesAreAskedForInTheirOrder) {
    EndRun();
    testing::internal::CaptureStderr();
    StartRun();  // none of them is in the test's folder: each is named as it is asked for
    const std::string printed = testing::internal::GetCapturedStderr();
    std::vector<std::string> order = {"wait.mgy", "wait.bgy", "wait.tgy", "wait.matgy", "wait.avbgy"};
    for (int n = 0; n < PLAYER_MOTION_NUM; ++n)
        if (n != MOTION_BIGDAMAGE) order.push_back(std::string(kPlayerMotionNames[n]) + ".kgy");
    order.push_back("bigDamage.kgy");
    std::size_t at = 0;
    for (const std::string& file : order) {
        const std::size_t found = printed.find("chr/Tobrin/Tobrin_" + file, at);
        ASSERT_NE(std::string::npos, found) << file;
        at = found;
    }
    EXPECT_FALSE(s_cPlayerResources.hMesh.IsNull());
    EndRun();
    EXPECT_TRUE(s_cPlayerResources.hMesh.IsNull());
}

}  // namespace
