// Floor switches: the pressers (categories 0 to 2), a press in one frame with its "_ON", the types
// (0 down for good, 1 rising over 11 frames to "_OFF" once nothing stands on it, 2 a plate that
// only attribute 0x2 presses and that thuds otherwise, 3 drawn twice the size with the button
// going down 0.2), and the visibility kept only while up.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "task/game/objfield/obj_mechanism.h"

namespace {

constexpr std::uint32_t kOnFlag = 1u << 3;   // "*SW_ON"
constexpr std::uint32_t kOffFlag = 1u << 4;  // "*SW_OFF"

class MechanismTest : public FieldObjectTest {
protected:
    static MechanismWork& Switch(Handle h) { return FieldWork<MechanismWork>(h); }
    // One frame with something of the categories standing on the switch (new when `fresh`).
    void Stand(Handle h, std::uint32_t categories, std::uint32_t attributes = 0, bool fresh = true) {
        SpaceEntry& s = Switch(h).sphere;
        s.hitCategories.current = categories;
        s.hitCategories.trigger = fresh ? categories : 0;
        s.hitAttributes.current = attributes | SENSOR_MIDDLE;
        s.hitAttributes.trigger = fresh ? attributes : 0;
        Frames(1);
    }
    std::uint32_t TakeLabels() {
        // The talks run at priority 1 of P1 while the switch (priority 4) is paused by them.
        Frames(3);
        const std::uint32_t raised = RunObject().lflg & (kOnFlag | kOffFlag);
        RunObject().lflg &= ~(kOnFlag | kOffFlag);
        return raised;
    }
    static float ButtonY(Handle h) { return Switch(h).pButton->rec.world.matrix.m[3][1]; }
};

TEST_F(MechanismTest, TypesAndPressers) {
    const struct {
        int type;
        std::uint32_t categories, attributes;
        TaskProc after;
        int thuds;
    } cases[] = {
        {0, 1u << 0, 0, &MechanismDownState, 0},        // the hero
        {0, 1u << 1, 0, &MechanismDownState, 0},        // a person
        {1, 1u << 2, 0, &MechanismHeldState, 0},        // a liftable
        {3, 1u << 0, 0, &MechanismDownState, 0},
        {0, 1u << 9, 0, &MechanismUpState, 0},          // a sword swing presses nothing
        {2, 1u << 0, 0, &MechanismUpState, 1},          // the plate thuds
        {2, 1u << 2, MECHANISM_PLATE_BIT, &MechanismDownState, 0},
        {2, 1u << 9, MECHANISM_PLATE_BIT, &MechanismUpState, 0},  // no presser
    };
    for (const auto& c : cases) {
        const Handle h = CreateMechanism("SW", 10, 0, 10, 0, c.type, "Root");
        Stand(h, c.categories, c.attributes);
        Frames(1);  // the pressing frame, if any
        EXPECT_EQ(c.after, ProcessOf(h)) << c.type << " " << c.categories;
        EXPECT_EQ(c.thuds, CountSound(MECHANISM_THUD_SOUND)) << c.type;
        EXPECT_EQ(c.after == &MechanismUpState ? 0u : kOnFlag, TakeLabels()) << c.type << " " << c.categories;
        DeleteGameObject(Switch(h).entry);
        played.Take();
    }
}

TEST_F(MechanismTest, APressTakesOneFrameAndTypeZeroStaysDownForGood) {
    const Handle h = CreateMechanism("SW", 10, 0, 10, 0, 0, "Root");
    Stand(h, HIT_HERO_BODY);
    EXPECT_EQ(&MechanismPressingState, ProcessOf(h));
    Frames(1);
    EXPECT_EQ(&MechanismDownState, ProcessOf(h));
    EXPECT_EQ(MECHANISM_DOWN, Switch(h).offset);
    EXPECT_NEAR(-0.1f, ButtonY(h), 1e-6f);
    EXPECT_EQ(1, CountSound(MECHANISM_SOUND));
    EXPECT_EQ(kOnFlag, TakeLabels());
    for (int i = 0; i < 5; ++i) Stand(h, HIT_HERO_BODY, 0, i % 2 == 0);
    Frames(20);
    EXPECT_EQ(&MechanismDownState, ProcessOf(h));
    EXPECT_EQ(0u, TakeLabels());
}

TEST_F(MechanismTest, TypeOneRisesElevenFramesAfterThePresserLeavesThenRunsItsOff) {
    const Handle h = CreateMechanism("SW", 10, 0, 10, 0, MECHANISM_TYPE_SPRING, "Root");
    Stand(h, 1u << 2);  // a pot put on it
    for (int i = 0; i < 30; ++i) Stand(h, 1u << 2, 0, false);
    EXPECT_EQ(&MechanismHeldState, ProcessOf(h));
    EXPECT_NE(0u, RunObject().lflg & kOnFlag);
    RunObject().lflg &= ~kOnFlag;
    Frames(1);  // the pot is lifted away
    EXPECT_EQ(&MechanismRisingState, ProcessOf(h));
    int frames = 0;
    while (ProcessOf(h) == &MechanismRisingState && frames < 50) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(11, frames);
    EXPECT_EQ(0.0f, Switch(h).offset);
    EXPECT_EQ(&MechanismUpState, ProcessOf(h));
    EXPECT_EQ(2, CountSound(MECHANISM_SOUND));
    EXPECT_EQ(kOffFlag, TakeLabels());
    // A presser that comes back presses it again.
    Stand(h, HIT_HERO_BODY);
    Frames(1);
    EXPECT_EQ(&MechanismHeldState, ProcessOf(h));
}

TEST_F(MechanismTest, APlateThudsOnlyOnTheFirstFrameOfEachTouch) {
    const Handle h = CreateMechanism("SW", 10, 0, 10, 0, MECHANISM_TYPE_PLATE, "Root");
    EXPECT_EQ(0x100000u, Switch(h).pButton->rec.attribute);
    EXPECT_EQ(MECHANISM_PLATE_CELL, Switch(h).pButton->rec.atlasCell);
    EXPECT_EQ(MECHANISM_PLATE_ITEM, Switch(h).pButton->rec.meshIndex);
    EXPECT_EQ(255, Switch(h).pButton->rec.alpha) << "an alpha of 0 draws the plate unseen";
    Stand(h, HIT_HERO_BODY);
    for (int i = 0; i < 5; ++i) Stand(h, HIT_HERO_BODY, 0, false);
    EXPECT_EQ(1, CountSound(MECHANISM_THUD_SOUND));
    Frames(1);
    Stand(h, HIT_HERO_BODY);
    EXPECT_EQ(2, CountSound(MECHANISM_THUD_SOUND));
    // An attribute bit 0x2 that stays on is no new press.
    Stand(h, HIT_HERO_BODY, MECHANISM_PLATE_BIT, false);
    EXPECT_EQ(&MechanismUpState, ProcessOf(h));
}

TEST_F(MechanismTest, TypeThreeIsDrawnTwiceTheSizeWithItsSphereKept) {
    const Handle h = CreateMechanism("SW", 10, 1, 10, 0, MECHANISM_TYPE_LARGE, "Root");
    EXPECT_EQ(MECHANISM_RADIUS, Switch(h).sphere.sphere.radius);
    EXPECT_NEAR(2.0f, Switch(h).pBase->rec.world.matrix.m[0][0], 1e-6f);
    Stand(h, HIT_HERO_BODY);
    Frames(1);
    EXPECT_NEAR(1.0f - 0.2f, ButtonY(h), 1e-6f);
    EXPECT_NEAR(2.0f, Switch(h).pButton->rec.world.matrix.m[1][1], 1e-6f);
}

TEST_F(MechanismTest, VisibilityIsKeptFromTheLastFrameUp) {
    const Handle h = CreateMechanism("SW", 10, 0, 10, 0, 0, "Root");
    Frames(1);
    EXPECT_NE(0u, Switch(h).pBase->rec.attribute & ATR_HIDE);
    Stand(h, HIT_HERO_BODY);  // seen and pressed in one frame
    EXPECT_EQ(0u, Switch(h).pBase->rec.attribute & ATR_HIDE);
    Frames(5);
    EXPECT_EQ(0u, Switch(h).pBase->rec.attribute & ATR_HIDE);
    EXPECT_EQ(0u, Switch(h).pButton->rec.attribute & ATR_HIDE);
}

TEST_F(MechanismTest, DeletingAPressedSwitchRunsNoLabel) {
    const Handle h = CreateMechanism("SW", 10, 0, 10, 0, 0, "Root");
    Stand(h, HIT_HERO_BODY);
    ASSERT_EQ(&MechanismPressingState, ProcessOf(h));
    DeleteGameObject(Switch(h).entry);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(0u, TakeLabels());
    EXPECT_EQ(0, CountSound(MECHANISM_SOUND));
}

}  // namespace
