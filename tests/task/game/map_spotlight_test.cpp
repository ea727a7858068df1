// The spotlight: dark at first; the lamp (item 15) pressed on an item button lights it with sound 23
// and pressed again darkens it; item 15 taken out of the selected slots darkens it; message 666 sets
// the state and the darkness; ground bits 20 and 21 soften the darkness 4 a frame; a target that
// has ended is asked nothing and the light keeps its centre; the delete frees everything.
#include "task/game/map_spotlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "map_fixture.h"
#include "map_target.h"
#include "support/stop_matchers.h"
#include "system/control/control_ids.h"
#include "system/sound/played_sounds.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

class SpotLightTest : public MapTest {
protected:
    static SpotLight& Light(Handle h) { return *EffectWorkOf<SpotLight>(h); }
    // Shown while ATR_HIDE is clear in the draw attribute; ShellShown makes the same test on the
    // shell.
    static bool MaskShown(Handle h) { return (Light(h).pMask->rec.attribute & ATR_HIDE) == 0; }
    static bool ShellShown(Handle h) { return (Light(h).shell.pSprite->rec.attribute & ATR_HIDE) == 0; }
    // Holds X for one frame, then lets go for two, so each call is one press and one release.
    void PressItemButton1() {
        HoldControl(CTLID_X, true);
        Frames(1);
        HoldControl(CTLID_X, false);
        Frames(2);
    }
    // A ground with a patch of bit 20 at x 0-20 and of bit 21 at x 20-40 (z 0-20) given to the root.
    void LayLetteredGround() {
        TestGround ground;
        ground.Floor(0, 0, 20, 20, 0, {FIELDATR_L0}).Floor(20, 0, 40, 20, 0, {FIELDATR_L1});
        folder.Write("lettered.tcs", ground.Image());
        // Loads the written ground as height field 0 and gives it to the Root space, the way a
        // script would.
        ASSERT_EQ(1, RunLines({"@GAME HEIGHTFIELD0 LOAD lettered.tcs", "@GAME SPACE Root HEIGHTFIELD 0"}));
    }
};

