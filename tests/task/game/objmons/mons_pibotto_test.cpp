// Pibotto: the cycle of burrow, fade-in, walk and fade-out, the fade colours, the one shot of a
// walk, the lock-on code, the hidden burrow in category 5, and the red whirl of its death.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mons_lurker_fixture.h"
#include "system/sound/played_sounds.h"
#include "task/game/task_fielditem.h"

namespace {

using PibottoTest = LurkerTest;
using namespace pibotto;

// Each case compares unsigned words. The top byte of FadeColour is 255 minus its argument and the
// low bytes stay 0x00FF00, so 1 gives 0xFE and 255 gives 0x00. DeathColour scales 255 by its
// argument into the top byte: 0.22 gives 56.1, which truncates to 0x38, and 1.08 stops at 0xFF.
TEST_F(PibottoTest, FadeAndDeathColoursAreUnsignedWords) {
    struct Case {
        std::uint32_t got, expected;
    } cases[] = {
        {FadeColour(0), 0xFF00FF00u},   {FadeColour(1), 0xFE00FF00u}, {FadeColour(127), 0x8000FF00u},
        {FadeColour(255), 0x0000FF00u}, {DeathColour(0.22f), 0x38FF0000u}, {DeathColour(1.08f), 0xFFFF0000u},
    };
    // The expected word is streamed in hex so a failing case reads as a colour.
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << std::hex << c.expected;
}

// With the camera's 7.0 sphere on it all the time: 31 frames unseen, 101 fading in, 31 walking,
// 101 fading out, and again.
TEST_F(PibottoTest, UnderTheCameraACycleIs31Plus101Plus31Plus101Frames) {
    LoadPibottoSet();
    FlaggedHero hero({10.0f, 0.0f, 5.0f});
    pibotto::Work& w = PlacePibotto("PB", "10 0 12");
    EXPECT_EQ(&BurrowProc, AiState(w.hAI));
    std::vector<std::pair<TaskProc, int>> runs;
    TaskProc state = AiState(w.hAI);
    int length = 0;
    // One cycle is 31 + 101 + 31 + 101 = 264 frames. Two cycles plus one frame lets the change
    // that closes the eighth run be seen.
    for (int frame = 0; frame < 2 * 264 + 1; ++frame) {
        // Latching MONS_ATTR_DRAWN on every frame keeps it under the camera, so no state is cut
        // short by leaving the sphere.
        FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN);
        ++length;
        // A run is pushed only when the state changes, so its length counts every frame up to and
        // including the frame of the change.
        if (AiState(w.hAI) != state) {
            runs.push_back({state, length});
            state = AiState(w.hAI);
            length = 0;
        }
    }
    const std::vector<std::pair<TaskProc, int>> cycle = {
        {&BurrowProc, 31}, {&FadeInProc, 101}, {&WalkProc, 31}, {&FadeOutProc, 101}};
    ASSERT_GE(runs.size(), 8u);
    // Both cycles are checked against the same four runs through i % 4.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(cycle[i % 4], runs[i]) << i;
}

TEST_F(PibottoTest, BurrowingItIsHiddenInCategoryFiveAndMovesPoint2AwayFromTheHero) {
    LoadPibottoSet();
    FlaggedHero hero({10.0f, 0.0f, 9.0f});
    pibotto::Work& w = PlacePibotto("PB", "10 0 12");
    EXPECT_EQ(5, w.cSphere.nCategory);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    FramesLatched(w.cSphere, 10, MONS_ATTR_DRAWN);
    // The hero stands at z 9 and the Pibotto at z 12, so "away" is +z. Ten frames at 0.2 move it
    // to 14.
    EXPECT_NEAR(12.0f + 10 * 0.2f, w.vPos.z, 1e-4f);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE) << "the camera does not show it while it burrows";
    // The hero still bumps it back: the step of the frame only makes up the one taken back.
    FramesLatched(w.cSphere, 1, 0, MONS_HIT_HERO);
    EXPECT_NEAR(12.0f + 10 * 0.2f, w.vPos.z, 1e-4f);
    // It can be hit unseen.
    Blow(w.cSphere);
    Frames(1);
    // The blow lands while ATR_HIDE is still set, so hiding it does not shield it from damage.
    EXPECT_EQ(2, w.nHitPoints);
    EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash));
    PG::ChangeTaskProcess(w.hAI, &FadeInProc);
    // Leaving the burrow for the fade-in puts the sphere back from category 5 to 7.
    EXPECT_EQ(7, w.cSphere.nCategory);
}

