// Attack switches: the cycle of each mode (toggle, timed, latch) with its labels, sounds and
// pauses, strikes during the pause ignored, the clank of a struck timed or latched switch, the
// glow's cells and pulses, the messages 666 and 999 in the states that take them, and a deletion
// that runs no label.
#include <gtest/gtest.h>

#include <numbers>

#include "field_fixture.h"
#include "task/game/objfield/obj_attackswitch.h"

namespace {

// TakeLabels masks these two bits out of RunObject().lflg and clears them after each read, so
// every check sees only the labels raised since the previous call.
constexpr std::uint32_t kOnFlag = 1u << 3;   // "*SW_ON"
constexpr std::uint32_t kOffFlag = 1u << 4;  // "*SW_OFF"

class AttackSwitchTest : public FieldObjectTest {
protected:
    static AttackSwitchWork& Switch(Handle h) { return FieldWork<AttackSwitchWork>(h); }
    // The hit is latched on the switch's sphere and one frame runs so the switch reads it. By
    // default it is the hero's attack.
    void Strike(Handle h, std::uint32_t category = HIT_HERO_ATTACK) {
        Latch(Switch(h).sphere, category);
        Frames(1);
    }
    // Frames spent in the state from now on (at most 400).
    int FramesIn(Handle h, TaskProc state) {
        // The count stops at 400 so a state that never ends fails the check instead of hanging the
        // test. A switch not in `state` yields 0 at once.
        int n = 0;
        while (ProcessOf(h) == state && n < 400) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // The switch's label flags raised since the last call (the talks given a few frames to run).
    std::uint32_t TakeLabels() {
        // The three frames let the label talks that a state change started finish before the bits
        // are read.
        Frames(3);
        const std::uint32_t raised = RunObject().lflg & (kOnFlag | kOffFlag);
        RunObject().lflg &= ~(kOnFlag | kOffFlag);
        return raised;
    }
    Handle Make(int mode, std::uint32_t flags = 0) {
        // Each switch stands at (10, 0, 10) in "Root". The one frame run here lets its first frame
        // pass before a test inspects its state.
        const Handle h = CreateAttackSwitch("SW", 10, 0, 10, 0, mode, "Root", flags);
        Frames(1);
        return h;
    }
};

TEST_F(AttackSwitchTest, ItIsBuiltWithTheGlowDrawnFromOneCellOfSlotTen) {
    const Handle h = Make(0);
    const AttackSwitchWork& w = Switch(h);
    EXPECT_EQ(ATTACKSWITCH_CATEGORY, w.sphere.nCategory);
    EXPECT_EQ(ATTACKSWITCH_RADIUS, w.sphere.sphere.radius);
    // ATR_HIDE is masked away because whether the glow is hidden depends on the camera, not on how
    // it was built.
    EXPECT_EQ(0x100000u, w.pGlow->rec.attribute & ~ATR_HIDE);  // the word itself, the visibility aside
    EXPECT_EQ(10, w.pGlow->rec.textureSlot);
    EXPECT_EQ(255, w.pGlow->rec.alpha) << "an alpha of 0 draws the glow unseen";
    EXPECT_EQ(1, w.pGlow->rec.atlasCell);
    EXPECT_EQ(ATTACKSWITCH_BASE_ITEM, w.pBase->rec.meshIndex);
    EXPECT_NE(0u, w.pBase->rec.attribute & ATR_ENABLE_VERTEXCOLOR);
    EXPECT_EQ(&SwitchOffState, ProcessOf(h));
    EXPECT_STREQ("*SW", MsgGetLabel.Send(h, Handle()));
}

TEST_F(AttackSwitchTest, ThePulsesSpanTheirRanges) {
    // From the cases, each pulse is centred on its phase-0 colour: grey runs 0x37 to 0xFF around
    // 0x9B, and yellow runs 0xC8 to 0xFF around 0xE3.
    const float half = std::numbers::pi_v<float> / 2.0f;
    const struct {
        std::uint32_t (*pulse)(float);
        float phase;
        std::uint32_t colour;
    } cases[] = {
        {&SwitchGreyPulse, 0.0f, 0xFF9B9B9B},  {&SwitchGreyPulse, half, 0xFFFFFFFF},
        {&SwitchGreyPulse, -half, 0xFF373737}, {&SwitchYellowPulse, 0.0f, 0xFFE3E300},
        {&SwitchYellowPulse, half, 0xFFFFFF00}, {&SwitchYellowPulse, -half, 0xFFC8C800},
    };
    for (const auto& c : cases) EXPECT_EQ(c.colour, c.pulse(c.phase)) << c.phase;
}

TEST_F(AttackSwitchTest, ToggleCyclesThroughAPauseAndIgnoresStrikesInIt) {
    const Handle h = Make(0);
    Strike(h);
    EXPECT_EQ(&SwitchWaitState, ProcessOf(h));
    // While it pauses, the glow is opaque black.
    EXPECT_EQ(0xFF000000u, Switch(h).pGlow->rec.colour);
    EXPECT_EQ(1, CountSound(ATTACKSWITCH_SOUND));
    // This strike adds a frame to the pause but no sound and no state change.
    Strike(h);  // in the pause: nothing
    EXPECT_EQ(30, FramesIn(h, &SwitchWaitState));  // 31 frames with the one above
    EXPECT_EQ(kOnFlag, TakeLabels());
    EXPECT_EQ(&SwitchToggleOnState, ProcessOf(h));
    // Atlas cell 2 shows a toggle that is on; cell 1 shows off.
    EXPECT_EQ(2, Switch(h).pGlow->rec.atlasCell);
    Strike(h);
    EXPECT_EQ(&SwitchWaitState, ProcessOf(h));
    EXPECT_EQ(kOffFlag, TakeLabels());
    EXPECT_EQ(2, CountSound(ATTACKSWITCH_SOUND));
    FramesIn(h, &SwitchWaitState);
    EXPECT_EQ(&SwitchOffState, ProcessOf(h));
    EXPECT_EQ(1, Switch(h).pGlow->rec.atlasCell);
    // Falling back to off after the second pause raises no further label.
    EXPECT_EQ(0u, TakeLabels());
}

TEST_F(AttackSwitchTest, TimedFallsBackOnItsHundredFiftyFirstFrameEvenWhenStruckAgain) {
    const Handle h = Make(ATTACKSWITCH_MODE_TIMED);
    // A category other than the hero's attack also turns the switch on.
    Strike(h, 1u << 11);  // a blast
    EXPECT_EQ(&SwitchTimedOnState, ProcessOf(h));
    // A timed switch that is on glows from atlas cell 0.
    EXPECT_EQ(0, Switch(h).pGlow->rec.atlasCell);
    EXPECT_EQ(kOnFlag, TakeLabels());  // 3 frames
    Strike(h);                          // the clank: it stays on
    // Besides the clank, the second strike adds a second switch sound.
    EXPECT_EQ(2, CountSound(ATTACKSWITCH_SOUND));
    EXPECT_EQ(1, CountSound(ATTACKSWITCH_CLANK_SOUND));
    EXPECT_EQ(&SwitchTimedOnState, ProcessOf(h));
    // TakeLabels' 3 frames, the strike's 1 and these 146 make 150 frames on. The clank did not
    // restart the count.
    Frames(146);
    EXPECT_EQ(&SwitchTimedOnState, ProcessOf(h));
    EXPECT_EQ(0, CountSound(ATTACKSWITCH_TIMEOUT_SOUND));
    Frames(1);  // the 151st
    EXPECT_EQ(&SwitchWaitState, ProcessOf(h));
    EXPECT_EQ(1, CountSound(ATTACKSWITCH_TIMEOUT_SOUND));
    EXPECT_EQ(1, Switch(h).pGlow->rec.atlasCell);
    // The timed counter is reset once it falls back.
    EXPECT_EQ(0, Switch(h).timed);
    EXPECT_EQ(kOffFlag, TakeLabels());
    FramesIn(h, &SwitchWaitState);
    EXPECT_EQ(&SwitchOffState, ProcessOf(h));
}

TEST_F(AttackSwitchTest, LatchStaysOnUntil666ResetsItWithoutALabel) {
    const Handle h = Make(ATTACKSWITCH_MODE_LATCH);
    Strike(h);
    EXPECT_EQ(&SwitchLatchedOnState, ProcessOf(h));
    EXPECT_EQ(ATTACKSWITCH_LATCHED_COLOUR, Switch(h).pGlow->rec.colour);
    EXPECT_EQ(kOnFlag, TakeLabels());
    Strike(h);
    EXPECT_EQ(&SwitchLatchedOnState, ProcessOf(h));
    EXPECT_EQ(1, CountSound(ATTACKSWITCH_CLANK_SOUND));
    Frames(200);
    EXPECT_EQ(&SwitchLatchedOnState, ProcessOf(h));
    // A latched switch holds its colour instead of pulsing.
    EXPECT_EQ(ATTACKSWITCH_LATCHED_COLOUR, Switch(h).pGlow->rec.colour);  // no pulse
    // TASKMSG_NUMBER is taken here with reply 0 and sends the switch straight to off, skipping the
    // pause. The cases below show it refused with -1 when the switch is off.
    EXPECT_EQ(0, SendTaskMessage(h, TASKMSG_NUMBER, 5, Handle()));
    EXPECT_EQ(&SwitchOffState, ProcessOf(h));
    EXPECT_EQ(0u, TakeLabels());
    // Once reset, the switch latches again on the next strike.
    Strike(h);
    EXPECT_EQ(&SwitchLatchedOnState, ProcessOf(h));
}

TEST_F(AttackSwitchTest, FlagBitZeroStartsLatchedWithoutTheOnLabel) {
    const Handle h = Make(ATTACKSWITCH_MODE_LATCH, ATTACKSWITCH_LATCHED_BIT);
    EXPECT_EQ(&SwitchLatchedOnState, ProcessOf(h));
    EXPECT_EQ(0u, TakeLabels());
    EXPECT_EQ(0, CountSound(ATTACKSWITCH_SOUND));
}

TEST_F(AttackSwitchTest, TheHerosBodyDoesNotSwitchIt) {
    const Handle h = Make(0);
    // The hero's body category is ignored; only attack-like hits switch it.
    Latch(Switch(h).sphere, HIT_HERO_BODY);
    Frames(1);
    EXPECT_EQ(&SwitchOffState, ProcessOf(h));
}

TEST_F(AttackSwitchTest, MessagesOnlyWhereTheyBelong) {
    const struct {
        int mode;
        Param type;
        Param reply;
        bool alive;
    } cases[] = {
        {0, TASKMSG_NUMBER, -1, true},                      // 666 to a switch that is off
        {ATTACKSWITCH_MODE_TIMED, TASKMSG_NUMBER, -1, true},
        {0, ATTACKSWITCH_DELETE_MESSAGE, 0, false},         // 999 removes it
        {ATTACKSWITCH_MODE_LATCH, ATTACKSWITCH_DELETE_MESSAGE, 0, false},
    };
    // When the message is refused, the switch stays off and is deleted by hand so the next case
    // starts alone.
    for (const auto& c : cases) {
        const Handle h = Make(c.mode);
        EXPECT_EQ(c.reply, SendTaskMessage(h, c.type, 0, Handle())) << c.mode << " " << c.type;
        EXPECT_EQ(c.alive, Alive(h));
        if (c.alive) {
            EXPECT_EQ(&SwitchOffState, ProcessOf(h));
            DeleteGameObject(Switch(h).entry);
        }
    }
    // No case, including the deletions, raises either label.
    EXPECT_EQ(0u, TakeLabels());
}

TEST_F(AttackSwitchTest, NineNineNineOnASwitchThatIsOffSparksAndRunsNoLabel) {
    const Handle h = Make(0);
    SendTaskMessage(h, ATTACKSWITCH_DELETE_MESSAGE, 0, Handle());
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
    // The spark on deletion plays the switch sound once.
    EXPECT_EQ(1, CountSound(ATTACKSWITCH_SOUND));
    EXPECT_EQ(0u, TakeLabels());
    // 999 to a switch that is on is not taken.
    const Handle on = Make(ATTACKSWITCH_MODE_LATCH);
    Strike(on);
    TakeLabels();
    EXPECT_EQ(-1, SendTaskMessage(on, ATTACKSWITCH_DELETE_MESSAGE, 0, Handle()));
    EXPECT_TRUE(Alive(on));
}

TEST_F(AttackSwitchTest, DeletingASwitchThatIsOnRunsNoLabel) {
    // A timed switch goes straight to its on state when struck, so FramesIn returns 0 for it and
    // it is deleted while still on.
    for (int mode : {0, ATTACKSWITCH_MODE_TIMED}) {
        const Handle h = Make(mode);
        Strike(h);
        FramesIn(h, &SwitchWaitState);
        // This read clears the on label, so the check after deletion sees only what deletion
        // raises.
        TakeLabels();
        DeleteGameObject(Switch(h).entry);
        EXPECT_FALSE(Alive(h));
        EXPECT_EQ(0u, TakeLabels()) << mode;
    }
}

}  // namespace
