// Getting hurt: the hit test, the life rows of a hit, the blinking invulnerability, the damaging
// floor, the poison and its ticks, the hazards of the hurting categories, and the footsteps.
#include "task/game/objpchar/pchar_damage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hurt_fixture.h"
#include "orvcore_random.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objpchar/pchar_move.h"

namespace {

// Each case builds a fresh work and move record, so no flag carries over between rows. The poison
// tick in the frame flags hurts even while invulnerable; floor, touch and blast hits do not.
// Attribute 0 with category 4 alone and attribute 8 (poison) alone do not hurt, while categories
// 10 and 11 hurt with no attribute bit. An ignoreFloor of 1 cancels the damaging floor.
TEST(DamageTest, ForcedHitsGoFirstThenInvulnerabilityThenTheHurtingTouchesAndTheFloor) {
    struct Case {
        const char* what;
        std::uint32_t frameFlags, status, attributes, categories;
        bool floor;
        int ignoreFloor, hit;
    };
    const std::uint32_t INV = PLAYER_STATUS_INVULNERABLE;
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, false, 0, 0},
        {"a poison tick while invulnerable", 1, INV, 0, 0, false, 0, 1},
        {"a damaging floor while invulnerable", 0, INV, 0, 0, true, 0, 0},
        {"a blast while invulnerable", 0, INV, 0x200, 0x800, false, 0, 0},
        {"attribute 5", 0, 0, 0x20, 0, false, 0, 1},
        {"attribute 6", 0, 0, 0x40, 0, false, 0, 1},
        {"attribute 9", 0, 0, 0x200, 0, false, 0, 1},
        {"attribute 10", 0, 0, 0x400, 0, false, 0, 1},
        {"attribute 0 alone hurts only with its category", 0, 0, 0x1, 0x10, false, 0, 0},
        {"poison alone", 0, 0, 0x100, 0, false, 0, 0},
        {"an enemy shot", 0, 0, 0, 1u << 10, false, 0, 1},
        {"a blast", 0, 0, 0, 1u << 11, false, 0, 1},
        {"a damaging floor", 0, 0, 0, 0, true, 0, 1},
        {"a damaging floor ignored", 0, 0, 0, 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        PlayerWork work;
        MoveRecord record;
        work.nFrameFlags = c.frameFlags;
        work.nStatus = c.status;
        work.cEntry.hitAttributes.Set(c.attributes);
        work.cEntry.hitCategories.Set(c.categories);
        if (c.floor) record.cGround.attributes.Set(FIELDATR_D);
        EXPECT_EQ(c.hit, DamageTest(work, record, c.ignoreFloor)) << c.what;
    }
}

using DamageRules = HurtTest;

TEST_F(DamageRules, TheFirstMatchingAttributeRowDecidesLifeAndKnockBack) {
    struct Case {
        std::uint32_t attributes;
        int life, answer;
    };
    // Each case pairs the attribute bits with the life change and the returned answer. 0x220 costs
    // 6 where 0x20 alone costs 4, so the row for bit 9 comes before the row for bit 5. 0x1020
    // matches 0x1000 (no life, answer 2), so bit 12 outranks bit 5. No bits still costs one life.
    for (const Case c : {Case{0x220, -6, 2}, Case{0x1000, 0, 2}, Case{0x1020, 0, 2}, Case{0x20, -4, 0}, Case{0x1, -2, 2},
                         Case{0, -1, 0}}) {
        // Each case starts again from 12 lives and no invulnerability, or the previous hit's blink
        // would still be running.
        Data().status.life = 12;
        Work().nStatus = 0;
        Work().cEntry.hitAttributes.Set(c.attributes);
        EXPECT_EQ(c.answer, ApplyDamage(Work(), s_cMoveProcResult, &Data(), s_pGameDataField, GetGameRun()))
            << std::hex << c.attributes;
        EXPECT_EQ(12 + c.life, Life()) << std::hex << c.attributes;
        EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_INVULNERABLE);
        // Even the bit 12 rows, which leave life alone, play the damage sound and start the blink.
        EXPECT_EQ(1, Played(SOUND_DAMAGE));
    }
    // Clears the last case's attributes from the fixture's work.
    Work().cEntry.hitAttributes.Set(0);
}

