// The hero's states of getting hurt and resting: death in the tumble pose and in the knock-back's,
// the power-up's charge and cast, drinking, pushing and resting.
#include <gtest/gtest.h>

#include <cmath>

#include "hurt_fixture.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_magic.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

// Fixture for the hurt and rest states, driven through whole frames; it reads the sprite's packed
// colour, with alpha in the top byte, and the last code the overlay fake recorded.
class HurtStates : public HurtTest {
protected:
    void SetUp() override {
        HurtTest::SetUp();
        // Codes sent while the base fixture set up are dropped, so LastOverlayCode answers -1
        // until the test itself causes one.
        FakeOverlayCodes().clear();
    }
    // The event bit raised between frames: the watcher offers it in the next frame.
    void Raise(std::int32_t bit) {
        // Raise returns only after that frame has run, so callers can assert the new row straight
        // away.
        RaiseEvent(bit);
        Frames(1);
    }
    // The tests shift this right by 24 to read the alpha byte; Coloured reports whether
    // ATR_ENABLE_COLOR makes the tint apply at all.
    static std::uint32_t Colour() { return Work().pSpr->rec.colour; }
    static bool Coloured() { return (Work().pSpr->rec.attribute & ATR_ENABLE_COLOR) != 0; }
    // The last code "::MainScreen" was sent (the game-over screen sends its own as well).
    static int LastOverlayCode() { return FakeOverlayCodes().empty() ? -1 : FakeOverlayCodes().back(); }
};

TEST_F(HurtStates, TheLastLifeLostOnTheFloorTurnsTheScreenRedAndAsksForTheGameOverView) {
    Data().status.life = 1;
    Work().vPos = {HURT_PATCH_X, 0.0f, HURT_PATCH_Z};
    Frames(2);  // the ground under him found, then the hit
    EXPECT_EQ(0, Life());
    EXPECT_EQ(&DescDeath, Row());
    EXPECT_EQ(POSTEFFECT_HALF, LastOverlayCode());
    EXPECT_EQ(CAMERA_MODE_GAMEOVER, GetPlayerCameraRequest().mode);
    // 300 frames show that nothing the state does by itself leaves the death row.
    Frames(300);
    EXPECT_EQ(&DescDeath, Row()) << "nothing ends a death but the map";
    EXPECT_NEAR(50.0f / 60.0f, s_fMotionPhase, 1e-6f) << "held at frame 50 of the tumble";
}

TEST_F(HurtStates, DeadInDeepWaterTheBodyFloatsUnderTheBobbingSurface) {
    Data().status.life = 1;
    Work().vPos = {HURT_PATCH_X, 0.0f, HURT_PATCH_Z};
    Frames(2);
    ASSERT_EQ(&DescDeath, Row());
    GetGameRun().SetWaterLevel(1.0f);
    // The depth class is forced to deep, so the body is held at the water level rather than on the
    // floor.
    s_cMoveProcResult.nDepthClass = WATER_DEEP;
    const float wobble = s_fWobble;
    for (int i = 1; i <= 3; ++i) {
        Frames(1);
        // Each frame the wobble advances by 0.1 and the height follows it: for example, with a
        // wobble of 0 at i = 1 the body sits at 1.0 + sin(0.1) * 0.2 - 0.05, about 0.970.
        EXPECT_NEAR(1.0f + std::sin(wobble + 0.1f * i) * 0.2f - 0.05f, Work().vPos.y, 1e-5f) << i;
    }
}

TEST_F(HurtStates, ALifeLostInTheKnockBackSlidesOnThenDiesInItsPose) {
    Data().status.life = 2;
    // A hazard 0.15 in front of the hero with flags 0x1, which AHitEndsTheCharge below shows leads
    // to the big-damage row; it is removed once the hit has landed.
    Hazard shot(10, 0x1, {40.0f, 0.0f, 40.15f});
    Frames(2);
    shot.Remove();
    ASSERT_EQ(&DescBigDamage, Row());
    EXPECT_EQ(0, Life());
    const float z = Position().z;
    for (int i = 0; i < 40 && Row() == &DescBigDamage; ++i) Frames(1);
    EXPECT_EQ(&DescDeathStill, Row());
    // 25 frames sliding back at 0.11 a frame gives -2.75 in z before the death row is taken.
    EXPECT_NEAR(-25 * 0.11f, Position().z - z, 1e-3f) << "the whole slide first";
    EXPECT_EQ(POSTEFFECT_HALF, LastOverlayCode());
    const float phase = s_fMotionPhase;
    Frames(30);
    EXPECT_EQ(phase, s_fMotionPhase) << "the knock-back's pose is kept";
    EXPECT_EQ(POSTEFFECT_HALF, LastOverlayCode());
    // Releasing the hero is what replaces the half overlay with the opaque one.
    ReleasePlayer();
    EXPECT_EQ(POSTEFFECT_OPAQUE, LastOverlayCode()) << "black on leaving";
}