TEST_F(SpotLightTest, ANewSpotLightIsDarkWithItsMaskOverTheScreenAndItsShellRoundTheTarget) {
    MapTarget target;
    target.position = {60.0f, 1.0f, 70.0f};
    const Handle h = CreateSpotLight(target.hTask);
    // The light answers 1 to its own name, which is how Named finds it later.
    EXPECT_EQ(1, MsgIsName.Send(h, SPOTLIGHT_NAME, Handle()));
    const SpotLight& w = Light(h);
    EXPECT_FALSE(w.IsLit());
    EXPECT_TRUE(MaskShown(h));
    EXPECT_FALSE(ShellShown(h));
    const Sprite2DDrawRec& mask = w.pMask->rec;
    EXPECT_EQ(SPOTLIGHT_MASK_PRIORITY, SpritePriorityOf(w.pMask));
    EXPECT_EQ(SPOTLIGHT_SHELL_PRIORITY, SpritePriorityOf(w.shell.pSprite));
    // A new light's mask covers the screen at full SPOTLIGHT_DARKNESS.
    EXPECT_EQ(SPOTLIGHT_DARKNESS, mask.alpha);
    EXPECT_EQ(SPOTLIGHT_MASK_COLOUR, mask.colour);
    EXPECT_EQ(512, mask.srcWidth);
    EXPECT_EQ(512, mask.srcHeight);
    EXPECT_NE(0u, w.shell.pSprite->rec.attribute & COMMONMODEL_MODE2_BIT) << "seen from inside";
    EXPECT_FLOAT_EQ(60.0f, w.shell.vPos.x);
    EXPECT_FLOAT_EQ(70.0f, w.shell.vPos.z);
    // It pulses round the target as it moves.
    target.position = {64.0f, 1.0f, 72.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(64.0f, w.shell.vPos.x);
    // One frame in, the scale is expected at the radius plus SPOTLIGHT_PULSE times the sine of
    // SPOTLIGHT_PULSE; EXPECT_NEAR absorbs the rounding of sin.
    EXPECT_NEAR(SPOTLIGHT_RADIUS + SPOTLIGHT_PULSE * std::sin(SPOTLIGHT_PULSE), w.shell.fScale, 1e-5f);
}

TEST_F(SpotLightTest, TheLampPressedTwiceLightsWithSound23AndDarkens) {
    MapTarget target;
    const Handle h = CreateSpotLight(target.hTask);
    // The lamp in the first select slot is what the press reads.
    Data().status.selectItem[0] = SPOTLIGHT_LAMP_ITEM;
    // Counts the sounds played from here on.
    PlayedSounds sounds;
    PressItemButton1();
    EXPECT_TRUE(Light(h).IsLit());
    EXPECT_FALSE(MaskShown(h));
    EXPECT_TRUE(ShellShown(h));
    EXPECT_EQ(1, sounds.Count(SPOTLIGHT_LIGHT_SOUND));
    Frames(5);
    EXPECT_TRUE(Light(h).IsLit()) << "a held or let-go button changes nothing";
    PressItemButton1();
    EXPECT_FALSE(Light(h).IsLit());
    EXPECT_TRUE(MaskShown(h));
    EXPECT_FALSE(ShellShown(h));
    EXPECT_EQ(1, sounds.Count(SPOTLIGHT_LIGHT_SOUND)) << "no sound when darkening";
    // Another item on the button lights nothing.
    Data().status.selectItem[0] = 3;
    PressItemButton1();
    EXPECT_FALSE(Light(h).IsLit());
}

TEST_F(SpotLightTest, TakingTheLampOutOfTheSelectedSlotsDarkensAndPuttingItInLightsNothing) {
    MapTarget target;
    const Handle h = CreateSpotLight(target.hTask);
    // Casts the select-item spell that the light receives when the selected slots change.
    const auto castSelect = [] { CastSpell(GetGameRun().spells, nullptr, SPELL_GAMEDATA_SELECT_ITEM, 0, Handle()); };
    Data().status.selectItem[2] = SPOTLIGHT_LAMP_ITEM;
    // The lamp newly in slot 2 leaves the light dark.
    castSelect();
    EXPECT_FALSE(Light(h).IsLit()) << "putting it in lights nothing";
    // Message value 1 lights it by hand before the next cast.
    PG::SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle());
    castSelect();
    EXPECT_TRUE(Light(h).IsLit()) << "still in a slot";
    // Emptying slot 2 takes the lamp out, so the next cast darkens.
    Data().status.selectItem[2] = SELECT_ITEM_EMPTY;
    castSelect();
    EXPECT_FALSE(Light(h).IsLit());
}

TEST_F(SpotLightTest, Message666SetsTheStateAndTheDarknessInEitherState) {
    MapTarget target;
    const Handle h = CreateSpotLight(target.hTask);
    PlayedSounds sounds;
    const struct {
        int value;
        bool lit;
        int darkness;
    } steps[] = {{1, true, 210}, {11, true, 150}, {2, true, 150}, {0, false, 150}, {12, false, 120}, {10, false, 210}};
    for (const auto& s : steps) {
        EXPECT_EQ(0, PG::SendTaskMessage(h, TASKMSG_NUMBER, s.value, Handle())) << s.value;
        EXPECT_EQ(s.lit, Light(h).IsLit()) << s.value;
        EXPECT_EQ(s.darkness, Light(h).darkness) << s.value;
        Frames(1);
        EXPECT_EQ(s.darkness, Light(h).pMask->rec.alpha) << "the mask follows, value " << s.value;
        // The shell's colour carries the darkness in its top byte: 150 gives 0x96000000.
        EXPECT_EQ(static_cast<std::uint32_t>(s.darkness) << 24, Light(h).shell.pSprite->rec.colour) << s.value;
    }
    // Only row 1 takes the light from dark to lit, and it alone plays sound 23.
    EXPECT_EQ(1, sounds.Count(SPOTLIGHT_LIGHT_SOUND));
}

