// Drago on flat ground with a stand-in hero: only the third sword's attribute hurts it, every
// other blow clangs; the fire state's stream of shots and its end; the charge and the three
// stamps; the chase; the wander while the hero is see-through; the knock-down and the death.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mons_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "system/resource/model_slots.h"
#include "task/game/objmons/mons_drago.h"
#include "task/game/task_mt.h"

namespace {

using namespace drago;

// With all three sphere bits set it fires, stamps after a charge and is drawn. kFar alone is
// outside the 4.0 and the 7.0 spheres.
constexpr std::uint32_t kNear = MONS_ATTR_NEAR_VIEW | MONS_ATTR_DRAWN | ATTR_FAR_VIEW;  // all three camera spheres
constexpr std::uint32_t kFar = ATTR_FAR_VIEW;
// A block a unit high east of the place (a rise Drago cannot walk onto).
constexpr float kBlockX0 = 36.0f, kBlockX1 = 38.0f;

class DragoTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        WriteMesh("common/object.mgy", 28);  // the debris of the stamps' rings
        ASSERT_EQ(1, LoadMeshFileSlot(11, "common/object.mgy"));
    }
    // Adds the block from kBlockX0 to kBlockX1, one unit high, to the base ground, so that charges
    // towards the east can meet it.
    TestGround Ground() const override {
        TestGround ground = MonsterTest::Ground();
        ground.Floor(kBlockX0, 0.0f, kBlockX1, 40.0f, 1.0f);
        return ground;
    }
    void TearDown() override {
        Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    drago::Work& PlaceDrago(float x = 30.0f, float z = 20.0f) {
        WriteModel("mons/Drago/Drago00");
        WriteMotion("mons/Drago/Drago00.kgy");
        // The two extra motions are written with their own last argument, unlike Drago00.
        WriteMotion("mons/Drago/Drago01.kgy", NPC_TEST_BONES, 2.0f);
        WriteMotion("mons/Drago/Drago02.kgy", NPC_TEST_BONES, 3.0f);
        EXPECT_EQ(1, Run("@DRAGO DOC CREATE"));
        EXPECT_EQ(1, Run("@DRAGO VIEW D0 " + std::to_string(x) + " 0 " + std::to_string(z)));
        hMain = Task("D0");
        return W();
    }
    drago::Work& W() const { return *MonsterWorkOf<drago::Work>(hMain); }
    TaskProc State() const { return AiState(W().hAI); }
    void Enter(TaskProc state) { PG::ChangeTaskProcess(W().hAI, state); }
    // One frame with the latches: the camera spheres as given, the categories on and new.
    void Frame(std::uint32_t attributes, std::uint32_t categories = MONS_HIT_VIEW, std::uint32_t fresh = 0) {
        Latch(W().cSphere, attributes, categories, fresh);
        Frames(1);
    }
    // A shot is counted both while it launches and while it flies, so the count does not drop when
    // a shot moves from one stage to the next.
    static int Shots() { return CountProcess(&MtShotLaunchA) + CountProcess(&MtShotFlyA); }

    Handle hMain;
    PlayedSounds sounds;
};

TEST_F(DragoTest, ItIsMadeFiringWithEightHitPointsAndTheHeroAlreadyKnown) {
    FakeHero hero({30.0f, 0.0f, 25.0f});
    drago::Work& w = PlaceDrago();
    EXPECT_EQ(7, w.cSphere.nCategory);
    EXPECT_EQ(1.0f, w.cSphere.sphere.radius);
    EXPECT_EQ(8, w.nHitPoints);
    EXPECT_EQ(&FireProc, State());
    // hPlayer is found at creation, so the first fire frames already have a target.
    EXPECT_EQ(hero.hTask, w.hPlayer) << "looked up as it was made";
    EXPECT_EQ(1, sounds.Count(23)) << "the fire's roar starts with it";
}