TEST_F(DamageRules, AFixedAmountHurtsAndBlinksLikeAHit) {
    ApplyDamageAmount(Work(), s_pGameDataField, -3);
    EXPECT_EQ(9, Life());
    EXPECT_EQ(1, Played(SOUND_DAMAGE));
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_INVULNERABLE);
    // The blink set by the fixed amount has run out within 100 frames.
    Frames(100);
    EXPECT_EQ(0u, Work().nStatus & PLAYER_STATUS_INVULNERABLE);
}

TEST_F(DamageRules, ADamagingFloorCostsOneLifeEachHundredAndOneFramesWhileTheHeroBlinks) {
    // The centre of the 50 to 55 patch, so the hero stands on the damaging letter D.
    Work().vPos = {HURT_PATCH_X, 0.0f, HURT_PATCH_Z};
    int hitFrame[3] = {-1, -1, -1};
    int hits = 0, colouredFrames = 0;
    // Three hits 101 frames apart need at most 202 frames after the first, so 320 only guards
    // against a floor that never hurts.
    for (int frame = 1; frame <= 320 && hits < 3; ++frame) {
        const int before = Life();
        Frames(1);
        if (Life() != before) {
            EXPECT_EQ(before - 1, Life());
            hitFrame[hits++] = frame;
        }
        if ((Work().pSpr->rec.attribute & ATR_ENABLE_COLOR) != 0 && Work().pSpr->rec.colour == DAMAGE_BLINK_COLOUR)
            ++colouredFrames;
    }
    ASSERT_EQ(3, hits);
    EXPECT_EQ(101, hitFrame[1] - hitFrame[0]) << "invulnerable for the 100 frames after a hit";
    EXPECT_EQ(101, hitFrame[2] - hitFrame[1]);
    EXPECT_EQ(&DescWait, Row()) << "a floor's hit only blinks";
    // Twenty blink ticks a hit, every other one red for its five frames.
    EXPECT_GE(colouredFrames, 2 * 10 * 5 - 5);
    EXPECT_LE(colouredFrames, 2 * 10 * 5 + 10 * 5);
}

TEST_F(DamageRules, PoisonHitsEightTimesAndTheNinthTickEndsIt) {
    StartPoison(Work(), GetGameRun(), 1);
    EXPECT_EQ(1, GetGameRun().heroCondition & 1);
    EXPECT_EQ(POISON_TICKS, GetGameRun().heroCounter);
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_POISON);
    StartPoison(Work(), GetGameRun(), 1);  // already poisoned: nothing more
    int frames = 0;
    std::vector<int> hits;
    // The 1200 limit only stops a poison that never ends, since the expected end is frame 1089.
    while ((Work().nStatus & PLAYER_STATUS_POISON) != 0 && frames < 1200) {
        const int before = Life();
        Frames(1);
        ++frames;
        if (Life() != before) hits.push_back(frames);
    }
    ASSERT_EQ(8u, hits.size());
    // A tick every 121 frames with one frame of lag: the hits land on frames 122, 243, … 969.
    // Eight hits of one life take 12 lives to 4.
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(121 * static_cast<int>(i + 1) + 1, hits[i]) << i;
    EXPECT_EQ(121 * 9, frames) << "the ninth tick ends it";
    EXPECT_EQ(4, Life());
    EXPECT_EQ(0, GetGameRun().heroCondition & 1);
    EXPECT_EQ(0u, Work().pSpr->rec.attribute & ATR_ENABLE_COLOR);
    // 250 frames covers two more tick periods, so any tick still repeating would show.
    Frames(250);
    EXPECT_EQ(4, Life()) << "the repeater stopped with the poison";
}

