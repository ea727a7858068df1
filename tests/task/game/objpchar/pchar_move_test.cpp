// The probes, their tests and the movers against a ground of the test's own.
#include "task/game/objpchar/pchar_move.h"

#include <gtest/gtest.h>

#include "fieldsystem/fieldservice.h"
#include "pchar_fixture.h"

namespace {

// The ground holds a 0.3 floor and a 0.29 floor that sit on either side of a step class boundary,
// and a flagged slope at x 100 to 110. It also has three five-high posts in z 50.02 to 50.2, ahead
// of walkers starting at z 50.
class MoveTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        TestGround ground;
        ground.Floor(10, 0, 20, 10, 0.3f)           // a hop
            .Floor(20, 0, 30, 10, 0.29f)            // a step
            .Floor(100, 0, 110, 10, 0.0f, {FIELDATR_SLOPE})
            .Floor(49.99f, 50.02f, 50.01f, 50.2f, 5.0f)   // a post straight ahead of (50, 50)
            .Floor(69.99f, 50.02f, 70.1f, 50.2f, 5.0f)    // ... also over the + side of (70, 50)
            .Floor(89.9f, 50.02f, 90.1f, 50.2f, 5.0f);    // ... over both sides of (90, 50)
        StartOn(ground);
    }
    // A walker starts on ground height 0, with the given move direction and speed per call.
    static MoveRecord Walker(float x, float z, Vector3 move, float speed) {
        MoveRecord record;
        record.vPos = {x, 0.0f, z};
        record.vMove = move;
        record.fSpeed = speed;
        return record;
    }
};

TEST_F(MoveTest, StepsOfAHopAndOfAStepClassApart) {
    MoveProcResult probe;
    // x 15 is on the 0.3 floor, so the probe classes it as a hop and refuses it. x 25 is on the
    // 0.29 floor, so it is walkable and its height and sector are read.
    ProbeAhead(probe, GetGameRun(), 15, 0, 5, &IsWalkable);
    EXPECT_EQ(2, probe.nStepClass);  // 0.3 up
    EXPECT_EQ(0, probe.bOk);
    ProbeAhead(probe, GetGameRun(), 25, 0, 5, &IsWalkable);
    EXPECT_EQ(1, probe.nStepClass);  // 0.29 up
    EXPECT_EQ(1, probe.bOk);
    EXPECT_NEAR(0.29f, probe.cFDat_.fHeight, 1e-6f);
    EXPECT_EQ(GetGameRun().GetSpaceSystem().GetRoot(), probe.pSector);
}

TEST_F(MoveTest, EveryTestAnswersNothingOffTheField) {
    const ProbeTest tests[] = {&IsWalkable, &IsSwimmable, &IsOnSlope, &IsAboveGround, &IsAirborne, &IsWalkableLow};
    // (250, 0) lies off every floor. Every test must answer 0 whether the probe is below, at or
    // above the ground height.
    for (float y : {-1.0f, 0.0f, 0.5f}) {
        for (ProbeTest test : tests) {
            MoveProcResult probe;
            ProbeAhead(probe, GetGameRun(), 250, y, 0, test);
            EXPECT_EQ(0, probe.bOk) << y;
            EXPECT_EQ(0, test(probe)) << y;
        }
    }
    // Each move leads away from all floors, so the walker keeps his position and bMoved stays 0.
    for (Vector3 move : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{0.7071f, 0, -0.7071f}}) {  // outward
        MoveRecord record = Walker(250, 0, move, 0.11f);
        MoveWalking(record, GetGameRun());
        EXPECT_EQ(0, record.bMoved);
        EXPECT_EQ(250.0f, record.vPos.x);
        EXPECT_EQ(0.0f, record.vPos.z);
    }
}

