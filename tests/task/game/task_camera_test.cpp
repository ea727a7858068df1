// The camera task: made by "@CAMERA" "ITEM" for a named target, it is a game object found as
// "CAMERA", applies the frame's view requests, prints a ready "@CAMERA LOOKAT" line on put-down
// and cycles the view-sphere markers on F4.
#include "task/game/task_camera.h"

#include <gtest/gtest.h>

#include "orvservice.h"
#include "support/stop_matchers.h"
#include "support/task_system_start.h"
#include "system/control/control_ids.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/camera_fixture.h"
#include "task/game/camwork/camwork_follow.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

// Starts one camera on the hero at `start`. It then checks four things: the camera's task is what
// both the name lookup and the run's "CAMERA" spell field hold; the mode is MOVE1; each sphere and
// marker matches its row of kCameraSpheres; the markers and the underwater sprite start hidden.
// After three frames the eye must sit kFollowPreset1.fHeight above the target.
TEST_F(CameraTest, ItemMakesTheCameraOnTheNamedTaskWithEyeAndLookAtOnIt) {
    StartOn();
    // With y at 2.0, the eye checked at the end is expected at 2.0 plus the preset height.
    const Vector3 start{100.0f, 2.0f, 120.0f};
    MakeHeroAndCamera(start);
    CameraGlobals& globals = GetCameraGlobals();
    // ASSERT rather than EXPECT: every later check reads the camera object, so the test stops here
    // if none was recorded.
    ASSERT_NE(nullptr, globals.pCamera);
    EXPECT_EQ(globals.hCameraTask, gServicePG.FindSubTask("CAMERA", false));
    EXPECT_EQ(globals.hCameraTask, FindSpellField(RunObject().spells, "CAMERA")->GetTaskHandle());
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
    CameraObject& camera = Camera();
    // The follow work began without a blend from an eye and a look-at both on the target: the
    // look-at is the target itself, not a point pulled towards the origin.
    ExpectNear(start, camera.vLookAt, kEps, "look-at after creation");
    EXPECT_EQ(0, GetFollowState().bBlending);
    // The ternary turns `started == 0` into 1, so this passes only while the move work's `started`
    // is still zero.
    EXPECT_EQ(1, GetMoveCameraWork1().started == 0 ? 1 : 0) << "the first later return has no blend";
    // Sphere i is checked against row i of kCameraSpheres, so the table and the camera's arrays
    // must keep the same order and length.
    for (int i = 0; i < CAMERA_SPHERE_NUM; ++i) {
        EXPECT_EQ(CAMERA_SPHERE_CATEGORY, camera.sphere[i].nCategory) << i;
        EXPECT_EQ(kCameraSpheres[i].dwFlag, camera.sphere[i].dwAttribute) << i;
        EXPECT_EQ(RunObject().GetSpaceSystem().GetRoot(), camera.sphere[i].pSpace) << i;
        // A nonzero AND with ATR_HIDE means the marker sprite is hidden; no sphere marker is shown
        // before F4 is pressed.
        EXPECT_NE(0u, camera.marker[i].pSprite->rec.attribute & ATR_HIDE) << i;
        EXPECT_EQ(kCameraSpheres[i].dwColor, camera.marker[i].pSprite->rec.colour) << i;
    }
    EXPECT_NE(0u, camera.pUnderwater->rec.attribute & ATR_HIDE);
    // Three frames let the follow work run on its own before the eye height is read.
    Frames(3);
    ExpectNear(start, camera.vLookAt, kEps, "the follow camera looks at the target");
    EXPECT_NEAR(start.y + kFollowPreset1.fHeight, camera.vEye.y, kEps);
}

// Only one target is made and the line names NOBODY, so running the ITEM line must end in a stop.
TEST_F(CameraTest, TheItemLinesTaskMustExist) {
    StartOn();
    MakeTarget({100, 0, 100});
    EXPECT_STOP(Run("@CAMERA ITEM CAMERA NOBODY"), "");
}

// Replaces the hero's camera with one on a second target. Both handles of the first camera must go
// dead, the name lookup must find the new task, and two frames later the look-at must be on OTHER
// at (50, 0, 50).
TEST_F(CameraTest, ASecondItemReplacesTheFirstCamera) {
    StartOn();
    MakeHeroAndCamera({100, 0, 100});
    const Handle first = GetCameraGlobals().hCameraTask;
    const CameraObject* firstCamera = GetCameraGlobals().pCamera;
    // The work handle is read now, while the first camera object still exists; only the handle is
    // kept for the check after the replacement.
    const Handle firstWork = firstCamera->hWorkTask;
    MakeTarget({50, 0, 50}, "OTHER");
    // Run answers 1 for a line it accepts.
    EXPECT_EQ(1, Run("@CAMERA ITEM CAMERA OTHER"));
    EXPECT_FALSE(PG::EnableTaskHandle(first));
    EXPECT_FALSE(PG::EnableTaskHandle(firstWork));
    EXPECT_EQ(GetCameraGlobals().hCameraTask, gServicePG.FindSubTask("CAMERA", false));
    Frames(2);
    ExpectNear({50, 0, 50}, Camera().vLookAt, kEps, "the new target");
}

