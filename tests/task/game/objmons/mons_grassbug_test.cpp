// GrassBug: the "VIEW" flags, the drop, the lurk and its three choices, the hop legs, the spit,
// the leap and the shield, the wander while the hero is see-through, and the tumbling death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mons_lurker_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/random_table.h"
#include "task/game/task_fielditem.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

namespace {

using GrassBugTest = LurkerTest;
using namespace grassbug;

// FlagsOfBitList reads only upper-case BIT(...) lists: "BIT(2,0)" sets bits 2 and 0 for 5, and
// "BIT(0,1,8)" gives 3, so bit 8 is dropped, as "BIT(9)" is. Lower-case "bit(0)", a bare "0" and
// the empty string all give 0. Any mask with bit 0 set starts the placed bug in DropProc; every
// other mask starts it in LurkProc.
TEST_F(GrassBugTest, OperandSevenIsABitListWhoseBitZeroDropsTheBugFirst) {
    struct Case {
        const char* flags;
        int mask;
    } cases[] = {{"", 0},           {"BIT(1)", 2}, {"BIT(0)", 1}, {"BIT(2,0)", 5},
                 {"BIT(0,1,8)", 3}, {"bit(0)", 0}, {"0", 0},      {"BIT(9)", 0}};
    for (const Case& c : cases) EXPECT_EQ(c.mask, FlagsOfBitList(c.flags)) << c.flags;

    LoadGrassBugSet();
    for (const Case& c : cases) {
        grassbug::Work& w = PlaceBug("GB", std::string("10 3 12 Root ") + c.flags);
        EXPECT_EQ((c.mask & 1) != 0 ? &DropProc : &LurkProc, AiState(w.hAI)) << c.flags;
        // Each case's bug is deleted before the next one is placed under the same name "GB".
        DeleteGameObject(w.entry);
    }
    grassbug::Work& w = PlaceBug("GB", "10 0 12");  // no space, no flags: Root, lurking
    EXPECT_EQ(&LurkProc, AiState(w.hAI));
    EXPECT_EQ(GetGameRun().GetSpaceSystem().FindSpace("Root"), w.cSphere.pSpace);
    // Defaults checked here: 3 hit points and a sphere radius of 0.5.
    EXPECT_EQ(3, w.nHitPoints);
    EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius);
}

// Placed at height 1.9 and falling 0.4 a frame, the bug is at 1.5 after frame 1 and 0.3 after
// frame 4. Frame 5 would take it to -0.1, so it is set onto the ground at 0 and switches to
// lurking.
TEST_F(GrassBugTest, ItDropsPointFourAFrameHurtingOnTouchAndLandsWithOneSoundToLurk) {
    LoadGrassBugSet();
    grassbug::Work& w = PlaceBug("GB", "10 1.9 12 Root BIT(0)");
    // Attribute 0x400 is up while it drops and is cleared once it lurks.
    EXPECT_EQ(0x400u, w.cSphere.dwAttribute & 0x400u);
    PlayedSounds sounds;
    std::vector<float> heights;
    for (int i = 0; i < 5; ++i) {
        Latch(w.cSphere, 0);
        Frames(1);
        heights.push_back(w.vPos.y);
        // The height is recorded before this check, so the landing frame is the fifth entry in
        // heights.
        if (AiState(w.hAI) != &DropProc) break;
    }
    ASSERT_EQ(5u, heights.size());
    EXPECT_NEAR(1.5f, heights[0], 1e-5f);
    EXPECT_NEAR(0.3f, heights[3], 1e-5f);
    EXPECT_EQ(0.0f, heights[4]) << "below the ground: set onto it";
    EXPECT_EQ(&LurkProc, AiState(w.hAI));
    EXPECT_EQ(0u, w.cSphere.dwAttribute & 0x400u);
    // The landing plays exactly one sound, number 2, and nothing else plays during the fall.
    EXPECT_EQ(std::vector<int>{2}, sounds.Take());
    EXPECT_EQ(0.0f, w.cSphere.sphere.y);
}