TEST_F(DamageRules, PoisonNeverTakesTheLastLife) {
    Data().status.life = 2;
    StartPoison(Work(), GetGameRun(), 1);
    // The first tick, on frame 122, takes life from 2 to 1.
    Frames(122);
    EXPECT_EQ(1, Life());
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_POISON);
    // The second tick falls on frame 243. Instead of taking the last life, it ends the poison and
    // clears bit 0 of the run's condition.
    Frames(121);
    EXPECT_EQ(1, Life());
    EXPECT_EQ(0u, Work().nStatus & PLAYER_STATUS_POISON);
    EXPECT_EQ(0, GetGameRun().heroCondition & 1);
}

TEST_F(DamageRules, APoisoningHitStartsNineTicks) {
    // The seed whose next draw below 8 is 0: one chance in eight.
    std::uint32_t seed = 0;
    // Tries seeds from 0 upward, stepping once as ApplyDamage's draw needs, until the draw below 8
    // is 0.
    for (;; ++seed) {
        SeedRandom(seed);
        StepRandom();
        if (RandomBelow(8) == 0) break;
    }
    SeedRandom(seed);
    StepRandom();
    // Zeroed first, so seeing POISON_TICKS afterwards proves the hit set it.
    GetGameRun().heroCounter = 0;
    Work().cEntry.hitAttributes.Set(0x100);
    // Attribute 8 alone answers 0: no knock-back.
    EXPECT_EQ(0, ApplyDamage(Work(), s_cMoveProcResult, &Data(), s_pGameDataField, GetGameRun()));
    Work().cEntry.hitAttributes.Set(0);
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_POISON);
    EXPECT_EQ(POISON_TICKS, GetGameRun().heroCounter) << "a fresh poison counts its ticks";
}

TEST_F(DamageRules, APoisonOfTheRunGoesOnForANewHeroWithItsTicksLeft) {
    StartPoison(Work(), GetGameRun(), 1);
    GetGameRun().heroCounter = 3;
    GetGameRun().stage.RequestScene("*again", "", 0);  // another map: the hero goes with the pool
    Frames(1);
    ASSERT_FALSE(IsPlayerAlive());
    // The new hero starts at (40, 0, 40) and takes the run's poison and its counter of 3 as they
    // stand.
    ASSERT_EQ(1, Place("40 0 40 0 BIT(0)"));
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_POISON);
    EXPECT_EQ(3, GetGameRun().heroCounter);
}

TEST_F(DamageRules, AnEnemyShotOfFlagOneKnocksTheHeroBackFacingIt) {
    Work().fYaw = 1.0f;  // facing away from the shot; the knock-back turns him to it
    // Category 10 at 0.15 ahead in +z, touching the hero at (40, 0, 40). Flag 0x1 is attribute 0,
    // costing two lives with answer 2.
    Hazard shot(10, 0x1, {40.0f, 0.0f, 40.15f});
    Frames(2);  // the hit pass, then the state
    ASSERT_EQ(&DescBigDamage, Row()) << RowIndex();
    shot.Remove();
    EXPECT_EQ(10, Life());
    // Yaw 0 faces +z, toward the shot.
    EXPECT_NEAR(0.0f, Work().fYaw, 1e-5f);
    float z = Position().z;
    Frames(1);
    EXPECT_NEAR(-0.11f, Position().z - z, 1e-4f) << "slides away from the hit";
    int slid = 1;
    // Counts the frames the hero keeps moving, stopping at the first frame his z stays put.
    for (z = Position().z; Row() == &DescBigDamage && slid < 60; ++slid, z = Position().z) {
        Frames(1);
        if (Position().z == z) break;
    }
    EXPECT_EQ(25, slid) << "from frame 25 to frame 70 of 90, 0.02 a frame";
    // Lets the rest of the knock-back motion play out, at most 20 frames.
    for (int i = 0; i < 20 && Row() == &DescBigDamage; ++i) Frames(1);
    EXPECT_EQ(&DescWalk, Row()) << RowIndex();
    Frames(1);
    EXPECT_EQ(&DescWait, Row()) << "standing for want of a direction";
}

