// The lock-on task with category-7 test objects around a target that faces +z: only a candidate
// in front of it is locked, camera-behind switches to the next one touching sphere 2 or, with
// down held, releases, and a locked task that dies hands the lock on.
#include "task/game/camwork/camera_lockon.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "system/control/control_ids.h"
#include "task/game/camera_fixture.h"

namespace {

class LockOnTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartOn();
        hero = &MakeHeroAndCamera(kHero);
        Camera().vEye = kHero + Vector3{0.0f, 1.5f, -2.0f};
        Frames(1);
    }
    bool TouchesSphere(int n, const TestMonster& o) {
        PartnerTable::Iterator it;
        bool found = false;
        for (PartnerRecord* r = it.Begin(Camera().sphere[n].partners, 0); r != nullptr; r = it.Next())
            found = found || r->hTask == o.hTask;
        it.End();
        return found;
    }
    void PressCameraBehind() { PressFor(CTLID_LS); }
    static constexpr Vector3 kHero{100.0f, 0.0f, 100.0f};
    TestTarget* hero = nullptr;
};

TEST_F(LockOnTest, CandidatesBehindOrBesideAreNeverCountedOrLocked) {
    TestMonster& behind = MakeMonster(kHero + Vector3{0.0f, 0.0f, -0.4f});
    TestMonster& beside = MakeMonster(kHero + Vector3{1.5f, 0.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(TouchesSphere(1, behind));
    ASSERT_TRUE(TouchesSphere(1, beside));
    Frames(30);
    EXPECT_EQ(0, Camera().lockOn.nCount);
    PressCameraBehind();
    EXPECT_TRUE(GetLockOnTarget().IsNull());
    EXPECT_TRUE(behind.lockCodes.empty());
    EXPECT_TRUE(beside.lockCodes.empty());
}

TEST_F(LockOnTest, CameraBehindLocksTheFrontCandidateAndSwitchesToTheNextInSphere2) {
    TestMonster& a = MakeMonster(kHero + Vector3{0.0f, 0.0f, 3.0f});
    Frames(5);
    EXPECT_EQ(5, Camera().lockOn.nCount) << "frames with a candidate in front";
    const int lockSounds = SoundCount(LOCKON_SOUND_LOCK);
    PressCameraBehind();
    EXPECT_EQ(a.hTask, GetLockOnTarget());
    EXPECT_EQ(std::vector<int>{1}, a.lockCodes);
    EXPECT_EQ(lockSounds + 1, SoundCount(LOCKON_SOUND_LOCK));
    EXPECT_EQ(CAMERA_MODE_LOCKON, Mode()) << "the lock asks for the lock-on view";

    TestMonster& b = MakeMonster(kHero + Vector3{-2.0f, 0.0f, 4.0f});
    Frames(1);
    ASSERT_TRUE(TouchesSphere(2, a));
    ASSERT_TRUE(TouchesSphere(2, b));
    EXPECT_EQ(b.hTask, Camera().lockOn.hNext);
    PressCameraBehind();
    EXPECT_EQ(b.hTask, GetLockOnTarget());
    EXPECT_EQ((std::vector<int>{1, 0}), a.lockCodes);
    EXPECT_EQ(std::vector<int>{1}, b.lockCodes);
    Frames(1);
    EXPECT_EQ(a.hTask, Camera().lockOn.hNext) << "the next candidate wraps to the list's first";
}

TEST_F(LockOnTest, CameraBehindWithDownHeldOrWithoutAnotherCandidateReleases) {
    TestMonster& a = MakeMonster(kHero + Vector3{0.0f, 0.0f, 3.0f});
    TestMonster& b = MakeMonster(kHero + Vector3{-2.0f, 0.0f, 4.0f});
    Frames(1);
    PressCameraBehind();
    ASSERT_EQ(a.hTask, GetLockOnTarget());
    Frames(1);  // camera-behind let go; b becomes the next candidate
    const int releaseSounds = SoundCount(LOCKON_SOUND_RELEASE);
    HoldControl(CTLID_DOWN, true);
    PressCameraBehind();
    HoldControl(CTLID_DOWN, false);
    EXPECT_TRUE(GetLockOnTarget().IsNull());
    EXPECT_EQ((std::vector<int>{1, 0}), a.lockCodes);
    EXPECT_TRUE(b.lockCodes.empty());
    EXPECT_EQ(releaseSounds + 1, SoundCount(LOCKON_SOUND_RELEASE));
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());

    // Alone in sphere 2: camera-behind releases.
    MsgDelete.Send(b.hTask, Handle());
    Frames(1);
    PressCameraBehind();
    ASSERT_EQ(a.hTask, GetLockOnTarget());
    Frames(1);
    EXPECT_TRUE(Camera().lockOn.hNext.IsNull());
    PressCameraBehind();
    EXPECT_TRUE(GetLockOnTarget().IsNull());
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0}), a.lockCodes);
}