TEST_F(MoveTest, TheTestsReadTheGroundTheyAreMadeFor) {
    struct Case {
        const char* what;
        float x, y, z, waterLevel;
        int walkable, swimmable, onSlope, aboveGround, airborne, walkableLow;
    } cases[] = {
        {"flat ground", 5, 0, 40, -5, 1, 0, 0, 1, 0, 1},
        {"in the air", 5, 1, 40, -5, 0, 0, 0, 1, 1, 1},
        {"slope", 105, 0, 5, -5, 0, 0, 1, 1, 0, 0},
        {"under deep water", 5, 0, 40, 1, 0, 1, 0, 1, 0, 1},
        {"a hop", 15, 0, 5, -5, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The water level is changed for each case before its six probes.
        GetGameRun().SetWaterLevel(c.waterLevel);
        const int expected[] = {c.walkable, c.swimmable, c.onSlope, c.aboveGround, c.airborne, c.walkableLow};
        const ProbeTest tests[] = {&IsWalkable, &IsSwimmable, &IsOnSlope, &IsAboveGround, &IsAirborne, &IsWalkableLow};
        for (int i = 0; i < 6; ++i) {
            MoveProcResult probe;
            ProbeAhead(probe, GetGameRun(), c.x, c.y, c.z, tests[i]);
            EXPECT_EQ(expected[i], probe.bOk) << c.what << ", test " << i;
        }
    }
}

TEST_F(MoveTest, ABlockedWalkTriesThePlusSideFirstThenTheMinusSide) {
    struct Case {
        const char* what;
        float x;
        int moved;
        float dx;  // the move in x
    } cases[] = {
        {"both sides open: the + side", 50, 1, 0.0739f},
        {"+ side closed: the - side", 70, 1, -0.0739f},
        {"both closed: he stays", 90, 0, 0.0f},
    };
    // The side move is about 0.08 long: √(0.0739² + 0.0306²). It leaves the move direction
    // untouched, as the last two checks show.
    for (const Case& c : cases) {
        MoveRecord record = Walker(c.x, 50, {0, 0, 1}, 0.11f);
        MoveWalking(record, GetGameRun());
        EXPECT_EQ(c.moved, record.bMoved) << c.what;
        EXPECT_NEAR(c.x + c.dx, record.vPos.x, 2e-3f) << c.what;
        EXPECT_NEAR(c.moved ? 50.0306f : 50.0f, record.vPos.z, 1e-3f) << c.what;
        EXPECT_EQ(0.0f, record.vMove.x) << c.what;  // the move direction is never turned
        EXPECT_EQ(1.0f, record.vMove.z) << c.what;
    }
}

TEST_F(MoveTest, AFreeWalkMovesTheSpeedAndStandsOnTheGround) {
    MoveRecord record = Walker(18, 5, {1, 0, 0}, 0.11f);
    record.vPos.y = 0.3f;
    // 20 calls at 0.11 in x take the walker from 18 to 18 + 2.2 = 20.2. Past x 20 he stands on the
    // 0.29 floor.
    for (int i = 0; i < 20; ++i) MoveWalking(record, GetGameRun());  // off the hop onto the step below
    EXPECT_NEAR(20.2f, record.vPos.x, 1e-4f);
    EXPECT_NEAR(0.29f, record.vPos.y, 1e-6f);
}

TEST_F(MoveTest, EachMoverAsksTheGroundAtMostThreeTimes) {
    GetGameRun().SetWaterLevel(-5);
    using Mover = void (*)(MoveRecord&, GameRun&);
    struct Case {
        const char* what;
        Mover mover;
        float x, z;
    } cases[] = {
        {"walk, free", &MoveWalking, 40, 40},      {"walk, blocked on both sides", &MoveWalking, 90, 50},
        {"swim, nothing to swim", &MoveSwimming, 90, 50}, {"slope", &MoveOnSlope, 40, 40},
        {"fall", &MoveFalling, 40, 40},
    };
    for (const Case& c : cases) {
        MoveRecord record = Walker(c.x, c.z, {0, 0, 1}, 0.11f);
        const unsigned before = GetGroundQueryCount();
        c.mover(record, GetGameRun());
        EXPECT_LE(GetGroundQueryCount() - before, 3u) << c.what;
    }
    // A walk blocked on both sides uses exactly three ground queries, no fewer.
    MoveRecord blocked = Walker(90, 50, {0, 0, 1}, 0.11f);
    const unsigned before = GetGroundQueryCount();
    MoveWalking(blocked, GetGameRun());
    EXPECT_EQ(3u, GetGroundQueryCount() - before);
}

TEST_F(MoveTest, SwimmingKeepsToTheWaterLevelAndFallingLandsOnTheGround) {
    GetGameRun().SetWaterLevel(1.0f);
    MoveRecord swimmer = Walker(40, 40, {0, 0, 1}, 0.1f);
    // With the water at 1, the swimmer moves and his height is set to the water level.
    MoveSwimming(swimmer, GetGameRun());
    EXPECT_EQ(1, swimmer.bMoved);
    EXPECT_EQ(1.0f, swimmer.vPos.y);
    GetGameRun().SetWaterLevel(-5.0f);
    MoveRecord faller = Walker(40, 40, {0, 0, 1}, 0.1f);
    faller.vPos.y = 2.0f;
    // At y 2 above ground, the faller moves and keeps his height in this call.
    MoveFalling(faller, GetGameRun());
    EXPECT_EQ(1, faller.bMoved);
    EXPECT_EQ(2.0f, faller.vPos.y);
    faller.vPos.y = -0.5f;  // below the ground: back onto it
    faller.bMoved = 0;
    // At y -0.5, below the ground, he is put back at ground height 0 and bMoved stays 0.
    MoveFalling(faller, GetGameRun());
    EXPECT_EQ(0, faller.bMoved);
    EXPECT_EQ(0.0f, faller.vPos.y);
}

TEST(WaterStepClass, ClassesTheHeightAboveTheWater) {
    const struct {
        float h;
        int expected;
    } cases[] = {{-0.21f, -1}, {-0.2f, 0}, {0.29f, 0}, {0.3f, 1}, {0.99f, 1}, {1.0f, 2}};
    for (const auto& c : cases) EXPECT_EQ(c.expected, WaterStepClass(c.h)) << c.h;
}

}  // namespace