TEST_F(DragoTest, OnlyABlowBearingTheThirdSwordsMarkHurtsItOthersClang) {
    FakeHero hero({30.0f, 0.0f, 25.0f});
    PlaceDrago();
    struct Case {
        const char* what;
        std::uint32_t fresh, attributes;
        bool struck, clang;
    } cases[] = {
        {"the third sword's swing", 0x200, ATTR_DRAGON_BLADE, true, false},
        {"the third sword still in it", 0, ATTR_DRAGON_BLADE, true, false},
        {"the first sword", 0x200, 0, false, true},
        {"a blast", 0x800, 0x200, false, true},
        {"the flipping hero", 0x1, MONS_ATTR_FLIP, false, true},
        {"the hero walking into it", 0x1, 0, false, false},
    };
    // Every case restarts in FireProc with full HIT_POINTS, so each expectation concerns one blow
    // only.
    for (const Case& c : cases) {
        Enter(&FireProc);
        W().nHitPoints = HIT_POINTS;
        sounds.Take();
        // The dragon blade hurts even with fresh 0, when the blow is not new. Without that
        // attribute, the sword, a blast and the flip clang (sound 26), while the hero walking into
        // it makes no sound.
        Frame(kNear | c.attributes, MONS_HIT_VIEW | c.fresh, c.fresh);
        EXPECT_EQ(c.struck, State() == &KnockDownProc) << c.what;
        EXPECT_EQ(c.clang ? 1 : 0, sounds.Count(26)) << c.what;
        EXPECT_EQ(c.struck ? 7 : 8, W().nHitPoints) << c.what;
    }
}

TEST_F(DragoTest, TheThirdSwordCostsOneThreeOrFiveByTheBlowsGrade) {
    FakeHero hero({30.0f, 0.0f, 25.0f});
    PlaceDrago();
    struct Case {
        const char* what;
        std::uint32_t grade;
        int cost;
    } cases[] = {{"a plain cut", 0, 1}, {"a strong cut", 0x4, 3}, {"a blast grade", 0x200, 5}};
    for (const Case& c : cases) {
        Enter(&FireProc);
        W().nHitPoints = HIT_POINTS;
        // The grade bits travel with the dragon blade's attribute: none costs 1, 0x4 costs 3 and
        // 0x200 costs 5, each taken from 8.
        Frame(kNear | ATTR_DRAGON_BLADE | c.grade, MONS_HIT_VIEW | 0x200, 0x200);
        ASSERT_EQ(&KnockDownProc, State()) << c.what;
        EXPECT_EQ(8 - c.cost, W().nHitPoints) << c.what;
        EXPECT_EQ(1, sounds.Count(24)) << c.what;
        // A blow that is not fatal starts the flash task and plays sound 24.
        EXPECT_EQ(&Kind::FlashProc, AiState(W().hFlash)) << c.what;
        sounds.Take();
    }
}

TEST_F(DragoTest, NearTheCameraItFiresFifteenShotsInSixtyFramesThenMoves) {
    FakeHero hero({30.0f, 3.0f, 26.0f});  // level with the mouth: the shots fly on over the ground
    drago::Work& w = PlaceDrago();
    const int before = Shots();
    int frames = 0;
    // Sixty frames of fire give fifteen shots, one every four frames. The 61st frame ignores the
    // near sphere and leaves for a charge or a chase.
    while (State() == &FireProc && frames < 100) {
        Frame(kNear);
        ++frames;
    }
    EXPECT_EQ(61, frames) << "the near sphere is ignored after 60";
    EXPECT_EQ(15, Shots() - before);
    EXPECT_TRUE(State() == &ChargeProc || State() == &ChaseProc);
    EXPECT_NEAR(0.0f, w.vPos.z - 20.0f, 1e-6f) << "it turned but did not move while firing";
    // Without the camera's 4.0 sphere it leaves at once, with no shot.
    Enter(&FireProc);
    const int shots = Shots();
    // With only the far sphere set, the first frame already leaves FireProc.
    Frame(kFar);
    EXPECT_TRUE(State() == &ChargeProc || State() == &ChaseProc);
    EXPECT_EQ(shots, Shots());
}

TEST_F(DragoTest, TheShotsLeaveAUnitTowardsTheHeroFromThreeUp) {
    FakeHero hero({30.0f, 3.0f, 30.0f});
    PlaceDrago();
    // The fourth frame releases the first shot. It starts at height 3 a unit along the way from
    // (30, 20) to the hero at z 30, that is at z 21, and moves 0.2 a frame.
    for (int i = 0; i < 4; ++i) Frame(kNear);
    const MtShotWorkA* shot = EffectWorkOf<MtShotWorkA>(NewestGameObject());
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(1, shot->nVariant);
    EXPECT_NEAR(30.0f, shot->vPos.x, 1e-3f);
    EXPECT_NEAR(3.0f, shot->vPos.y, 1e-3f);
    EXPECT_NEAR(21.0f, shot->vPos.z, 1e-3f) << "a unit along the way to the hero";
    EXPECT_NEAR(0.2f, shot->vVel.z, 1e-5f);
}

