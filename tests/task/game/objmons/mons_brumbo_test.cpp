// Brumbo: his set under its UTF-8 names, his wandering and chasing in the plane, the three hits
// that leave him kneeling towards the hero, the hero's check that finds him but is refused, and
// message 666.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mons_fixture.h"
#include "orvcore_direction.h"
#include "platform/file.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objmons/mons_brumbo.h"
#include "task/game/objpchar/pchar_objprobe.h"
#include "task/game/stage_controller.h"

namespace {

class BrumboTest : public MonsterTest {
protected:
    void TearDown() override {
        brumbo::Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    void LoadBrumbo() {
        WriteModel("chr/Brumbo/brumbo_土下座");
        for (const char* motion : brumbo::Traits::MOTION_FILES) WriteMotion(motion);
        brumbo::Kind::LoadDoc();
    }
    brumbo::Work& Make(float x, float z) {
        const Handle h = brumbo::CreateBrumbo("B0", x, 0.0f, z, {0.0f, 0.0f, 1.0f}, "", brumbo::Kind::doc);
        return *MonsterWorkOf<brumbo::Work>(h);
    }
    // Struck by the sword at the next frame, then frames until he is up and running again.
    void HitAndWaitUntilUp(brumbo::Work& w) {
        Strike(w.cSphere, 0x200);
        Frames(1);
        ASSERT_EQ(&brumbo::HitProc, AiState(w.hAI));
        for (int n = 0; n < 120 && AiState(w.hAI) == &brumbo::HitProc; ++n) Frames(1);
    }
};

TEST_F(BrumboTest, HisSetLoadsFromItsUtf8NamesWhateverTheLetterCaseAsked) {
    LoadBrumbo();
    EXPECT_TRUE(IsModelDocLoaded(brumbo::Kind::doc));
    for (int m = 0; m < brumbo::MOTION_SLOTS; ++m) EXPECT_NE(nullptr, DocMotion(brumbo::Kind::doc.hMotion[m])) << m;
    EXPECT_EQ("chr/Brumbo/brumbo_土下座.mgy", HostPath("CHR/brumbo/BRUMBO_土下座.MGY"));
    EXPECT_EQ("chr/Brumbo/brumbo_ダウン01.kgy", HostPath("chr/BRUMBO/Brumbo_ダウン01.KGY"));
    brumbo::Kind::ReleaseDoc();
    EXPECT_FALSE(IsModelDocLoaded(brumbo::Kind::doc));
    for (int m = 0; m < brumbo::MOTION_SLOTS; ++m) EXPECT_TRUE(brumbo::Kind::doc.hMotion[m].IsNull());
}

// No command of the running game takes "@BRUMBO"; his own object does, when asked directly.
TEST_F(BrumboTest, NoServiceOffersHisCommandSoOnlyCreateBrumboMakesHim) {
    LoadBrumbo();
    ScriptContext context;
    std::strcpy(context.head, "@BRUMBO");
    EXPECT_EQ(nullptr, FindMonsterCommand(context));
    EXPECT_EQ(brumbo::CommandObject(), brumbo::CommandObject()->IsMatch(context));
    {
        ReportCapture reports;
        EXPECT_EQ(0, Run("@BRUMBO VIEW B1 10 0 12"));
    }
    EXPECT_TRUE(Task("B1").IsNull());
    const brumbo::Work& w = Make(10.0f, 12.0f);
    EXPECT_EQ(7, w.cSphere.nCategory);
    EXPECT_EQ(3, w.nHitPoints);
    EXPECT_EQ(GetGameRun().gameTextures[4], w.pSprite->rec.textureSlot);
    EXPECT_EQ(&brumbo::WanderProc, AiState(w.hAI));
}

TEST_F(BrumboTest, HeWandersThirtyFramesThenRunsAtTheHeroInTheGroundPlane) {
    LoadBrumbo();
    FakeHero hero({13.0f, 4.0f, 16.0f});
    brumbo::Work& w = Make(10.0f, 12.0f);
    Frames(1);
    // The first wander steps 0.08 a frame like every later one (the creator's direction does not
    // replace the step the wandering chose).
    const Vector3 start = w.vPos;
    EXPECT_NEAR(0.08f, std::hypot(w.vStep.x, w.vStep.z), 1e-5f);
    Frames(29);
    EXPECT_EQ(&brumbo::WanderProc, AiState(w.hAI));
    EXPECT_NEAR(start.x + 29 * w.vStep.x, w.vPos.x, 1e-3f);
    Frames(1);
    ASSERT_EQ(&brumbo::ChaseProc, AiState(w.hAI));
    const Vector3 before = w.vPos;
    Frames(1);
    const Vector3 d = Normalized(hero.position - before);
    EXPECT_NEAR(before.x + 0.15f * d.x, w.vPos.x, 1e-4f);
    EXPECT_NEAR(before.z + 0.15f * d.z, w.vPos.z, 1e-4f);
    EXPECT_EQ(0.0f, w.vPos.y) << "he never leaves his height";
    // Turned by the ground direction, of unit length though the hero stands higher.
    EXPECT_NEAR(YawOfDirection(Normalize2D({d.x, d.z})), w.fYaw, 1e-4f);
    EXPECT_EQ(w.vPos.x, w.cSphere.sphere.x);
}

// The step 0.5 high from x 20 in his way: chasing stops at it (wandering again), and wandering he
// turns there instead of climbing.
TEST_F(BrumboTest, RisingGroundEndsTheChaseAndTurnsTheWandering) {
    LoadBrumbo();
    FakeHero hero({25.0f, 0.5f, 20.0f});
    brumbo::Work& w = Make(19.3f, 20.0f);
    PG::ChangeTaskProcess(w.hAI, &brumbo::ChaseProc);
    int frames = 0;
    while (AiState(w.hAI) == &brumbo::ChaseProc && frames < 20) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(&brumbo::WanderProc, AiState(w.hAI));
    EXPECT_LT(w.vPos.x, kStepX0);
    for (int n = 0; n < 29; ++n) {
        Frames(1);
        EXPECT_LT(w.vPos.x, kStepX0) << n;
        EXPECT_EQ(0.0f, w.vPos.y);
    }
}

// In process with the real hero: three hits (each sound 45 and one point, none taken while he is
// down) leave him kneeling in the people's category, turned to the hero wherever the hero goes;
// the hero's check finds him ahead, but facing each other the examination is refused: no label.
TEST_F(BrumboTest, HitThreeTimesHeKneelsFacingTheHeroWhoseCheckFindsHimButRunsNoLabel) {
    LoadBrumbo();
    PlaceStanding(10.0f, 12.0f);
    brumbo::Work& w = Make(10.0f, 15.0f);
    PlayedSounds sounds;
    HitAndWaitUntilUp(w);
    EXPECT_EQ(2, w.nHitPoints);
    EXPECT_EQ(&brumbo::ChaseProc, AiState(w.hAI));
    // Down: a blow meanwhile costs nothing.
    Strike(w.cSphere, 0x200);
    Frames(1);
    ASSERT_EQ(&brumbo::HitProc, AiState(w.hAI));
    Strike(w.cSphere, 0x800, 0x200);
    Frames(1);
    EXPECT_EQ(1, w.nHitPoints);
    for (int n = 0; n < 120 && AiState(w.hAI) == &brumbo::HitProc; ++n) Frames(1);
    HitAndWaitUntilUp(w);
    EXPECT_EQ(0, w.nHitPoints);
    EXPECT_EQ(&brumbo::KneelProc, AiState(w.hAI));
    EXPECT_EQ(3, sounds.Count(45));
    EXPECT_EQ(1, w.cSphere.nCategory);
    // Before the hero, face to face.
    w.vPos = {10.0f, 0.0f, 12.5f};
    Frames(2);
    const auto yawToHero = [&] {
        const Vector3 d = Normalized(Work().vPos - w.vPos);
        return YawOfDirection({d.x, d.z});
    };
    EXPECT_NEAR(yawToHero(), w.fYaw, 1e-4f);
    EXPECT_EQ(&w.cSphere, FindExaminable(GetGameRun(), Work().vPos, Work().vDir));
    const Handle h = w.entry.data;
    EXPECT_EQ(0, MsgCanExamine.Send(h, &Work().vDir, Handle()));
    const Vector3 behind{0.0f, 0.0f, -1.0f};
    EXPECT_EQ(1, MsgCanExamine.Send(h, &behind, Handle())) << "only his facing refuses";
    std::vector<std::string> labels;
    SetStageLabelTrace([](const char* label, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(label); },
                       &labels);
    Hold({CTLID_B});
    Frames(1);
    Hold({CTLID_B}, false);
    Frames(2);
    SetStageLabelTrace(nullptr, nullptr);
    EXPECT_TRUE(labels.empty());
    EXPECT_NE(&DescTalk, Row());
    EXPECT_EQ(0u, GetGameRun().lflg);
    // He turns with the hero.
    Work().vPos = {12.0f, 0.0f, 12.5f};
    Frames(2);
    EXPECT_NEAR(yawToHero(), w.fYaw, 1e-4f);
    EXPECT_GT(w.vStep.x, 0.9f) << "turned east, to the hero";
    EXPECT_EQ(&brumbo::KneelProc, AiState(w.hAI));
}

// 666 sets him wandering (back in category 7); with no points left the next hit kneels him again.
TEST_F(BrumboTest, Message666SetsHimWanderingAndTheNextHitKneelsHimAgain) {
    LoadBrumbo();
    FakeHero hero({10.0f, 0.0f, 20.0f});
    brumbo::Work& w = Make(10.0f, 12.0f);
    w.nHitPoints = 1;
    Strike(w.cSphere, 0x200);
    Frames(2);
    ASSERT_EQ(&brumbo::KneelProc, AiState(w.hAI));
    EXPECT_EQ(0, PG::SendTaskMessage(w.entry.data, brumbo::WANDER_MESSAGE, 0, Handle()));
    EXPECT_EQ(&brumbo::WanderProc, AiState(w.hAI));
    EXPECT_EQ(7, w.cSphere.nCategory);
    Frames(3);
    Strike(w.cSphere, 0x200);
    Frames(2);
    EXPECT_EQ(&brumbo::KneelProc, AiState(w.hAI));
    EXPECT_EQ(-1, w.nHitPoints);
    ReportCapture reports;
    EXPECT_EQ(-1, PG::SendTaskMessage(w.entry.data, 9999, 0, Handle()));
    EXPECT_TRUE(reports.Has("!\"Invalid State\""));
}

}  // namespace