TEST(PowerUpTint, AlphaIsTheLowByteOfTheQuotientTakenFrom255) {
    struct Case {
        int frame;
        std::uint32_t alpha;
    };
    // Only the top byte varies; the expected word keeps 0x00FFFF00 below it, so the tint's colour
    // stays fixed while its alpha changes.
    for (const Case c : {Case{1, 59}, Case{30, 1}, Case{40, 129}, Case{59, 252}, Case{60, 0}})
        EXPECT_EQ(c.alpha << 24 | 0x00FFFF00u, PowerUpTint(c.frame)) << c.frame;
}

TEST_F(HurtStates, ThePowerUpChargesSixtyFramesThenCastsTheSpell) {
    Data().status.magicMax = 16;
    Data().status.magic = 8;
    Raise(EVENT_MAGIC);
    ASSERT_EQ(&DescPowerUp, Row());
    EXPECT_EQ(1, Played(32));
    std::vector<std::uint32_t> alphas;
    // alphas[i] holds the alpha after frame i + 1, so the checks below match the PowerUpTint cases
    // for frames 1, 30, 40, 59 and 60.
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        alphas.push_back(Colour() >> 24);
        ASSERT_TRUE(Coloured());
    }
    EXPECT_EQ(59u, alphas[0]);
    EXPECT_EQ(1u, alphas[29]);
    EXPECT_EQ(129u, alphas[39]);
    EXPECT_EQ(252u, alphas[58]);
    EXPECT_EQ(0u, alphas[59]);
    // During the 60 charging frames no magic is spent; the cast on frame 61 takes 4 of the 8.
    EXPECT_EQ(8, Data().status.magic);
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(4, Data().status.magic);
    EXPECT_EQ(1, Played(SOUND_MAGIC_CAST));
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_POWERUP);
    // The power-up flag survives 358 further frames and is gone 3 frames later, after which the
    // colour goes back to plain white.
    Frames(358);
    EXPECT_NE(0u, Work().nStatus & PLAYER_STATUS_POWERUP);
    Frames(3);
    EXPECT_EQ(0u, Work().nStatus & PLAYER_STATUS_POWERUP) << "360 frames of flashing";
    EXPECT_EQ(0xFFFFFFFFu, Colour());
}

TEST_F(HurtStates, ThePowerUpWithoutMagicOnlyRefusesAtTheEnd) {
    // With 3 magic, below the 4 the cast above took, the charge still runs its full 60 frames
    // before it is refused.
    Data().status.magic = 3;
    Raise(EVENT_MAGIC);
    Frames(60);
    EXPECT_EQ(&DescPowerUp, Row());
    TakeLog();
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(1, Played(SOUND_MAGIC_REFUSED));
    EXPECT_EQ(3, Data().status.magic);
    EXPECT_EQ(0u, Work().nStatus & PLAYER_STATUS_POWERUP);
}

TEST_F(HurtStates, ADirectionLeavesTheChargeWithoutCasting) {
    Data().status.magicMax = 16;
    Data().status.magic = 8;
    Raise(EVENT_MAGIC);
    // The direction comes 20 frames into the charge; waiting 60 more frames shows the cast never
    // comes later either.
    Frames(20);
    Hold({CTLID_UP});
    Frames(1);
    EXPECT_EQ(&DescWalk, Row());
    EXPECT_FALSE(Coloured());
    Hold({CTLID_UP}, false);
    Frames(60);
    EXPECT_EQ(8, Data().status.magic);
}

TEST_F(HurtStates, TheChargeInShallowWaterNeverCasts) {
    Data().status.magicMax = 16;
    Data().status.magic = 8;
    // A water level of 0 puts the standing hero in shallow water, where the state counter stays at
    // 11 or below over 200 frames and so never reaches the cast.
    GetGameRun().SetWaterLevel(0.0f);
    Raise(EVENT_MAGIC);
    Frames(200);
    EXPECT_EQ(&DescPowerUp, Row());
    EXPECT_LE(s_nStateCounter, 11);
    EXPECT_EQ(8, Data().status.magic);
}

TEST_F(HurtStates, AHitEndsTheCharge) {
    struct Case {
        std::uint32_t flags;
        const StateDesc* row;
    };
    for (const Case c : {Case{0x20, &DescTumble}, Case{0x1, &DescBigDamage}}) {
        // Status and position are reset after each case, so every charge begins from the same spot
        // with no flashing left over.
        Work().nStatus = 0;
        Raise(EVENT_MAGIC);
        ASSERT_EQ(&DescPowerUp, Row());
        Hazard shot(10, c.flags, {40.0f, 0.0f, 40.15f});
        Frames(2);
        shot.Remove();
        EXPECT_EQ(c.row, Row()) << std::hex << c.flags;
        for (int i = 0; i < 120 && Row() != &DescWait; ++i) Frames(1);
        ASSERT_EQ(&DescWait, Row());
        Work().vPos = {40.0f, 0.0f, 40.0f};
    }
}