TEST_F(DragoTest, AChargeRuns30StepsOfPointZeroEightThenStampsWhenNearOrFires) {
    FakeHero hero({30.0f, 0.0f, 40.0f});
    drago::Work& w = PlaceDrago();
    struct Case {
        std::uint32_t attributes;
        TaskProc then;
    } cases[] = {{kFar, &FireProc}, {kNear, &StampProc}};
    for (const Case& c : cases) {
        // Both the position and the sphere are reset, since each case must start its charge from z
        // 20.
        w.vPos = {30.0f, 0.0f, 20.0f};
        w.cSphere.SetPosition(30.0f, 0.0f, 20.0f);
        Enter(&ChargeProc);
        int frames = 0;
        while (State() == &ChargeProc && frames < 60) {
            Frame(c.attributes);
            ++frames;
        }
        // Thirty steps of 0.08 take z from 20 to 22.4. The 31st frame then picks StampProc if the
        // near sphere is set, otherwise FireProc.
        EXPECT_EQ(31, frames);
        EXPECT_NEAR(20.0f + 30 * 0.08f, w.vPos.z, 1e-3f);
        EXPECT_EQ(c.then, State());
    }
    // Into the rise a unit high east of it: turned back at once.
    hero.position = {50.0f, 0.0f, 20.0f};
    // At 0.05 before the block, one more step of 0.08 would cross kBlockX0, so it stays put and
    // turns west.
    w.vPos = {kBlockX0 - 0.05f, 0.0f, 20.0f};
    w.cSphere.SetPosition(w.vPos.x, 0.0f, 20.0f);
    Enter(&ChargeProc);
    Frame(kFar);
    EXPECT_EQ(kBlockX0 - 0.05f, w.vPos.x) << "no step onto the rise";
    EXPECT_LT(w.vDir.x, 0.0f) << "turned round";
    Frame(kFar);
    EXPECT_LT(w.vPos.x, kBlockX0 - 0.05f);
}

TEST_F(DragoTest, ThreeStampsEachWithItsRingOnlyTheFirstTwoLeaveTheHurtingSphere) {
    drago::Work& w = PlaceDrago();
    Enter(&StampProc);
    int frame = 0;
    std::vector<int> stampFrames;
    std::vector<int> categories;
    // A new sound 6 marks a stamp. On each stamp frame the category and radius are recorded;
    // between stamps the category must be back at 7.
    while (State() == &StampProc && frame < 100) {
        Frame(kNear);
        ++frame;
        if (sounds.Count(6) > static_cast<int>(stampFrames.size())) {
            stampFrames.push_back(frame);
            categories.push_back(w.cSphere.nCategory);
            if (w.cSphere.nCategory == 10) { EXPECT_EQ(2.0f, w.cSphere.sphere.radius); }
        } else if (State() == &StampProc) {
            EXPECT_EQ(7, w.cSphere.nCategory) << "frame " << frame;
        }
    }
    // Stamps fall every 14 frames. The first two turn the sphere into category 10 with radius 2.0,
    // and the third leaves it at 7.
    EXPECT_EQ((std::vector<int>{14, 28, 42}), stampFrames);
    EXPECT_EQ((std::vector<int>{10, 10, 7}), categories);
    EXPECT_EQ(&FireProc, State());
    // After the stamps it fires again, with the radius back at 1.0.
    EXPECT_EQ(1.0f, w.cSphere.sphere.radius);
}

TEST_F(DragoTest, ItChases91FramesAtPointZeroThreeThenFires) {
    FakeHero hero({30.0f, 0.0f, 40.0f});
    drago::Work& w = PlaceDrago();
    Enter(&ChaseProc);
    int frames = 0;
    while (State() == &ChaseProc && frames < 200) {
        Frame(kFar);
        ++frames;
    }
    // Ninety moves of 0.03 take z from 20 to 22.7, and the 91st frame hands over to FireProc.
    EXPECT_EQ(91, frames);
    EXPECT_NEAR(20.0f + 90 * 0.03f, w.vPos.z, 1e-3f);
    EXPECT_EQ(&FireProc, State());
}