TEST_F(PibottoTest, AFadeShowsItsAlphaInTheColourAndEndsIn101Frames) {
    LoadPibottoSet();
    pibotto::Work& w = PlacePibotto("PB", "10 0 12");
    PG::ChangeTaskProcess(w.hAI, &FadeInProc);
    // Entering the fade sets both bits of the 0x60000 mask in the attribute word.
    EXPECT_EQ(0x60000u, w.pSprite->rec.attribute & 0x60000u);
    FramesLatched(w.cSphere, 50, MONS_ATTR_DRAWN);
    // The alpha is fFade scaled to 255 and truncated to a byte, the same value the sprite should
    // hold.
    const auto alpha = static_cast<std::uint8_t>(255.0f * w.fFade);
    // After 50 frames fFade reads 0.5, which is 0.01 a frame. That pace fits the 101-frame fade
    // the cycle test expects.
    EXPECT_NEAR(0.5f, w.fFade, 1e-4f);
    EXPECT_EQ(alpha, w.pSprite->rec.alpha);
    EXPECT_EQ(FadeColour(alpha), w.pSprite->rec.colour);
    EXPECT_GT(w.pSprite->rec.colour, 0x7F000000u) << "the top byte above 127 stays a positive word";
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
}

TEST_F(PibottoTest, AWalkFiresOneShotInItsThirtiethFrameAndEndsAtOnceOutsideTheCameraSphere) {
    LoadPibottoSet();
    FlaggedHero hero({10.0f, 0.0f, 20.0f});
    pibotto::Work& w = PlacePibotto("PB", "10 0 12");
    // This baseline lets the final check count only shots made during this test.
    const int shots = CountProcess(&MtShotLaunchA);
    PG::ChangeTaskProcess(w.hAI, &WalkProc);
    std::vector<int> fired;
    for (int frame = 1; frame <= 31; ++frame) {
        const int before = CountProcess(&MtShotLaunchA);
        FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN);
        if (CountProcess(&MtShotLaunchA) > before) fired.push_back(frame);
    }
    // Only frame 30 of the walk's 31 frames adds a shot.
    EXPECT_EQ(std::vector<int>{30}, fired);
    EXPECT_EQ(&FadeOutProc, AiState(w.hAI));

    pibotto::Work& v = PlacePibotto("PC", "20 0 12");
    PG::ChangeTaskProcess(v.hAI, &WalkProc);
    // Nothing is latched here, so the second Pibotto is outside the camera sphere on its first
    // walk frame.
    FramesLatched(v.cSphere, 1, 0);
    EXPECT_EQ(&FadeOutProc, AiState(v.hAI));
    // The first walk's shot may still be launching or already flying, so both processes are added
    // together. The total rising by exactly one shows the second walk fired nothing.
    EXPECT_EQ(shots + 1, CountProcess(&MtShotLaunchA) + CountProcess(&MtShotFlyA));
}

TEST_F(PibottoTest, ItKeepsTheLockOnCodeAndAnswersZero) {
    LoadPibottoSet();
    pibotto::Work& w = PlacePibotto("PB", "10 0 12");
    const Handle h = Task("PB");
    struct Case {
        int code, kept;
    } cases[] = {{1, 1}, {2, 1}, {0, 0}, {7, 0}, {1, 1}};
    for (const Case& c : cases) {
        // Every lock-on message answers 0, whatever code it carries.
        EXPECT_EQ(0, MsgLockOn.Send(h, c.code, Handle()));
        EXPECT_EQ(c.kept, w.nLockedOn) << c.code;
    }
    ReportCapture reports;
    EXPECT_EQ(-1, MsgGetFlags.Send(h, Handle())) << "no MsgGetFlags answer, nothing forwarded";
}

TEST_F(PibottoTest, DyingItWhirlsRed44FramesThenBurstsIntoEightHoppingShotsAndOneMagic) {
    LoadPibottoSet();
    pibotto::Work& w = PlacePibotto("PB", "10 0 12");
    const Handle h = Task("PB");
    PlayedSounds sounds;
    Blow(w.cSphere);  // a flash runs on when it dies, and must not hurry the whirl
    Frames(1);
    ASSERT_EQ(&Kind::FlashProc, AiState(w.hFlash));
    Blast(w.cSphere);
    Frames(1);
    ASSERT_EQ(&DeathProc, AiState(w.hAI));
    // Dying moves the flash from FlashProc to FlashIdleProc.
    EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
    const Vector3 place = w.cSphere.GetPosition();
    std::vector<std::uint32_t> reds;
    for (int frame = 1; frame <= 44; ++frame) {
        Frames(1);
        ASSERT_TRUE(PG::EnableTaskHandle(h)) << frame;
        // Only the top byte of the colour changes during the whirl. The low 24 bits stay pure red.
        reds.push_back(w.pSprite->rec.colour >> 24);
        EXPECT_EQ(0xFF0000u, w.pSprite->rec.colour & 0xFFFFFFu);
    }
    EXPECT_EQ(56u, reds.front()) << "255 × 0.22";
    EXPECT_EQ(254u, reds[39]);
    EXPECT_EQ(255u, reds[40]) << "in the 41st frame";
    EXPECT_EQ(place.z, w.cSphere.sphere.z) << "the sphere stays";
    // Shots already counted here are excluded, so the next frame's eight are counted exactly.
    const int ringShots = CountProcess(&MtShotLaunchB);
    Frames(1);
    // On the 45th frame the task is gone and the burst has happened in that same frame.
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(ringShots + 8, CountProcess(&MtShotLaunchB));
    EXPECT_EQ(1, CountProcess(&FieldItemMagicBounceProc));
    EXPECT_EQ(1, sounds.Count(27));
}

}  // namespace
