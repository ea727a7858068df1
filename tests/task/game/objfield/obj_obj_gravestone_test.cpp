// Gravestones: the push test (flags, strength 2.0, within about 25.8 degrees of the slide
// direction), a slide of 31 frames and 0.9 units with sound 7 and rumble, its label at the end,
// message 666 (0 slides, 1 shatters into five magic pick-ups), walls that stop a slide, strikes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "field_fixture.h"
#include "task/game/objfield/obj_obj_gravestone.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_fielditem.h"

namespace {

class GravestoneTest : public FieldObjectTest {
protected:
    static GravestoneWork& Stone(Handle h) { return FieldWork<GravestoneWork>(h); }
    // The direction is degrees off -z toward +x: 0 gives (0, 0, -1), 90 gives (1, 0, 0). moved
    // starts at 7 so the returned value shows what the handler wrote, while MsgPush itself must
    // answer 0.
    static int Push(Handle h, float degrees, float strength) {
        const float a = degrees * 3.14159265f / 180.0f;
        PushParam push;
        push.vDirection = {std::sin(a), 0, -std::cos(a)};  // about -z
        push.fStrength = strength;
        push.moved = 7;
        EXPECT_EQ(0, MsgPush.Send(h, &push, Handle()));
        return push.moved;
    }
    // Counts the frames spent sliding, capped at 100 so a slide that never ends cannot hang the
    // test.
    int FramesSliding(Handle h) {
        int n = 0;
        while (ProcessOf(h) == &GravestoneSlidingState && n < 100) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(GravestoneTest, SlideDirectionsFollowTheFirstFlagBit) {
    const struct {
        std::uint32_t flags;
        Vector3 direction;
    } cases[] = {{1, {0, 0, -1}}, {2, {-1, 0, 0}}, {4, {0, 0, 1}}, {8, {1, 0, 0}}, {6, {-1, 0, 0}}, {0, {0, 0, 0}}};
    for (const auto& c : cases) {
        const Vector3 d = GravestoneSlideDirection(0.0f, c.flags);
        EXPECT_NEAR(c.direction.x, d.x, 1e-6f) << c.flags;
        EXPECT_NEAR(c.direction.z, d.z, 1e-6f) << c.flags;
    }
}

TEST_F(GravestoneTest, OnlyAStrongPushAlongTheSlideDirectionIsTaken) {
    const struct {
        std::uint32_t flags;
        float degrees, strength;
        int moved;
    } cases[] = {{1, 0, 2.0f, 1}, {1, 20, 2.0f, 1}, {1, 30, 2.0f, 0}, {1, 0, 1.0f, 0}, {0, 0, 2.0f, 0}, {4, 0, 2.0f, 0}};
    for (const auto& c : cases) {
        const Handle h = CreateGravestone("GS", 10, 0, 10, 0, "Root", c.flags);
        EXPECT_EQ(c.moved, Push(h, c.degrees, c.strength)) << c.flags << " " << c.degrees << " " << c.strength;
        EXPECT_EQ(c.moved != 0 ? &GravestoneSlidingState : &GravestoneStandingState, ProcessOf(h));
        DeleteGameObject(Stone(h).entry);
    }
}

TEST_F(GravestoneTest, AShoveSlides31FramesAndNineTenthsThenRunsItsLabel) {
    // "*SIGN" of the stage waits 10 frames and sets LFLG02.
    const Handle h = CreateGravestone("SIGN", 10, 0, 10, 0, "Root", 1);
    ASSERT_EQ(1, Push(h, 0, 2.0f));
    EXPECT_EQ(1, CountSound(GRAVESTONE_SLIDE_SOUND));
    EXPECT_EQ(31, FramesSliding(h));
    EXPECT_EQ(&GravestoneRestingState, ProcessOf(h));
    // A slide of 0.9 toward -z from z 10 ends at 9.1, and x is untouched.
    EXPECT_NEAR(10.0f - 0.9f, Stone(h).sphere.sphere.z, 1e-4f);
    EXPECT_EQ(10.0f, Stone(h).sphere.sphere.x);
    EXPECT_EQ(0, Push(h, 0, 2.0f));  // once only
    EXPECT_EQ(1, CountSound(GRAVESTONE_SLIDE_SOUND));
    // Fifteen frames cover the label's 10-frame wait before the flag, bit 2, is checked.
    Frames(15);
    EXPECT_NE(0u, RunObject().lflg & (1u << 2));
}

TEST_F(GravestoneTest, Message666WithZeroSlidesAStoneWithoutFlagsInPlaceAndNoLabel) {
    const Handle h = CreateGravestone("SIGN", 10, 0, 10, 0, "Root", 0);
    SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());
    EXPECT_EQ(&GravestoneSlidingState, ProcessOf(h));
    SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle());  // ignored while sliding
    EXPECT_EQ(31, FramesSliding(h));
    // With flags 0 the slide direction is zero, so the stone runs its 31 frames without leaving z
    // 10, and no label follows.
    EXPECT_EQ(10.0f, Stone(h).sphere.sphere.z);
    Frames(15);
    EXPECT_EQ(0u, RunObject().lflg & (1u << 2));
}

TEST_F(GravestoneTest, AWallStopsTheSlide) {
    // Sliding along +x (bit 3 with yaw 0) toward the block 2 high from x 40.
    const Handle h = CreateGravestone("GS", 39.8f, 0, 45, 0, "Root", 8);
    // The stone starts 0.2 short of the block. The slide still lasts 31 frames, but it must end
    // short of x 40 and stay at ground height.
    SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());
    EXPECT_EQ(31, FramesSliding(h));
    EXPECT_LT(Stone(h).sphere.sphere.x, 40.0f);
    EXPECT_EQ(0.0f, Stone(h).sphere.sphere.y);
}

TEST_F(GravestoneTest, ShatteringLeavesFiveMagicPickUpsAndSoundSix) {
    const Handle h = CreateGravestone("GS", 10, 0, 10, 0, "Root", 1);
    // The baseline count makes the check exactly five new magic pick-ups.
    const int magic = Count(&FieldItemMagicBounceProc);
    SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle());
    EXPECT_EQ(&GravestoneBreakingState, ProcessOf(h));
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
    EXPECT_EQ(magic + 5, Count(&FieldItemMagicBounceProc));
    EXPECT_EQ(1, CountSound(GRAVESTONE_BREAK_SOUND));
}

TEST_F(GravestoneTest, StrikesSparkWhileStandingOrRestingButNotWhileSliding) {
    const Handle h = CreateGravestone("SIGN", 10, 0, 10, 0, "Root", 1);
    Latch(Stone(h).sphere, 1u << 11);  // a blast
    Frames(1);
    EXPECT_EQ(1, CountSound(GRAVESTONE_STRIKE_SOUND));
    // Once sliding starts, the hero's strike on the second frame adds no strike sound.
    SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());
    Frames(1);
    Latch(Stone(h).sphere, HIT_HERO_ATTACK);
    Frames(1);
    EXPECT_EQ(1, CountSound(GRAVESTONE_STRIKE_SOUND));
    // Runs the slide out to rest, where a strike sparks again.
    FramesSliding(h);
    Latch(Stone(h).sphere, HIT_HERO_ATTACK);
    Frames(1);
    EXPECT_EQ(2, CountSound(GRAVESTONE_STRIKE_SOUND));
}

}  // namespace
