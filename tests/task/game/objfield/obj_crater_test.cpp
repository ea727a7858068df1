// Craters: in view, eruption 0 sprays every 152 frames (seven rings of three to five bouncing
// violet shots each) and other values throw a damage zone every 92; out of view nothing erupts or
// puffs; the idle puff lies at the crater itself (also on raised ground); strikes spark and delay
// the eruption by a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "field_fixture.h"
#include "task/game/objfield/obj_crater.h"
#include "task/game/task_mt.h"

namespace {

class CraterTest : public FieldObjectTest {
protected:
    static CraterWork& Crater(Handle h) { return FieldWork<CraterWork>(h); }
    // What the crater made in one frame, as it stood then: the shots still at their creation
    // count (their own launch step runs before the crater's frame) and the zones that start now.
    struct Shot {
        int variant;
        Vector3 at;
        float radius;
    };
    struct Made {
        std::vector<Shot> shots, zones;
    };
    Made MadeThisFrame() {
        Made made;
        for (Handle h : RegisteredTasks()) {
            if (ProcessOf(h) == &MtShotLaunchB && WorkOf<MtShotWorkB>(h).nCount == 0) {
                const MtShotWorkB& w = WorkOf<MtShotWorkB>(h);
                made.shots.push_back({w.nVariant, w.vPos, w.cEntry.sphere.radius});
            }
            if (ProcessOf(h) == &MtShotZone && WorkOf<MtShotWorkC>(h).nCount == 0) {
                const MtShotWorkC& w = WorkOf<MtShotWorkC>(h);
                made.zones.push_back({w.nVariant, w.cEntry.GetPosition(), w.fRadius});
            }
        }
        return made;
    }
    // Frames with the crater in the middle sensor; the frames at which it entered `state`, and
    // what it made in each frame.
    std::vector<int> InView(Handle h, int frames, TaskProc state, std::vector<Made>* made = nullptr) {
        std::vector<int> starts;
        for (int n = 1; n <= frames; ++n) {
            const TaskProc before = ProcessOf(h);
            Latch(Crater(h).sphere, 0, SENSOR_MIDDLE);
            Frames(1);
            if (ProcessOf(h) == state && before != state) starts.push_back(n);
            if (made != nullptr) made->push_back(MadeThisFrame());
        }
        return starts;
    }
};

TEST_F(CraterTest, EruptionZeroSpraysEvery152FramesWithSevenRings) {
    const Handle h = CreateCrater(10, 0, 10, 0, "Root");
    std::vector<Made> made;
    const std::vector<int> sprays = InView(h, 152 * 3, &CraterSprayState, &made);
    ASSERT_EQ(3u, sprays.size());
    EXPECT_EQ(91, sprays[0]);
    EXPECT_EQ(152, sprays[1] - sprays[0]);
    EXPECT_EQ(152, sprays[2] - sprays[1]);
    int rings = 0;
    for (const Made& frame : made) {
        EXPECT_TRUE(frame.zones.empty());
        if (frame.shots.empty()) continue;
        ++rings;
        EXPECT_GE(frame.shots.size(), 3u);
        EXPECT_LE(frame.shots.size(), 5u);
        for (const Shot& shot : frame.shots) {
            EXPECT_EQ(1, shot.variant);
            EXPECT_NEAR(0.5f, shot.at.y, 1e-5f);
            EXPECT_NEAR(0.2f, std::hypot(shot.at.x - 10.0f, shot.at.z - 10.0f), 1e-5f);
        }
    }
    EXPECT_EQ(21, rings);
}

TEST_F(CraterTest, OtherEruptionsThrowADamageZoneEvery92Frames) {
    const Handle h = CreateCrater(10, 0, 10, 5, "Root");
    std::vector<Made> made;
    const std::vector<int> zones = InView(h, 92 * 3, &CraterEruptState, &made);
    ASSERT_EQ(3u, zones.size());
    EXPECT_EQ(92, zones[1] - zones[0]);
    EXPECT_EQ(92, zones[2] - zones[1]);
    int thrown = 0;
    for (const Made& frame : made) {
        EXPECT_TRUE(frame.shots.empty());
        for (const Shot& zone : frame.zones) {
            ++thrown;
            EXPECT_EQ(0, zone.variant);
            EXPECT_EQ(10.0f, zone.at.x);
            EXPECT_EQ(1.0f, zone.at.y);
            EXPECT_EQ(10.0f, zone.at.z);
            EXPECT_EQ(2.0f, zone.radius);
        }
    }
    EXPECT_EQ(3, thrown);  // on the frames after 91, 183, 275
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
    InView(h, 30, &CraterSprayState);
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
