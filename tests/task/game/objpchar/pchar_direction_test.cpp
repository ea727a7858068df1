// The stick in camera terms, the turning rules and the turn away from a solid.
#include "task/game/objpchar/pchar_direction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orvcore.h"
#include "pchar_fixture.h"
#include "system/control/control_ids.h"
#include "task/game/objpchar/pchar_move.h"

namespace {

// Single-precision π, for turning degrees into radians in the cases.
constexpr float kPi = 3.14159265f;

class DirectionTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{});
        // Saved so TearDown can restore the held controls each test overwrites.
        saved_ = GetSystemCore().controlSystem.held;
    }
    void TearDown() override {
        GetSystemCore().controlSystem.held = saved_;
        PlayerTest::TearDown();
    }
    // The stick with these controls held, the camera looking along +z.
    int Stick(std::uint32_t held, PlayerDirections& d) {
        GetSystemCore().controlSystem.held = held;
        // The camera and look-at points fix the ground's axes, so up maps to +z and right to +x.
        return CameraRelativeDirection(d, {0, 0, 0}, {0, 0, -1}, GetSystemCore());
    }
    std::uint32_t saved_ = 0;
};

TEST_F(DirectionTest, TheStickInCameraTerms) {
    const std::uint32_t up = ControlBit(CTLID_UP), down = ControlBit(CTLID_DOWN), left = ControlBit(CTLID_LEFT),
                        right = ControlBit(CTLID_RIGHT);
    struct Case {
        const char* what;
        std::uint32_t held;
        float x, z;
    } cases[] = {
        {"up", up, 0, 1},
        {"down", down, 0, -1},
        {"right", right, 1, 0},
        {"left", left, -1, 0},
        {"up and right: half of each", up | right, 0.5f, 0.5f},
        {"right beats left", left | right, 1, 0},
        {"up beats down", up | down | left, -0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        PlayerDirections d;
        ASSERT_EQ(1, Stick(c.held, d)) << c.what;
        EXPECT_NEAR(c.x, d.vInput.x, 1e-6f) << c.what;
        EXPECT_NEAR(c.z, d.vInput.y, 1e-6f) << c.what;
        EXPECT_NEAR(-c.z, d.vInputPerp.x, 1e-6f) << c.what;
        EXPECT_NEAR(c.x, d.vInputPerp.y, 1e-6f) << c.what;
    }
    PlayerDirections d;
    Stick(up | right, d);
    EXPECT_NEAR(0.7071f, std::hypot(d.vInput.x, d.vInput.y), 1e-4f);
    // Nothing held: 0 and the last input kept.
    EXPECT_EQ(0, Stick(0, d));
    EXPECT_EQ(0.5f, d.vInput.x);
}

TEST_F(DirectionTest, ACameraOnItsOwnLookAtStops) {
    PlayerDirections d;
    // A camera standing on its own look-at point has no direction at all and stops with StopError.
    EXPECT_THROW(CameraRelativeDirection(d, {1, 2, 3}, {1, 2, 3}, GetSystemCore()), StopError);
    // Looking straight down still has a (zero) ground direction and goes on.
    EXPECT_NO_THROW(CameraRelativeDirection(d, {0, 0, 0}, {0, 5, 0}, GetSystemCore()));
}

TEST_F(DirectionTest, TurningTowardTheStick) {
    PlayerDirections d;
    Stick(ControlBit(CTLID_UP), d);  // the stick along +z
    struct Case {
        const char* what;
        float away;     // the facing's angle from the stick, radians
        float turned;   // the angle after one turn
    } cases[] = {
        {"170 degrees: at once", 170 * kPi / 180, 0},
        {"150 degrees: one step", 150 * kPi / 180, 150 * kPi / 180 - 0.16f},
        {"-150 degrees: one step the other way", -150 * kPi / 180, -150 * kPi / 180 + 0.16f},
        {"40 degrees: one step", 40 * kPi / 180, 40 * kPi / 180 - 0.16f},
        {"10 degrees: left alone", 10 * kPi / 180, 10 * kPi / 180},
    };
    for (const Case& c : cases) {
        Vector2 out;
        TurnToward(out, {std::sin(c.away), std::cos(c.away)}, d, 0.16f);
        EXPECT_NEAR(c.turned, std::atan2(out.x, out.y), 1e-4f) << c.what;
        EXPECT_NEAR(1.0f, std::hypot(out.x, out.y), 1e-5f) << c.what;
    }
    MoveRecord record;
    record.vMove = {1, 0, 0};
    TurnMoveDirection(record, d, 0.16f);
    // The move along +x has yaw π/2 and turns one 0.16 step toward the stick's 0.
    EXPECT_NEAR(kPi / 2 - 0.16f, record.fYaw, 1e-4f);
    record.fYaw = 7.0f;
    // The keep-yaw form must leave the record's yaw at 7.0.
    TurnMoveDirectionKeepYaw(record, d, 0.16f);
    EXPECT_EQ(7.0f, record.fYaw);
    Stick(ControlBit(CTLID_LEFT), d);
    SetMoveDirectionFromInput(record, d);
    EXPECT_EQ(-1.0f, record.vMove.x);
    // Yaw is atan2(x, z), so a move along -x gives -π/2.
    EXPECT_NEAR(-kPi / 2, record.fYaw, 1e-5f);
}

TEST_F(DirectionTest, ABumpUndoesTheMoveAndTurnsAwayOnlyAtASlant) {
    ASSERT_EQ(1, Place("40 0 40 0"));
    PlayerWork& work = Work();
    MoveRecord record;
    record.vStartPos = {40, 0, 39};
    struct Case {
        const char* what;
        Vector3 pushOut;  // from the solid toward the hero
        Vector3 facing;
        float turn;       // the facing's turn, radians (positive toward +x)
    } cases[] = {
        {"solid ahead", {0, 0, -1}, {0, 0, 1}, 0},
        {"solid 45 degrees to the right: faced enough, no turn", {-0.7071f, 0, -0.7071f}, {0, 0, 1}, 0},
        {"solid 60 degrees to the right: turns left", {-0.866f, 0, -0.5f}, {0, 0, 1}, -0.2617994f},
        {"solid 60 degrees to the left: turns right", {0.866f, 0, -0.5f}, {0, 0, 1}, 0.2617994f},
    };
    for (const Case& c : cases) {
        // Reset for each case, since BumpTurnAway changes the position and facing.
        work.vPos = {40, 0, 40};
        work.vDir = c.facing;
        work.cEntry.vPushOut = c.pushOut;
        BumpTurnAway(work, record);
        EXPECT_EQ(39.0f, work.vPos.z) << c.what;
        EXPECT_NEAR(c.turn, std::atan2(work.vDir.x, work.vDir.z), 1e-5f) << c.what;
    }
}

}  // namespace
