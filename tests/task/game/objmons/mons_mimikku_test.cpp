// Mimikku: the "VIEW" yaw without the half turn, the sleep that only a contact ends, the chase,
// the bite window, the contact that holds a flash, and the spinning death.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "mons_lurker_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "task/game/task_fielditem.h"

namespace {

using MimikkuTest = LurkerTest;
using namespace mimikku;

TEST_F(MimikkuTest, ViewTakesAYawAndASpaceAndPlacesTheModelWithoutTheHalfTurn) {
    LoadMimikkuSet();
    // The sector line makes the space "Box" that the second case names as its fifth operand.
    ASSERT_EQ(1, Run("@GAME SECTOR 0 -5 0 50 5 50 Box"));
    struct Case {
        const char* rest;
        float yaw;
        const char* space;
    } cases[] = {{"10 0 12 0", 0.0f, "Root"},
                 {"10 0 12 1.5708 Box", 1.5708f, "Box"},
                 {"10 0 12 -3", -3.0f, "Root"}};
    for (const Case& c : cases) {
        mimikku::Work& w = PlaceMimikku("MK", c.rest);
        const auto& m = w.pSprite->rec.world.matrix.m;
        EXPECT_NEAR(std::cos(c.yaw), m[0][0], 1e-4f) << c.rest;  // a half turn would negate it
        EXPECT_NEAR(std::sin(c.yaw), w.vDir.x, 1e-5f) << c.rest;
        EXPECT_NEAR(std::cos(c.yaw), w.vDir.z, 1e-5f) << c.rest;
        EXPECT_EQ(GetGameRun().GetSpaceSystem().FindSpace(c.space), w.cSphere.pSpace) << c.rest;
        EXPECT_EQ(15, w.nHitPoints);
        // A new Mimikku starts asleep with 15 points, the count the blasts in the death test wear
        // down.
        EXPECT_EQ(&SleepProc, AiState(w.hAI));
        DeleteGameObject(w.entry);
    }
}

TEST_F(MimikkuTest, ASleepingMimikkuStaysInItsDisguiseUntilAContact) {
    LoadMimikkuSet();
    FlaggedHero hero({10.0f, 0.0f, 14.0f});
    mimikku::Work& w = PlaceMimikku("MK", "10 0 12 0");
    // The hero's angle goes up by 0.05 per frame, about 1.6 turns at radius 2 over 200 frames,
    // with no hero contact latched. Being near or in view alone must not wake it.
    for (int i = 0; i < 200; ++i) {  // the hero walks round it without touching it
        const float a = static_cast<float>(i) * 0.05f;
        hero.position = {10.0f + 2.0f * std::sin(a), 0.0f, 12.0f + 2.0f * std::cos(a)};
        FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN);
    }
    EXPECT_EQ(&SleepProc, AiState(w.hAI));
    // The phase stays 0 and z stays 12: asleep, it neither animates nor moves.
    EXPECT_EQ(0.0f, w.fPhase);
    EXPECT_FLOAT_EQ(12.0f, w.vPos.z);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);

    struct Case {
        std::uint32_t categories, attributes;
        int hitPoints;
    } cases[] = {{MONS_HIT_HERO, 0, 15}, {0x200, 0, 14}, {0x800, 0x200, 10}};  // the hero, a shot from afar, a blast
    for (const Case& c : cases) {
        mimikku::Work& v = PlaceMimikku("MV", "20 0 12 0");
        Strike(v.cSphere, c.categories, c.attributes);
        Frames(1);
        EXPECT_EQ(&ChaseProc, AiState(v.hAI)) << std::hex << c.categories;
        EXPECT_EQ(c.hitPoints, v.nHitPoints);
        DeleteGameObject(v.entry);
    }
}

TEST_F(MimikkuTest, ItGlidesAtPoint06InThreeDimensionsAndTurnsAtRisingGround) {
    LoadMimikkuSet();
    FlaggedHero hero({10.0f, 3.0f, 16.0f});
    mimikku::Work& w = PlaceMimikku("MK", "10 0 12 0");
    PG::ChangeTaskProcess(w.hAI, &ChaseProc);
    FramesLatched(w.cSphere, 10, 0);
    // The hero is 3 up and 4 ahead, so the step direction is (0, 0.6, 0.8). Ten frames at 0.06
    // give z 12.48 and y 0.36; y is not pulled back to the ground.
    const Vector3 d = Normalized(Vector3{0.0f, 3.0f, 4.0f});
    EXPECT_NEAR(12.0f + 10 * 0.06f * d.z, w.vPos.z, 1e-4f);
    EXPECT_NEAR(10 * 0.06f * d.y, w.vPos.y, 1e-4f) << "not set onto the ground";
    EXPECT_EQ(w.vPos.z, w.cSphere.sphere.z);

    hero.position = {30.0f, 0.0f, 20.0f};
    mimikku::Work& v = PlaceMimikku("MV", "19.97 0 20 0");  // the step 0.5 high begins at x 20
    PG::ChangeTaskProcess(v.hAI, &ChaseProc);
    // In its one frame it does not step onto the rise. It stays at 19.97 and turns to face -x.
    FramesLatched(v.cSphere, 1, 0);
    EXPECT_FLOAT_EQ(19.97f, v.vPos.x);
    EXPECT_FLOAT_EQ(-1.0f, v.vDir.x);
}

