// Craters: in view, eruption 0 sprays every 152 frames (seven rings each) and other values throw
// a damage zone every 92; out of view nothing erupts or puffs; the idle puff lies at the crater
// itself (also on raised ground); strikes spark and delay the eruption by a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_fixture.h"
#include "task/game/objfield/obj_crater.h"

namespace {

class CraterTest : public FieldObjectTest {
protected:
    static CraterWork& Crater(Handle h) { return FieldWork<CraterWork>(h); }
    // Frames with the crater in the middle sensor; the frames at which it entered `state`.
    std::vector<int> InView(Handle h, int frames, TaskProc state, std::string* log) {
        std::vector<int> starts;
        testing::internal::CaptureStderr();
        for (int n = 1; n <= frames; ++n) {
            const TaskProc before = ProcessOf(h);
            Latch(Crater(h).sphere, 0, SENSOR_MIDDLE);
            Frames(1);
            if (ProcessOf(h) == state && before != state) starts.push_back(n);
        }
        *log = testing::internal::GetCapturedStderr();
        return starts;
    }
    static int Occurrences(const std::string& text, const std::string& word) {
        int n = 0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    }
};

TEST_F(CraterTest, EruptionZeroSpraysEvery152FramesWithSevenRings) {
    const Handle h = CreateCrater(10, 0, 10, 0, "Root");
    std::string log;
    const std::vector<int> sprays = InView(h, 152 * 3, &CraterSprayState, &log);
    ASSERT_EQ(3u, sprays.size());
    EXPECT_EQ(91, sprays[0]);
    EXPECT_EQ(152, sprays[1] - sprays[0]);
    EXPECT_EQ(152, sprays[2] - sprays[1]);
    EXPECT_EQ(21, Occurrences(log, "SpawnShotRingB 1 (10, 0, 10) 0.2 "));
    EXPECT_EQ(0, Occurrences(log, "CreateMtShotC"));
}

TEST_F(CraterTest, OtherEruptionsThrowADamageZoneEvery92Frames) {
    const Handle h = CreateCrater(10, 0, 10, 5, "Root");
    std::string log;
    const std::vector<int> zones = InView(h, 92 * 3, &CraterEruptState, &log);
    ASSERT_EQ(3u, zones.size());
    EXPECT_EQ(92, zones[1] - zones[0]);
    EXPECT_EQ(92, zones[2] - zones[1]);
    EXPECT_EQ(3, Occurrences(log, "CreateMtShotC 0 (10, 1, 10) 2"));  // on the frames after 91, 183, 275
}

TEST_F(CraterTest, OutOfViewItNeverEruptsOrPuffs) {
    const Handle h = CreateCrater(10, 0, 10, 0, "Root");
    const int dust = Count(&DustProc);
    Frames(300);
    EXPECT_EQ(&CraterIdleState, ProcessOf(h));
    EXPECT_EQ(dust, Count(&DustProc));
    EXPECT_EQ(ATR_HIDE, Crater(h).pModel->rec.attribute & ATR_HIDE);
    // Into view after 300 frames: it erupts at once.
    Latch(Crater(h).sphere, 0, SENSOR_MIDDLE);
    Frames(1);
    EXPECT_EQ(&CraterSprayState, ProcessOf(h));
}

TEST_F(CraterTest, TheIdlePuffLiesAtTheCraterOnRaisedGround) {
    const Handle h = CreateCrater(45, 2, 45, 0, "Root");
    std::string log;
    InView(h, 30, &CraterSprayState, &log);
    int puffs = 0;
    for (Handle d : RegisteredTasks()) {
        if (ProcessOf(d) != &DustProc) continue;
        ++puffs;
        EXPECT_EQ(45.0f, WorkOf<DustWork>(d).x);
        EXPECT_EQ(2.0f, WorkOf<DustWork>(d).y);  // not 0.32 × 2
        EXPECT_EQ(45.0f, WorkOf<DustWork>(d).z);
    }
    EXPECT_EQ(1, puffs);
}

TEST_F(CraterTest, AStrikeSparksAndTheEruptionWaitsAFrame) {
    const Handle h = CreateCrater(10, 0, 10, 0, "Root");
    Frames(90);  // the counter at 90
    Latch(Crater(h).sphere, HIT_HERO_ATTACK, SENSOR_MIDDLE);
    Frames(1);
    EXPECT_EQ(&CraterIdleState, ProcessOf(h));
    EXPECT_EQ(1, CountSound(CRATER_STRIKE_SOUND));
    Latch(Crater(h).sphere, 0, SENSOR_MIDDLE);
    Frames(1);
    EXPECT_EQ(&CraterSprayState, ProcessOf(h));
    EXPECT_EQ(0, MsgHitTest.Send(h, nullptr, Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, "", Handle()));
}

}  // namespace