TEST_F(SpotLightTest, LetteredGroundSoftensTheDarknessFourAFrame) {
    LayLetteredGround();
    const struct {
        float x;
        int target, frames;
    } cases[] = {{10.0f, -60, 15}, {30.0f, -30, 8}};
    for (const auto& c : cases) {
        MapTarget target;
        target.position = {c.x, 0.0f, 10.0f};
        const Handle h = CreateSpotLight(target.hTask);
        Frames(c.frames - 1);
        // A frame short, the offset is 4 a frame so far, held at the target: x 10 gives -56, x 30
        // gives max(-30, -28) = -28.
        EXPECT_EQ(SPOTLIGHT_DARKNESS + std::max(c.target, -SPOTLIGHT_SOFT_STEP * (c.frames - 1)), Light(h).pMask->rec.alpha)
                << "a step short, x " << c.x;
        Frames(1);
        // The last step stops at the target: -30 at x 30, not -32.
        EXPECT_EQ(c.target, Light(h).darknessOffset) << c.x;
        EXPECT_EQ(SPOTLIGHT_DARKNESS + c.target, Light(h).pMask->rec.alpha) << c.x;
        Frames(3);
        EXPECT_EQ(c.target, Light(h).darknessOffset) << "held there, x " << c.x;
        // Off the patch it darkens back the same way.
        target.position = {100.0f, 0.0f, 100.0f};
        Frames(c.frames);
        EXPECT_EQ(0, Light(h).darknessOffset) << c.x;
        target.End();
        // The light is deleted and its target ended, so the next case starts with a fresh light.
        DeleteGameObject(Light(h).entry);
    }
}

TEST_F(SpotLightTest, ASpotLightWhoseTargetEndsKeepsItsCentreAndAsksNothing) {
    MapTarget target;
    target.position = {40.0f, 0.0f, 50.0f};
    const Handle h = CreateSpotLight(target.hTask);
    PG::SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle());
    Frames(2);
    target.End();
    // Asks counted once the target has ended; none may follow.
    const int asks = target.positionAsks;
    Frames(5);
    EXPECT_EQ(asks, target.positionAsks);
    // The centre stays where the target last answered, and the light stays lit.
    EXPECT_FLOAT_EQ(40.0f, Light(h).shell.vPos.x);
    EXPECT_FLOAT_EQ(50.0f, Light(h).shell.vPos.z);
    EXPECT_TRUE(Light(h).IsLit());
}

TEST_F(SpotLightTest, TheDeleteFreesTheFollowTaskAndTheSpellReceiver) {
    MapTarget target;
    const Handle h = CreateSpotLight(target.hTask);
    const Handle hFollow = Light(h).hFollow;
    // The delete must take exactly one registered object away.
    const int before = ObjectCount();
    DeleteGameObject(Light(h).entry);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_FALSE(PG::EnableTaskHandle(hFollow));
    EXPECT_EQ(before - 1, ObjectCount());
    // A later cast of spell 64 reaches no receiver of the spotlight.
    CastSpell(GetGameRun().spells, nullptr, SPELL_GAMEDATA_SELECT_ITEM, 0, Handle());
    // The frames after the cast must run with nothing of the deleted light left to receive it.
    Frames(2);
}

TEST_F(SpotLightTest, TheCommandLightsRoundANamedTaskThatMustExist) {
    PlaceStanding(30.0f, 30.0f);
    EXPECT_EQ(1, Map("SPOTLIGHT PCHR"));
    const Handle h = Named(SPOTLIGHT_NAME);
    ASSERT_FALSE(h.IsNull());
    // After one frame the shell is centred on the named task at x 30.
    Frames(1);
    EXPECT_FLOAT_EQ(30.0f, Light(h).shell.vPos.x);
    // A name with no task stops the command.
    EXPECT_THROW(Map("SPOTLIGHT NOBODY"), StopError);
}

}  // namespace