TEST_F(DragoTest, WhileTheHeroIsSeeThroughItWandersAndReturnsToFireAfter) {
    FakeHero hero({30.0f, 0.0f, 40.0f});
    drago::Work& w = PlaceDrago();
    for (TaskProc from : {&FireProc, &ChaseProc}) {
        Enter(from);
        // HERO_SHADOW turns both fire and chase into wandering at a speed of 0.02 a frame.
        // Clearing the flag brings it back to FireProc on the next frame.
        hero.flags = HERO_SHADOW;
        Frame(kNear);
        EXPECT_EQ(&WanderProc, State());
        const Vector3 p = w.vPos;
        Frame(kNear);
        EXPECT_NEAR(0.02f, Length3(w.vPos - p), 1e-4f);
        hero.flags = 0;
        Frame(kNear);
        EXPECT_EQ(&FireProc, State()) << "the first frame after";
    }
    // A charge runs to its end.
    Enter(&ChargeProc);
    // A charge under way does not change state because of HERO_SHADOW.
    hero.flags = HERO_SHADOW;
    Frame(kFar);
    EXPECT_EQ(&ChargeProc, State());
    // The wander's model shows only in the camera's 7.0 sphere.
    Enter(&WanderProc);
    Frame(kFar);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    // MONS_ATTR_DRAWN alone is enough to clear the hide bit in the wander.
    Frame(MONS_ATTR_DRAWN);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
}

TEST_F(DragoTest, KnockedDownAliveItRisesAfter23FramesTheFatalBlowEndsInABlinkingDeath) {
    FakeHero hero({30.0f, 0.0f, 40.0f});
    drago::Work& w = PlaceDrago();
    // A plain dragon-blade cut costs one of the eight points, so it survives and gets up again.
    Frame(kNear | ATTR_DRAGON_BLADE, MONS_HIT_VIEW | 0x200, 0x200);
    ASSERT_EQ(&KnockDownProc, State());
    int frames = 0;
    while (State() == &KnockDownProc && frames < 100) {
        Frame(kNear);
        ++frames;
    }
    // It rises after 23 frames, either to fire or to stamp.
    EXPECT_EQ(23, frames) << "up once the phase passes 0.45";
    EXPECT_TRUE(State() == &FireProc || State() == &StampProc);
    // The fatal blow: the knock-down plays out to its end, then 60 frames of blinking.
    w.nHitPoints = 1;
    // The flash is set back to idle by hand, so that the check after the fatal blow can show that
    // no new flash started.
    PG::ChangeTaskProcess(w.hFlash, &Kind::FlashIdleProc);  // the first blow's flash over
    Enter(&FireProc);
    Frame(kNear | ATTR_DRAGON_BLADE, MONS_HIT_VIEW | 0x200, 0x200);
    ASSERT_EQ(&KnockDownProc, State());
    EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash)) << "no flash for the fatal blow";
    frames = 0;
    while (State() == &KnockDownProc && frames < 100) {
        Frame(kNear);
        ++frames;
    }
    // The fatal knock-down runs 51 frames before DyingProc. During the death, the hide bit flips
    // only on frames that are multiples of DEATH_BLINK.
    EXPECT_EQ(51, frames) << "the phase held at 1.0 once it passes";
    ASSERT_EQ(&DyingProc, State());
    sounds.Take();
    for (int i = 1; i < DEATH_FRAMES; ++i) {
        const std::uint32_t before = w.pSprite->rec.attribute & ATR_HIDE;
        Frame(kNear);
        const bool toggled = (w.pSprite->rec.attribute & ATR_HIDE) != before;
        EXPECT_EQ(i % DEATH_BLINK == 0, toggled) << "frame " << i;
    }
    EXPECT_TRUE(PG::EnableTaskHandle(hMain));
    // Sound 27 plays only on the death's last frame, when the task is removed.
    EXPECT_EQ(0, sounds.Count(27));
    Frame(kNear);
    EXPECT_FALSE(PG::EnableTaskHandle(hMain)) << "gone on its 60th frame";
    EXPECT_EQ(1, sounds.Count(27));
}

}  // namespace