TEST_F(HurtStates, DrinkingLastsSixtyFramesOrUntilCommand99) {
    Raise(EVENT_DRINK);
    ASSERT_EQ(&DescDrink, Row());
    Frames(60);
    EXPECT_EQ(&DescDrink, Row());
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    Raise(EVENT_DRINK);
    // Command 98 leaves the drink running; only 99 ends it early.
    PG::SendTaskMessage(Work().hState, TASKMSG_NUMBER, 98, Handle());
    Frames(1);
    EXPECT_EQ(&DescDrink, Row());
    PG::SendTaskMessage(Work().hState, TASKMSG_NUMBER, 99, Handle());
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
}

// A pushable block ahead of the hero that moves off (its sphere taken away) when pushed.
struct Block {
    SpaceEntry entry;
    Vector3 position;
};
Block g_block;
// The process reads g_block directly, so the task is created with no parameter; every hit test
// answers 1, and a push reports a move and takes the sphere out of space.
Param BlockProc(Handle self) {
    const TaskMessage m = PG::GetTaskMessage(self);
    if (m.GetType() == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&g_block.position);
    if (m.GetType() == MsgHitTest.GetId()) return 1;
    if (m.GetType() == MsgPush.GetId()) {
        MsgPush.FromParam(m)->moved = 1;
        if (g_block.entry.pSpace != nullptr) g_block.entry.Detach();
    }
    return 0;
}

TEST_F(HurtStates, APushWalksThirtyFramesAt0055) {
    const Handle hBlock = PG::CreateTask(&BlockProc, 14, nullptr);
    g_block.position = {40.0f, 0.0f, 40.35f};
    // Category 3 together with radius 0.3 puts the sphere at 40.35, just ahead of a hero standing
    // at z 40.
    g_block.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 3, hBlock, 40.0f, 0.0f, 40.35f, 0.3f);
    Hold({CTLID_UP});
    for (int i = 0; i < 40 && Row() != &DescPush; ++i) Frames(1);
    ASSERT_EQ(&DescPush, Row());
    Hold({CTLID_UP}, false);
    Work().cEntry.hitCategories.ClearAll();  // the block has moved off: nothing holds him back
    EXPECT_EQ(1, Played(34));
    const float z = Position().z;
    Frames(30);
    EXPECT_EQ(&DescPush, Row());
    // 30 frames at 0.055 a frame gives 1.65, and the frame that returns to waiting adds nothing to
    // it.
    EXPECT_NEAR(1.65f, Position().z - z, 1e-3f);
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_NEAR(1.65f, Position().z - z, 1e-3f);
    if (g_block.entry.pSpace != nullptr) g_block.entry.Detach();
    PG::KillTask(hBlock);
}

TEST_F(HurtStates, RestingSitsLiesDownAndSleepsWithAOneFramePulse) {
    // Rest begins after 91 idle frames; the loop counter starts from that point, which is why 91
    // is added to the stage times.
    Frames(90);  // 91 idle frames with the placing's
    ASSERT_EQ(&DescRest, Row());
    int pulses = 0, frames = 0, stage2At = -1, stage3At = -1;
    while (frames < 400) {
        Frames(1);
        ++frames;
        // Summing the flag over 400 frames counts how many frames the pulse was up.
        pulses += s_bRestPulse;
        if (stage2At < 0 && s_nRestStage == 2) stage2At = frames;
        if (stage3At < 0 && s_nRestStage == 3) stage3At = frames;
    }
    EXPECT_EQ(1, pulses) << "the pulse lasts exactly one frame";
    EXPECT_EQ(&DescRest, Row());
    EXPECT_EQ(3, s_nRestStage);
    EXPECT_EQ(45 + 91, stage2At) << "sat down at frame 80 of 90, 0.02 a frame; then 90 frames sitting";
    EXPECT_EQ(6, stage3At - stage2At) << "lying down to the motion's end";
    Hold({CTLID_UP});
    Frames(1);
    // Pressing a direction moves the rest to stage 4 on the very next frame; getting up at 0.04 a
    // frame then takes about 1 / 0.04 = 25 frames.
    EXPECT_EQ(4, s_nRestStage);
    int up = 0;
    for (; up < 40 && Row() == &DescRest; ++up) Frames(1);
    EXPECT_NEAR(25, up, 1) << "getting up at 0.04 a frame";
    Hold({CTLID_UP}, false);
    EXPECT_EQ(0, s_bRestPulse);
}

TEST_F(HurtStates, AHitWakesTheRestingHero) {
    Frames(90);
    ASSERT_EQ(&DescRest, Row());
    // Flags 0 choose no knock-back row, so the hit only wakes him into waiting.
    Hazard blast(11, 0, {40.0f, 0.0f, 40.15f});
    Frames(2);
    blast.Remove();
    EXPECT_EQ(11, Life());
    EXPECT_EQ(&DescWait, Row());
}

}  // namespace