TEST_F(LockOnTest, ALockedTaskThatDiesHandsTheLockToTheNextCandidate) {
    TestMonster& a = MakeMonster(kHero + Vector3{0.0f, 0.0f, 3.0f});
    // Behind the target, yet touching spheres 1 and 2: the hand-over makes no facing test.
    TestMonster& b = MakeMonster(kHero + Vector3{0.0f, 0.0f, -0.4f});
    Frames(1);
    PressCameraBehind();
    ASSERT_EQ(a.hTask, GetLockOnTarget());
    Frames(1);
    ASSERT_EQ(b.hTask, Camera().lockOn.hNext);
    MsgDelete.Send(a.hTask, Handle());
    Frames(1);
    EXPECT_EQ(b.hTask, GetLockOnTarget());
    EXPECT_EQ(std::vector<int>{1}, b.lockCodes);
    // The last one gone too: back to searching.
    MsgDelete.Send(b.hTask, Handle());
    Frames(1);
    EXPECT_TRUE(GetLockOnTarget().IsNull());
}

TEST_F(LockOnTest, AWorkThatDisablesLockOnReleasesTheLockedTaskAndSearchesAgainWhenItEnds) {
    TestMonster& a = MakeMonster(kHero + Vector3{0.0f, 0.0f, 3.0f});
    Frames(1);
    PressCameraBehind();
    ASSERT_EQ(a.hTask, GetLockOnTarget());
    Frames(2);
    hero->request.RequestTalk();
    Frames(1);
    ASSERT_EQ(CAMERA_MODE_TALK, Mode());
    EXPECT_TRUE(GetLockOnTarget().IsNull());
    EXPECT_EQ((std::vector<int>{1, 0}), a.lockCodes) << "the locked task hears its release";
    PressCameraBehind();
    EXPECT_TRUE(GetLockOnTarget().IsNull()) << "no lock while the talk view runs";
    hero->request.RequestDefault();
    Frames(1);
    PressCameraBehind();
    EXPECT_EQ(a.hTask, GetLockOnTarget());
}

// A task at the lock-on's priority that runs before it and deletes a monster once asked.
struct Killer {
    TestMonster* victim = nullptr;
};
Param KillerProc(Handle self) {
    Killer* k = static_cast<Killer*>(PG::GetTaskParam(self));
    if (PG::GetTaskMessage(self).GetType() == TASKMSG_FRAME && k->victim != nullptr) {
        MsgDelete.Send(k->victim->hTask, Handle());
        k->victim = nullptr;
    }
    return 0;
}

// The hit pass listed the monster on sphere 1, then it died before the lock-on ran: it is passed
// over (asking it for its position would find no task).
TEST_F(CameraTest, ACandidateDeletedAfterTheHitPassIsPassedOver) {
    StartOn();
    Killer killer;
    PG::CreateTask(&KillerProc, CAMERA_LOCKON_TASK_PRIORITY, &killer);
    TestTarget& hero = MakeHeroAndCamera({100, 0, 100});
    (void)hero;
    Camera().vEye = {100, 1.5f, 98};
    TestMonster& a = MakeMonster({100, 0, 103});
    TestMonster& b = MakeMonster({100.5f, 0, 104});
    Frames(2);
    killer.victim = &a;
    HoldControl(CTLID_LS, true);
    Frames(1);
    HoldControl(CTLID_LS, false);
    EXPECT_EQ(b.hTask, GetLockOnTarget());
    EXPECT_TRUE(a.lockCodes.empty());
}

}  // namespace
