// The camera's lock-on shows the real marks: its search puts a type-0 mark over the candidate
// every 30th frame, the lock puts the marker on the target, and the camera ends the marker.
#include <gtest/gtest.h>

#include "task/game/effect_fixture.h"
#include "system/control/control_ids.h"
#include "task/game/camera_fixture.h"
#include "task/game/camwork/camera_object.h"

namespace {

using LockOnMarksTest = CameraTest;

TEST_F(LockOnMarksTest, TheSearchMarksTheCandidateAndTheLockPutsTheMarkerOnIt) {
    StartOn();
    const Vector3 hero{100.0f, 0.0f, 100.0f};
    MakeHeroAndCamera(hero);
    Camera().vEye = hero + Vector3{0.0f, 1.5f, -2.0f};
    Frames(1);
    TestMonster& a = MakeMonster(hero + Vector3{0.0f, 0.0f, 3.0f});
    int marks = 0;
    for (int frame = 0; frame < 31; ++frame) {
        Frames(1);
        const Handle h = NewestGameObject();
        if (!h.IsNull() && ProcessOf(h) == &MarkTaskProc && EffectWorkOf<MarkWork>(h)->nCount == 0) ++marks;
    }
    EXPECT_EQ(1, marks) << "a type-0 mark every 30th frame of the search";

    HoldControl(CTLID_LS, true);
    Frames(1);
    HoldControl(CTLID_LS, false);
    const Handle hMarker = Camera().lockOn.hMarker;
    ASSERT_TRUE(PG::EnableTaskHandle(hMarker));
    EXPECT_EQ(a.hTask, EffectWorkOf<LockOnMarkerWork>(hMarker)->hTarget);
    Frames(12);
    EXPECT_EQ(&LockOnMarkerSpinProc, ProcessOf(hMarker));

    MsgDelete.Send(a.hTask, Handle());  // the target dies: nobody to hand the lock to
    Frames(2);
    EXPECT_FALSE(PG::EnableTaskHandle(hMarker)) << "the camera ended the marker";
}

}  // namespace