TEST_F(DamageRules, AKnockBackFromStraightAboveKeepsTheFacing) {
    Work().fYaw = 1.0f;
    Work().vDir = DirectionFromYaw(1.0f);
    // The blast sits 0.1 straight above the hero, so there is no ground direction to face.
    Hazard blast(11, 0x1, {40.0f, 0.1f, 40.0f});
    Frames(2);
    ASSERT_EQ(&DescBigDamage, Row());
    blast.Remove();
    EXPECT_NEAR(1.0f, Work().fYaw, 1e-6f);
    EXPECT_NEAR(std::sin(1.0f), Work().vDir.x, 1e-5f);
    const Vector3 before = Position();
    Frames(1);
    // The slide runs back along the kept facing: 0.11 against sin(1.0) in x.
    EXPECT_NEAR(-0.11f * std::sin(1.0f), Position().x - before.x, 1e-4f);
}

TEST_F(DamageRules, APoisoningShotPoisonsTheHeroOnTheDrawOfZero) {
    // The frame's step of the table comes before the hit: find the seed whose stepped draw is 0.
    std::uint32_t seed = 0;
    // Two steps per try: the frame's own step, then the hit's draw.
    for (;; ++seed) {
        SeedRandom(seed);
        StepRandom();
        StepRandom();
        if (RandomBelow(8) == 0) break;
    }
    // Flags 0x120 are attributes 5 (four lives, answer 0) and 8 (the poison draw).
    Hazard shot(10, 0x120, {40.0f, 0.0f, 40.15f});
    SeedRandom(seed);
    Frames(2);
    shot.Remove();
    EXPECT_EQ(8, Life()) << "attribute 5: four lives, no knock-back";
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_POISON);
    EXPECT_EQ(POISON_TICKS, GetGameRun().heroCounter);
}

TEST_F(DamageRules, FootstepsFollowTheGroundAndTheWater) {
    struct Case {
        const char* what;
        int bit;        // a ground letter's bit, -1 none
        float y;        // the hero's height against the level 0
        int frame, running, sound;  // sound -1: none
    };
    const Case cases[] = {
        {"grass", FIELDATR_G, 0.5f, 12, 0, 4},
        {"grass off its beat", FIELDATR_G, 0.5f, 10, 0, -1},
        {"grass under water", FIELDATR_G, -0.1f, 12, 0, 4},
        {"shallow water", -1, 0.0f, 15, 0, 3},
        {"shallow water off its beat", -1, 0.0f, 12, 1, -1},
        {"wading", -1, -0.35f, 10, 1, 3},
        {"letter W walking", FIELDATR_W, 0.5f, 20, 0, 21},
        {"letter W running", FIELDATR_W, 0.5f, 14, 1, 21},
        {"letter S", FIELDATR_S, 0.5f, 10, 0, 22},
        {"plain ground", -1, 0.5f, 10, 0, 19},
        {"plain ground running off its beat", -1, 0.5f, 10, 1, -1},
        {"deep water has footsteps", -1, -0.6f, 10, 0, 19},
    };
    // With the level at 0, each case's y is the hero's height above the water, negative under it.
    GetGameRun().SetWaterLevel(0.0f);
    for (const Case& c : cases) {
        MoveRecord record;
        if (c.bit >= 0) record.cGround.attributes.Set(c.bit);
        Work().vPos.y = c.y;
        TakeLog();
        FootstepEffects(Work(), record, GetGameRun(), c.frame, c.running);
        const std::vector<std::string> log = TakeLog();
        // Checks all five footstep sounds, so each case plays exactly its own sound or none.
        for (int n : {3, 4, 19, 21, 22}) EXPECT_EQ(n == c.sound ? 1 : 0, Count(log, n)) << c.what << " " << n;
    }
}

TEST_F(DamageRules, EverySplashSoundsOnce) {
    // Each of the three splash kinds plays sound 3 once.
    for (int kind : {0, 1, 2}) {
        TakeLog();
        SplashEffects(kind, Work(), s_cMoveProcResult, GetGameRun());
        EXPECT_EQ(1, Played(3)) << kind;
    }
}

}  // namespace
