// What the liftables share, kind by kind: the put-down's step classes (exactly 0.2 below: set on
// the ground at once; up to 1 below a pot drops and lands intact, a stone or box up to 1.5 below;
// deeper they break, a bomb never), ground above the point lifting it at once, a throw with the
// bounce restarted, and the fatal "0" of `MsgSetPosition` in flight naming the kind's file.
#include <gtest/gtest.h>

#include <string>

#include "common/report.h"
#include "liftable_fixture.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objfield/obj_stone.h"
#include "task/game/objfield/obj_woodenbox.h"

namespace {

// Kind bundles what the two table-driven tests need per liftable: a creator, the ground and flying
// state procs that ProcessOf is compared against, and a fragment of the source file name that the
// stop record must contain.
struct Kind {
    const char* name;
    // Each lambda adapts the kind's own constructor to one signature, with the label "L" and
    // parent "Root"; the pot's constructor takes x, y and z separately, the others take the
    // vector.
    Handle (*create)(Vector3 p);
    TaskProc ground;
    TaskProc flying;
    // file is only searched for as a substring of the record's file, so a full path still matches.
    const char* file;
};

const Kind kPot = {"pot", [](Vector3 p) { return CreatePot("L", p.x, p.y, p.z, 0, "Root"); }, &PotGroundState, &PotFlyingState, "obj_pot"};
const Kind kStone = {"stone", [](Vector3 p) { return CreateStone("L", p, 0, 0, "Root", 0); }, &StoneGroundState, &StoneFlyingState,
                     "obj_stone"};
const Kind kBox = {"box", [](Vector3 p) { return CreateWoodenBox("L", p, 0, "Root"); }, &WoodenBoxGroundState,
                   &WoodenBoxFlyingState, "obj_woodenbox"};
const Kind kBomb = {"bomb", [](Vector3 p) { return CreateBomb("L", p, {0, 0, 1}, 1, "Root", 0); }, &BombGroundState,
                    &BombFlyingState, "obj_bomb"};
const Kind kRock = {"rock", [](Vector3 p) { return CreateRock("L", p, 0, 0, "Root"); }, &RockGroundState, &RockFlyingState,
                    "obj_rock"};

// AtOnce: the object is in its ground state right after PutAt. LandsIntact: it is first in its
// flying state, then ends alive on the ground. Breaks: it flies and is gone afterwards.
enum class Outcome { AtOnce, LandsIntact, Breaks };

using LiftableKindTest = LiftableTest;

TEST_F(LiftableKindTest, PutDownClassesDecideBetweenStandingDroppingIntactAndBreaking) {
    const struct {
        const Kind* kind;
        Vector3 point;  // the put-down point over the flat ground at 0 (or the block 2 high at 45, 45)
        Outcome outcome;
        // restY is the height the survivor must end at exactly: 0 on the flat ground, 2 on the
        // block.
        float restY;
    } cases[] = {
        {&kPot, {20, 0.2f, 20}, Outcome::AtOnce, 0.0f},   // exactly 0.2 below
        {&kPot, {20, 0.5f, 20}, Outcome::LandsIntact, 0.0f},
        {&kPot, {20, 1.0f, 20}, Outcome::LandsIntact, 0.0f},
        {&kPot, {20, 1.05f, 20}, Outcome::Breaks, 0.0f},
        {&kPot, {20, -0.25f, 20}, Outcome::AtOnce, 0.0f},  // ground above: lifted onto it
        {&kPot, {45, 1.5f, 45}, Outcome::AtOnce, 2.0f},
        {&kStone, {20, 0.2f, 20}, Outcome::AtOnce, 0.0f},
        {&kStone, {20, 1.2f, 20}, Outcome::LandsIntact, 0.0f},
        {&kStone, {20, 1.5f, 20}, Outcome::LandsIntact, 0.0f},
        {&kStone, {20, 1.6f, 20}, Outcome::Breaks, 0.0f},
        {&kBox, {20, 0.25f, 20}, Outcome::LandsIntact, 0.0f},
        {&kBox, {20, 1.5f, 20}, Outcome::LandsIntact, 0.0f},
        {&kBox, {20, 1.6f, 20}, Outcome::Breaks, 0.0f},
        {&kBomb, {20, 0.2f, 20}, Outcome::AtOnce, 0.0f},
        {&kBomb, {20, 2.5f, 20}, Outcome::LandsIntact, 0.0f},  // a bomb never breaks on landing
    };
    // Every case spawns a fresh object at (20, 0, 20), so only the put-down point varies. For
    // example, a pot put at y 1.0 falls 1.0 and lands intact, while at 1.05 it breaks.
    for (const auto& c : cases) {
        const Handle h = c.kind->create({20, 0, 20});
        LiftAndCarry(h);
        PutAt(h, c.point);
        // std::to_string prints six decimals, so a failure reads, for example, "pot at 1.050000".
        const std::string what = std::string(c.kind->name) + " at " + std::to_string(c.point.y);
        if (c.outcome == Outcome::AtOnce) {
            EXPECT_EQ(c.kind->ground, ProcessOf(h)) << what;
        } else {
            EXPECT_EQ(c.kind->flying, ProcessOf(h)) << what;
            // Waits at most 60 frames for the flying state to end; the two extra frames let a
            // breaking object finish, so Alive reflects the outcome.
            FramesUntil([&] { return ProcessOf(h) != c.kind->flying; }, 60);
            Frames(2);
        }
        EXPECT_EQ(c.outcome != Outcome::Breaks, Alive(h)) << what;
        if (Alive(h)) {
            EXPECT_EQ(c.kind->ground, ProcessOf(h)) << what;
            // Exact float equality: the object must rest exactly at ground height, with its x
            // taken unchanged from the put-down point.
            EXPECT_EQ(c.restY, At(h).y) << what;
            EXPECT_EQ(c.point.x, At(h).x) << what;
            MsgDelete.Send(h, Handle());
        }
        // Survivors were deleted just above; ClearObjects then empties the field so the next case
        // starts alone.
        ClearObjects();
    }
}

TEST_F(LiftableKindTest, SetPositionInFlightStopsWithZeroNamingTheKindsFile) {
    // The rock is included here although it is absent from the put-down table.
    for (const Kind* kind : {&kPot, &kStone, &kBox, &kBomb, &kRock}) {
        const Handle h = kind->create({20, 0, 20});
        LiftAndCarry(h);
        Throw(h, {0, 0, 1}, 0.05f);
        // ASSERT ends the whole test at the first kind that is not flying after the slow throw.
        ASSERT_EQ(kind->flying, ProcessOf(h)) << kind->name;
        ReportCapture reports;
        const Vector3 to{20, 1, 20};
        try {
            MsgSetPosition.Send(h, &to, Self());
            ADD_FAILURE() << kind->name << ": no stop";
        } catch (const StopError& e) {
            // The stop record's expression text must be the literal "0", and its file must name
            // this kind's source.
            EXPECT_EQ("0", e.record().expr) << kind->name;
            EXPECT_NE(std::string::npos, e.record().file.find(kind->file)) << e.record().file;
        }
        // Even after a caught stop the object is deleted explicitly before clearing.
        MsgDelete.Send(h, Handle());
        ClearObjects();
    }
}

TEST_F(LiftableKindTest, FieldLinesPlaceTheFourKindsInCategoryTwo) {
    // Four field lines, each with its own trailing arguments; the stone gets a parent and BIT(0),
    // the rock a trailing 4.
    ASSERT_EQ(1, RunLines({"@FIELD ITEM POT P1 20 0 20 0", "@FIELD ITEM STONE S1 22 0 20 0 Root BIT(0)",
                           "@FIELD ITEM WOODENBOX B1 24 0 20 0", "@FIELD ITEM ROCK R1 30 0 20 0 4"}));
    const struct {
        const char* name;
        TaskProc ground;
        float y;  // the sphere's centre
    } placed[] = {{"P1", &PotGroundState, 0}, {"S1", &StoneGroundState, 0}, {"B1", &WoodenBoxGroundState, 0}, {"R1", &RockGroundState, 0.7f}};
    for (const auto& p : placed) {
        Handle found;
        // Each registered task is asked for the name, and the last one answering 1 is kept; found
        // stays null if none answers.
        for (Handle h : RegisteredTasks())
            if (MsgIsName.Send(h, p.name, Handle()) == 1) found = h;
        ASSERT_FALSE(found.IsNull()) << p.name;
        EXPECT_EQ(p.ground, ProcessOf(found)) << p.name;
        EXPECT_EQ(p.y, At(found).y) << p.name;
        // The extra checks key on the ground proc: the stone's BIT(0) must become STONE_FLAG_BUGS,
        // and the rock's 4 its variant.
        if (p.ground == &StoneGroundState) {
            EXPECT_EQ(STONE_FLAG_BUGS, FieldWork<StoneWork>(found).flags) << "BIT(0)";
        }
        if (p.ground == &RockGroundState) {
            EXPECT_EQ(4, LiftWorkOf<RockWork>(found)->variant);
        }
    }
}

}  // namespace