// What a camera holds in the run: its spell field and receiver, PG's tasks, control blocks,
// sprites and memory.
struct CameraHoldings {
    // Free slots in the run's spell field pool; the camera's own "CAMERA" field comes out of it.
    int freeFields = 0;
    int freeReceivers = 0;
    // PG's task, control block and memory-unit use, as printed by PrintTo below.
    PoolUse<PG> pg;
    int freeSprites = 0;
    // The defaulted comparison covers all four members, so ASSERT_EQ can compare two snapshots;
    // PrintTo is the hook gtest uses to print them when they differ.
    bool operator==(const CameraHoldings&) const = default;
    friend void PrintTo(const CameraHoldings& h, std::ostream* out) {
        *out << "free spell fields " << h.freeFields << ", free receivers " << h.freeReceivers << ", free tasks "
             << h.pg.freeTcbs << ", free control blocks " << h.pg.freeCcbs << ", memory units " << h.pg.usedUnits
             << ", free sprites " << h.freeSprites;
    }
};
// The braces follow the member order: fields, receivers, PG use, sprites.
CameraHoldings ReadCameraHoldings(SpellcastingSystem& spells) {
    return {spells.fieldPool.GetFreeCount(), spells.receiverPool.GetFreeCount(), PoolUse<PG>{},
            PG::GetSpriteFreeCount()};
}

// The baseline is taken with one camera running. The hero's camera is then replaced thirty times,
// each time while another work runs, and after every replacement all the pools must read exactly
// as in the baseline: each replaced camera gave back everything it held.
TEST_F(CameraTest, ThirtyItemLinesInOneStayHoldNoMoreThanTheFirst) {
    StartOn();
    MakeHeroAndCamera({100, 0, 100});
    Frames(2);
    SpellcastingSystem& spells = RunObject().spells;
    const CameraHoldings one = ReadCameraHoldings(spells);
    // Each replacement comes while another work runs: the path, the look-at, the telescope.
    const char* const works[] = {"@CAMERA SCRIPT START", "@CAMERA LOOKAT 1 2 3 4 5 6", ""};
    for (int n = 1; n <= 30; ++n) {
        // On the first round the first camera gets the same two path points that every later
        // camera gets right after its ITEM line, so each camera that is replaced holds a path.
        if (n == 1) {
            ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS 90 5 90"));
            ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS 110 5 110"));
        }
        // n % 3 gives the work for each round. n = 1 is the LOOKAT line, n = 2 is the empty entry
        // (the telescope), and n = 3 is SCRIPT START; the pattern then repeats.
        const char* work = works[n % 3];
        if (work[0] != '\0') {
            ASSERT_EQ(1, Run(work)) << work;
        } else {
            // The telescope has no script line, so it is asked for through the first target's
            // request instead.
            targets.front().request.RequestTelescope();
        }
        Frames(2);
        ASSERT_EQ(1, Run("@CAMERA ITEM CAMERA HERO")) << "line " << n;
        ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS 90 5 90"));
        ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS 110 5 110"));
        Frames(2);
        ASSERT_EQ(one, ReadCameraHoldings(spells)) << "after line " << n;
    }
    // After thirty replacements the spell field still points at the newest camera's task.
    EXPECT_EQ(GetCameraGlobals().hCameraTask, FindSpellField(spells, "CAMERA")->GetTaskHandle());
    // Deleted, the camera gives back its field and receiver too.
    MsgDelete.Send(GetCameraGlobals().hCameraTask, Handle());
    EXPECT_EQ(one.freeFields + 1, spells.fieldPool.GetFreeCount());
    EXPECT_EQ(one.freeReceivers + 1, spells.receiverPool.GetFreeCount());
}