// A bite lasts 20 frames; its sphere hurts from the 10th frame (the phase past 0.5) on.
TEST_F(MimikkuTest, ABiteHurtsFromItsTenthFrameToItsTwentieth) {
    LoadMimikkuSet();
    FlaggedHero hero({10.0f, 0.0f, 30.0f});
    mimikku::Work& w = PlaceMimikku("MK", "10 0 12 0");
    // The first contact wakes it into the chase. A second contact while chasing starts the bite.
    FramesLatched(w.cSphere, 1, 0, MONS_HIT_HERO);
    ASSERT_EQ(&ChaseProc, AiState(w.hAI));
    FramesLatched(w.cSphere, 1, 0, MONS_HIT_HERO);
    ASSERT_EQ(&BiteProc, AiState(w.hAI));
    std::vector<int> hurting;
    int frame = 0;
    while (AiState(w.hAI) == &BiteProc && frame < 40) {
        FramesLatched(w.cSphere, 1, 0);
        ++frame;
        // Frames are numbered from 1 after the bite begins. The list records those whose sphere
        // carries the bite attribute.
        if ((w.cSphere.dwAttribute & ATTR_BITES) != 0) hurting.push_back(frame);
    }
    EXPECT_EQ(20, frame);
    // Frames 10 to 19 hurt, ten frames; on frame 20 the bite ends, back to the chase, with the
    // attribute cleared.
    ASSERT_EQ(10u, hurting.size());
    EXPECT_EQ(10, hurting.front());
    EXPECT_EQ(19, hurting.back());
    EXPECT_EQ(&ChaseProc, AiState(w.hAI));
    EXPECT_EQ(0u, w.cSphere.dwAttribute & ATTR_BITES) << "leaving the bite";
}

TEST_F(MimikkuTest, AContactDuringABiteHoldsTheFlashAndWithoutItTheFlashEndsInSixteenFrames) {
    LoadMimikkuSet();
    FlaggedHero hero({10.0f, 0.0f, 12.6f});
    // The hero stands 0.6 away; only the latched contact category differs between the two runs.
    for (const bool contact : {true, false}) {
        mimikku::Work& w = PlaceMimikku("MK", "10 0 12 0");
        PG::ChangeTaskProcess(w.hAI, &BiteProc);
        Blow(w.cSphere);
        Frames(1);
        ASSERT_EQ(&Kind::FlashProc, AiState(w.hFlash));
        int frames = 0;
        while (AiState(w.hFlash) == &Kind::FlashProc && frames < 100) {
            // With the contact latched, the flash keeps going until the loop's 100-frame cap.
            FramesLatched(w.cSphere, 1, 0, contact ? MONS_HIT_HERO : 0);
            ++frames;
        }
        if (contact)
            EXPECT_EQ(100, frames) << "the shared counter held at 0";
        else
            EXPECT_LE(frames, 16);
        DeleteGameObject(w.entry);
    }
}

TEST_F(MimikkuTest, FifteenPointsDieSpinning44FramesHalfAUnitUpThenDustAndThreeGold) {
    LoadMimikkuSet();
    mimikku::Work& w = PlaceMimikku("MK", "10 0 12 0");
    const Handle h = Task("MK");
    PlayedSounds sounds;
    // Blasts of 5 until it dies (a chasing Mimikku meets the first contact by biting); the flash of
    // the earlier ones still runs as it dies, and must not hurry the spin.
    for (int i = 0; i < 10 && AiState(w.hAI) != &DeathProc; ++i) {
        Blast(w.cSphere);
        Frames(1);
    }
    ASSERT_EQ(&DeathProc, AiState(w.hAI));
    EXPECT_EQ(0, w.nHitPoints);
    EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
    // Sound 24 plays once as it dies. Sound 27 waits for the end of the spin.
    EXPECT_EQ(1, sounds.Count(24));
    for (int frame = 1; frame <= 44; ++frame) {
        Frames(1);
        ASSERT_TRUE(PG::EnableTaskHandle(h)) << frame;
        // The model's height in its world matrix stays 0.5 for each of the 44 spin frames.
        EXPECT_NEAR(0.5f, w.pSprite->rec.world.matrix.m[3][1], 1e-5f);
    }
    EXPECT_EQ(0, sounds.Count(27));
    // On frame 45 the task is gone, sound 27 has played, and three gold items are bouncing.
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(1, sounds.Count(27));
    EXPECT_EQ(3, CountProcess(&FieldItemGoldBounceProc));
}

TEST_F(MimikkuTest, MessagesTheTableDoesNotListAreInvalidAndNotForwarded) {
    LoadMimikkuSet();
    mimikku::Work& w = PlaceMimikku("MK", "10 0 12 0");
    const Handle h = Task("MK");
    EXPECT_EQ(&w.vPos, MsgGetPosition.Send(h, Handle()));
    ReportCapture reports;
    // A message the table does not list gets -1 and an "Invalid State" report, while the position
    // message is still answered.
    EXPECT_EQ(-1, MsgGetFlags.Send(h, Handle()));
    EXPECT_TRUE(reports.Has("!\"Invalid State\""));
}

}  // namespace