TEST_F(GrassBugTest, LurkingItHopsAfter30FramesOrChoosesWhenTheCamerasNearSphereTouchesIt) {
    LoadGrassBugSet();
    FlaggedHero hero({10.0f, 0.0f, 20.0f});
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    // It stays lurking for 30 untouched frames and switches to hopping in the 31st.
    FramesLatched(w.cSphere, 30, 0);
    EXPECT_EQ(&LurkProc, AiState(w.hAI));
    FramesLatched(w.cSphere, 1, 0);
    EXPECT_EQ(&HopProc, AiState(w.hAI));

    // The near sphere: one draw of RandomBelow(3) picks spit, leap or hop; over many draws all
    // three come.
    bool seen[3] = {};
    // If the three outcomes are equally likely, the chance that 30 draws miss one of them is about
    // 3·(2/3)^30, roughly 1.6e-5.
    for (int round = 0; round < 30; ++round) {
        grassbug::Work& v = PlaceBug("GC", "12 0 12");
        FramesLatched(v.cSphere, 1, MONS_ATTR_NEAR_VIEW, MONS_HIT_VIEW);
        const TaskProc state = AiState(v.hAI);
        ASSERT_TRUE(state == &SpitProc || state == &LeapProc || state == &HopProc);
        seen[state == &SpitProc ? 0 : state == &LeapProc ? 1 : 2] = true;
        DeleteGameObject(v.entry);
        // Running 0 to 4 extra frames keeps the rounds from all starting on the same frame.
        Frames(round % 5);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // The camera sphere alone, or the near attribute alone, chooses nothing.
    grassbug::Work& u = PlaceBug("GD", "14 0 12");
    FramesLatched(u.cSphere, 1, MONS_ATTR_NEAR_VIEW);
    // The drawn attribute with the camera category is tried separately here; neither this nor the
    // near attribute without a camera hit causes a choice.
    FramesLatched(u.cSphere, 1, MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    EXPECT_EQ(&LurkProc, AiState(u.hAI));
}

// A run of hops: four legs in random directions of 5, 6, 6 and 6 frames at 0.1 a frame.
TEST_F(GrassBugTest, AHopRunHasLegsOfFiveSixSixAndSixFramesThenLurks) {
    LoadGrassBugSet();
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    PG::ChangeTaskProcess(w.hAI, &HopProc);
    // legs[n] counts the moving frames spent in leg n, with n read from nHops after the frame. The
    // ASSERT_LT keeps that index inside the four slots.
    std::vector<int> legs(4, 0);
    // The four legs take 5+6+6+6 = 23 moving frames, so the 40-frame cap is never the reason this
    // loop ends.
    for (int frame = 0; frame < 40 && AiState(w.hAI) == &HopProc; ++frame) {
        const Vector3 before = w.vPos;
        Latch(w.cSphere, 0);
        Frames(1);
        // The frame in which it leaves HopProc is not counted as a leg frame.
        if (AiState(w.hAI) != &HopProc) break;
        EXPECT_NEAR(0.1f, std::hypot(w.vPos.x - before.x, w.vPos.z - before.z), 1e-5f) << frame;
        ASSERT_LT(w.nHops, 4);
        ++legs[w.nHops];
    }
    EXPECT_EQ((std::vector<int>{5, 6, 6, 6}), legs);
    EXPECT_EQ(&LurkProc, AiState(w.hAI));
}

TEST_F(GrassBugTest, AHopIntoGroundPointThreeHigherStaysAndTakesANewWay) {
    LoadGrassBugSet();
    grassbug::Work& w = PlaceBug("GB", "19.95 0 20");  // the step 0.5 high begins at x 20
    PG::ChangeTaskProcess(w.hAI, &HopProc);
    // With x at 19.95, this step would carry it to 20.05, onto the raised ground.
    w.vVel = {0.1f, 0.0f, 0.0f};
    Latch(w.cSphere, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(19.95f, w.vPos.x);
    EXPECT_EQ(0.0f, w.vPos.y);
    // It does not move; instead it takes a new direction whose speed is still 0.1.
    EXPECT_NEAR(0.1f, std::hypot(w.vVel.x, w.vVel.z), 1e-6f);
}

TEST_F(GrassBugTest, ItSpitsOneAimedShotOnEntryAndStandsStillForSixtyFrames) {
    LoadGrassBugSet();
    FlaggedHero hero({10.0f, 0.5f, 22.0f});
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    const int shots = CountProcess(&MtShotLaunchA);
    // Entering SpitProc launches its one shot at once, before any frame runs.
    PG::ChangeTaskProcess(w.hAI, &SpitProc);
    EXPECT_EQ(shots + 1, CountProcess(&MtShotLaunchA));
    FramesLatched(w.cSphere, 60, 0);
    EXPECT_EQ(&SpitProc, AiState(w.hAI));
    EXPECT_FLOAT_EQ(10.0f, w.vPos.x);
    EXPECT_FLOAT_EQ(12.0f, w.vPos.z);
    // A launched shot may turn from MtShotLaunchA into MtShotFlyA, so both counts are summed.
    EXPECT_EQ(shots + 1, CountProcess(&MtShotLaunchA) + CountProcess(&MtShotFlyA)) << "no further shot";
    FramesLatched(w.cSphere, 1, 0);
    EXPECT_EQ(&HopProc, AiState(w.hAI));
}

// Lurking, only shots and blasts hurt it; spitting, the hero's flip landing (category 0 with the
// attribute 0x1) too.
TEST_F(GrassBugTest, TheSwordOfAFlipHurtsOnlyASpittingBug) {
    LoadGrassBugSet();
    struct Case {
        TaskProc state;
        std::uint32_t categories, attributes;
        int hitPoints;
    } cases[] = {
        {&LurkProc, MONS_HIT_HERO, MONS_ATTR_FLIP, 3}, {&SpitProc, MONS_HIT_HERO, MONS_ATTR_FLIP, 2},
        {&HopProc, MONS_HIT_HERO, MONS_ATTR_FLIP, 3},  {&LurkProc, 0x200, 0, 2},
        {&HopProc, 0x800, 0, 2},                       {&LeapProc, 0x200, 0, 2},
    };
    for (const Case& c : cases) {
        grassbug::Work& w = PlaceBug("GB", "10 0 12");
        PG::ChangeTaskProcess(w.hAI, c.state);
        Strike(w.cSphere, c.categories, c.attributes);
        Frames(1);
        EXPECT_EQ(c.hitPoints, w.nHitPoints) << std::hex << c.categories;
        EXPECT_EQ(c.hitPoints < 3 ? &Kind::FlashProc : &Kind::FlashIdleProc, AiState(w.hFlash));
        DeleteGameObject(w.entry);
    }
}

TEST_F(GrassBugTest, ALeapFallsWithGravityPoint038HurtsOnTouchAndEndsAtTheThirdLanding) {
    LoadGrassBugSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    // The hero is straight up +z from the bug, so the leap's unit velocity is (0, 0, 1).
    PG::ChangeTaskProcess(w.hAI, &LeapProc);
    EXPECT_EQ(0x400u, w.cSphere.dwAttribute & 0x400u);
    EXPECT_NEAR(1.0f, w.vVel.z, 1e-6f) << "the unit vector to the hero";
    Bounce jump;  // the expected heights
    // Expected heights come from a bounce launched at 0.4 with gravity 0.038. Each time that model
    // goes below 0, it is set onto the ground and relaunched, mirroring a landing.
    jump.Start(0.4f);
    jump.SetGravity(0.038f);
    float y = 0.0f;
    int landings = 0, frames = 0;
    while (AiState(w.hAI) == &LeapProc && frames < 300) {
        y += jump.Step();
        if (y < 0.0f) {
            y = 0.0f;
            jump.Start(0.4f);
        }
        const float z = w.vPos.z;
        FramesLatched(w.cSphere, 1, 0);
        ++frames;
        if (AiState(w.hAI) != &LeapProc) break;
        // The first jump exactly (later ones aim from just under the ground, a little upwards).
        if (landings == 0) { EXPECT_NEAR(y, w.vPos.y, 1e-4f) << frames; }
        // Each leap frame moves it 0.04 along z, the unit velocity scaled to its step.
        EXPECT_NEAR(z + 0.04f, w.vPos.z, 1e-4f) << frames;
        // Only landings that leave it leaping are counted here; the loop breaks before the third
        // landing is counted.
        if (w.vPos.y == 0.0f) ++landings;
    }
    EXPECT_EQ(2, landings) << "the third landing ends the leap";
    EXPECT_EQ(&LurkProc, AiState(w.hAI));
    EXPECT_EQ(0.0f, w.vPos.y);
    EXPECT_EQ(0u, w.cSphere.dwAttribute & 0x400u);
}

TEST_F(GrassBugTest, ALeapAgainstTheRaisedShieldClinksAndIsPushedBackOneVelocityLength) {
    LoadGrassBugSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    PG::ChangeTaskProcess(w.hAI, &LeapProc);
    FramesLatched(w.cSphere, 5, 0);
    // vPrevPos is read before the shield strike and serves as the reference for the push-back.
    const Vector3 previous = w.vPrevPos;
    PlayedSounds sounds;
    Strike(w.cSphere, HIT_SHIELD);
    Frames(1);
    // Sound 26 is the clink, played once.
    EXPECT_EQ(1, sounds.Count(26));
    EXPECT_NEAR(previous.z - 1.0f + 0.04f, w.vPos.z, 1e-4f) << "back by the unit velocity, then on by its step";
}

TEST_F(GrassBugTest, WhileTheHeroIsSeeThroughItWandersAndLurksAgainAfter) {
    LoadGrassBugSet();
    FlaggedHero hero({10.0f, 0.0f, 20.0f});
    hero.flags = HERO_SEE_THROUGH;
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    // One frame with the hero see-through is enough to turn a lurking bug into a wanderer.
    FramesLatched(w.cSphere, 1, 0);
    ASSERT_EQ(&WanderProc, AiState(w.hAI));
    const Vector3 start = w.vPos;
    FramesLatched(w.cSphere, 10, 0);
    // Ten wander frames cover 0.2 horizontally, which is 0.02 a frame.
    EXPECT_NEAR(10 * 0.02f, std::hypot(w.vPos.x - start.x, w.vPos.z - start.z), 1e-4f);
    hero.flags = 0;
    FramesLatched(w.cSphere, 1, 0);
    EXPECT_EQ(&LurkProc, AiState(w.hAI));
}

// Killed, it tumbles: sound 24, bounces with rebound 0.6 and sound 2 at each landing until the
// last, then sound 27, the gold and the end; one death in ten leaves a heart.
TEST_F(GrassBugTest, KilledItTumblesBouncingThenDiesForGoldAndSometimesAHeart) {
    LoadGrassBugSet();
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    const Handle h = Task("GB");
    PlayedSounds sounds;
    Blast(w.cSphere);
    Frames(1);
    // A blast alone brings it into FallProc within one frame, and sound 24 is the last one played
    // then.
    ASSERT_EQ(&FallProc, AiState(w.hAI));
    EXPECT_EQ(std::vector<int>{24}, std::vector<int>(sounds.slots.end() - 1, sounds.slots.end()));
    sounds.Take();
    std::vector<float> launches;  // the speed it rises at after each landing
    int frames = 0;
    while (PG::EnableTaskHandle(h) && frames < 400) {
        Latch(w.cSphere, 0);
        Frames(1);
        ++frames;
        if (!PG::EnableTaskHandle(h)) break;
        // A frame that ends below ground while still falling is a landing that rebounds; the rise
        // speed recorded there should be 0.4 × 0.6 = 0.24.
        if (w.vPos.y < 0.0f && AiState(w.hAI) == &FallProc) launches.push_back(w.cBounce.velocity());
    }
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    ASSERT_GE(launches.size(), 2u);
    for (float v : launches) EXPECT_NEAR(0.4f * 0.6f, v, 1e-5f) << "rebound 0.6 of the launch";
    const std::vector<int> played = sounds.Take();
    const int landings = static_cast<int>(std::count(played.begin(), played.end(), 2));
    // The final landing sounds too but records no launch, so the sound count is one more than the
    // launches.
    EXPECT_EQ(static_cast<int>(launches.size()) + 1, landings) << "a sound at every landing, the last one too";
    EXPECT_EQ(1, std::count(played.begin(), played.end(), 27));
    EXPECT_EQ(1, CountProcess(&FieldItemGoldBounceProc));

    // The heart: over many deaths some, and far from all.
    int hearts = 0;
    // At one death in ten, 60 deaths average 6 hearts. The bounds only require at least one and
    // fewer than 20.
    for (int i = 0; i < 60; ++i) {
        grassbug::Work& v = PlaceBug("GH", "20 0 " + std::to_string(40 + i % 7));
        const Handle hv = Task("GH");
        // Entering DeathProc directly ends the task within a single frame.
        PG::ChangeTaskProcess(v.hAI, &Kind::DeathProc);
        const int before = CountProcess(&FieldItemHeartFallProc);
        Frames(1);
        ASSERT_FALSE(PG::EnableTaskHandle(hv));
        hearts += CountProcess(&FieldItemHeartFallProc) - before;
        Frames(1 + i % 3);
    }
    EXPECT_GT(hearts, 0);
    EXPECT_LT(hearts, 20);
}

TEST_F(GrassBugTest, DyingItSoundsDustsAndDropsItsGoldBeforeGameDataHearsOfIt) {
    LoadGrassBugSet();
    grassbug::Work& w = PlaceBug("GB", "10 0 12");
    const Handle h = Task("GB");
    PlayedSounds sounds;
    // DefeatWitness snapshots the gold count and the played sounds at the moment game data is told
    // of the defeat.
    DefeatWitness witness(sounds);
    PG::ChangeTaskProcess(w.hAI, &Kind::DeathProc);
    Frames(1);
    ASSERT_FALSE(PG::EnableTaskHandle(h));
    // The gold must already exist when game data hears of the death.
    EXPECT_EQ(1, DefeatWitness::goldAtNotice) << "the gold is there when game data hears of the death";
    EXPECT_EQ(1, std::count(DefeatWitness::soundsAtNotice.begin(), DefeatWitness::soundsAtNotice.end(), 27))
        << "and the death sound has played";
    EXPECT_EQ(1, sounds.Count(27));
}

}  // namespace