// Sends the camera each message it answers, then deletes it. After the delete, its task, work and
// lock-on handles must all be dead, its sprites and memory given back, and the globals and name
// lookup empty.
TEST_F(CameraTest, TaskAnswers) {
    StartOn();
    // Read before the camera exists, so the final check compares against a run without any camera.
    const std::uint32_t usedBefore = PoolUse<PG>::Used();
    MakeHeroAndCamera({100, 0, 100});
    Frames(2);
    const Handle hCamera = GetCameraGlobals().hCameraTask;
    CameraObject& camera = Camera();
    // The answers are the addresses of the camera's own vEye and vDir fields, not copies.
    EXPECT_EQ(&camera.vEye, MsgGetPosition.Send(hCamera, Handle()));
    EXPECT_EQ(&camera.vDir, MsgGetDirection.Send(hCamera, Handle()));
    EXPECT_EQ(1, MsgIsName.Send(hCamera, "CAMERA", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hCamera, "HERO", Handle()));
    EXPECT_EQ(0, PG::SendTaskMessage(hCamera, TASKMSG_NUMBER2, 5, Handle())) << "the follow work takes 667";
    EXPECT_STOP(PG::SendTaskMessage(hCamera, TASKMSG_NUMBER, 0, Handle()), "0");
    // The resident service never answers a name, so "CAMERA" finds the camera alone.
    EXPECT_EQ(hCamera, gServiceP0.FindSubTask("CAMERA", false));

    // Both handles are read before the delete, because the camera object's memory is given back by
    // it.
    const Handle hWork = camera.hWorkTask, hLockOn = camera.lockOn.hTask;
    const int freeSprites = PG::GetSpriteFreeCount();
    MsgDelete.Send(hCamera, Handle());
    EXPECT_FALSE(PG::EnableTaskHandle(hCamera));
    EXPECT_FALSE(PG::EnableTaskHandle(hWork));
    EXPECT_FALSE(PG::EnableTaskHandle(hLockOn));
    // The count grows by one sprite per sphere marker plus one for the underwater sprite that was
    // checked hidden at creation.
    EXPECT_EQ(freeSprites + CAMERA_SPHERE_NUM + 1, PG::GetSpriteFreeCount()) << "markers and tint freed";
    EXPECT_TRUE(gServicePG.FindSubTask("CAMERA", false).IsNull());
    EXPECT_EQ(nullptr, GetCameraGlobals().pCamera);
    EXPECT_EQ(usedBefore, PoolUse<PG>::Used()) << "the camera object's memory is given back";
}

// Resetting the stage service clears the camera pointer but leaves pGameRun on the same run
// object.
TEST_F(CameraTest, AStageResetForgetsTheCameraButKeepsTheRun) {
    StartOn();
    MakeHeroAndCamera({100, 0, 100});
    gServiceP2.Reset();
    EXPECT_EQ(nullptr, GetCameraGlobals().pCamera);
    EXPECT_EQ(&RunObject(), GetCameraGlobals().pGameRun);
}

// Holds C for three frames and releases it for one, capturing stderr throughout. The capture must
// equal one line exactly, so the line is printed once, not once per held frame. The expected text
// is formatted from the eye and look-at as they stand after the last frame, with "@@@@@ " in front
// and a tab between the two points.
TEST_F(CameraTest, PutDownPrintsTheReadyLookAtLineOnlyOnTheFrameItIsPressed) {
    StartOn();
    MakeHeroAndCamera({100, 0, 100});
    Frames(2);
    ::testing::internal::CaptureStderr();
    HoldControl(CTLID_C, true);
    Frames(3);
    HoldControl(CTLID_C, false);
    Frames(1);
    const std::string out = ::testing::internal::GetCapturedStderr();
    const CameraObject& c = Camera();
    char expected[200];
    std::snprintf(expected, sizeof expected, "@@@@@ @CAMERA LOOKAT %f %f %f\t%f %f %f\n", c.vEye.x, c.vEye.y, c.vEye.z,
                  c.vLookAt.x, c.vLookAt.y, c.vLookAt.z);
    EXPECT_EQ(expected, out);
}

// Scans every scancode for the one mapped to VK_CAMERA_DEBUG_VIEW, keeping the last match. It then
// holds that key down for six frames. Each frame shows the next marker in the order 1, 2, 3, 0,
// none, and then wraps back to 1.
TEST_F(CameraTest, F4WaitsAndShowsOneViewSphereAtATimeInTheOrderOneTwoThreeZeroNone) {
    StartOn();
    MakeHeroAndCamera({100, 0, 100});
    int f4 = -1;
    for (int scancode = 0; scancode < KEY_SCANCODE_NUM; ++scancode)
        if (VirtualKeyOfScancode(scancode) == VK_CAMERA_DEBUG_VIEW) f4 = scancode;
    ASSERT_GE(f4, 0);
    // The key stays down across all six frames, and each frame advances the cycle by one step.
    backend.null.input.SetKeyDown(f4, true);
    const int expectedShown[] = {1, 2, 3, 0, -1, 1};
    for (int shown : expectedShown) {
        Frames(1);
        for (int i = 0; i < CAMERA_SPHERE_NUM; ++i)
            EXPECT_EQ(i == shown, (Camera().marker[i].pSprite->rec.attribute & ATR_HIDE) == 0) << shown << " " << i;
    }
    backend.null.input.SetKeyDown(f4, false);
    Frames(1);
    // Six sleeps, one for each frame the key was held, and none for the frame after its release.
    EXPECT_EQ(std::vector<std::uint32_t>(6, CAMERA_DEBUG_SLEEP_MS), CameraSleeps());
}

}  // namespace
