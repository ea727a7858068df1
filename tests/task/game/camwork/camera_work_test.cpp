// The camera's request record and work machine: the last request of a frame wins, a pending 12
// wins over any work's answer, unlisted modes are dropped, and a change to the current mode does
// nothing.
#include "task/game/camwork/camera_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "task/game/camwork/camwork_back.h"
#include "task/game/camwork/camwork_follow.h"
#include "task/game/camwork/camwork_lockon.h"
#include "task/game/camwork/camwork_lookat.h"
#include "task/game/camwork/camwork_steer.h"
#include "task/game/task_camera.h"

namespace {

// Log shared by all three LoggingWork instances; each Begin and End appends "begin <name>" or "end
// <name>", and Take() empties it so each check sees only the calls made since the last Take.
std::vector<std::string> g_calls;

// A work that answers its mode table and logs its Begin and End.
class LoggingWork : public CameraWork {
public:
    explicit LoggingWork(const char* name) : name_(name) {}
    void Begin(CameraWorkRequest&, CameraModeMachine&) override { g_calls.push_back(std::string("begin ") + name_); }
    void End(CameraWorkRequest&, CameraModeMachine&) override { g_calls.push_back(std::string("end ") + name_); }
    // Every request passes, except that 1 becomes 2 and 4 is dropped.
    int Query(CameraWorkRequest& request, CameraModeMachine&) override {
        // Default (1) is rewritten to MOVE1 (2), and mode 4 answers NONE so the machine drops it;
        // every other request, including the current mode, is returned unchanged.
        if (request.mode == CAMERA_MODE_DEFAULT) return CAMERA_MODE_MOVE1;
        if (request.mode == CAMERA_MODE_4) return CAMERA_MODE_NONE;
        return request.mode;
    }
    const char* name_;
};

// Globals, so Select can install them by address and tests can compare machine.pWork against them.
LoggingWork g_follow("follow"), g_back("back"), g_gameOver("gameover");

// Lists works for only 2, 3 and 12; for any other mode pWork is left as it was, which the talk
// test depends on.
void Select(CameraWorkRequest&, int mode, CameraModeMachine& machine) {
    if (mode == CAMERA_MODE_MOVE1) machine.pWork = &g_follow;
    if (mode == CAMERA_MODE_BACK) machine.pWork = &g_back;
    if (mode == CAMERA_MODE_GAMEOVER) machine.pWork = &g_gameOver;
}

class CameraMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        // Start already begins the follow work, so the log holds "begin follow" when each test
        // starts; tests that check later calls discard it with Take first.
        machine.Start(CAMERA_MODE_MOVE1, &Select, request);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }
    CameraModeMachine machine;
    CameraWorkRequest request;
};

TEST_F(CameraMachineTest, StartBeginsTheSelectedWork) {
    EXPECT_EQ(CAMERA_MODE_MOVE1, machine.mode);
    EXPECT_EQ(&g_follow, machine.pWork);
    EXPECT_EQ(std::vector<std::string>{"begin follow"}, Take());
}

TEST_F(CameraMachineTest, RequestsOfOneFrame) {
    struct Case {
        // Each write is applied to the same request before the single Update of that case.
        std::vector<void (*)(CameraWorkRequest&)> writes;  // in the order of the frame
        int mode;
        std::vector<std::string> calls;
    } cases[] = {
        {{[](CameraWorkRequest& r) { r.RequestGameOver(); }, [](CameraWorkRequest& r) { r.RequestBack(false); }},
         CAMERA_MODE_BACK, {"end follow", "begin back"}},  // the last write wins
        {{[](CameraWorkRequest& r) { r.RequestBack(false); }}, CAMERA_MODE_BACK, {}},  // already current
        {{[](CameraWorkRequest& r) { r.RequestMode4(); }}, CAMERA_MODE_BACK, {}},       // dropped
        {{}, CAMERA_MODE_BACK, {}},
        {{[](CameraWorkRequest& r) { r.RequestDefault(); }}, CAMERA_MODE_MOVE1, {"end back", "begin follow"}},
        {{[](CameraWorkRequest& r) { r.RequestGameOver(); }}, CAMERA_MODE_GAMEOVER, {"end follow", "begin gameover"}},
    };
    // Drops the "begin follow" logged by Start.
    Take();
    // The cases run in order on one machine, each starting from the mode the previous case left:
    // the second case finds BACK already current only because the first installed it.
    for (const Case& c : cases) {
        for (auto write : c.writes) write(request);
        machine.Update(request);
        EXPECT_EQ(c.mode, machine.mode);
        EXPECT_EQ(c.calls, Take());
        // Update clears request.mode back to NONE whether the request was taken, dropped or
        // already current.
        EXPECT_EQ(CAMERA_MODE_NONE, request.mode) << "a request lives one frame";
    }
}

// The test installs Refusing directly, so its Begin is never called; it answers BACK to
// everything, yet the pending GAMEOVER still reaches Select, which installs g_gameOver.
TEST_F(CameraMachineTest, APendingTwelveWinsOverTheWorksAnswer) {
    // A work that refuses everything still gives way to 12.
    class Refusing : public CameraWork {
    public:
        void Begin(CameraWorkRequest&, CameraModeMachine&) override {}
        void End(CameraWorkRequest&, CameraModeMachine&) override {}
        int Query(CameraWorkRequest&, CameraModeMachine&) override { return CAMERA_MODE_BACK; }
    } refusing;
    machine.pWork = &refusing;
    request.RequestGameOver();
    machine.Update(request);
    EXPECT_EQ(CAMERA_MODE_GAMEOVER, machine.mode);
    EXPECT_EQ(&g_gameOver, machine.pWork);
}

TEST_F(CameraMachineTest, AModeWithoutAWorkOfItsOwnKeepsTheCurrentWorkAndBeginsItAgain) {
    Take();
    // Select lists no work for TALK, so pWork stays g_follow, and that same work is ended and
    // begun again under the new mode.
    machine.Change(request, CAMERA_MODE_TALK);  // the test selector lists no work for 15
    EXPECT_EQ(CAMERA_MODE_TALK, machine.mode);
    EXPECT_EQ((std::vector<std::string>{"end follow", "begin follow"}), Take());
    // Changing to NONE logs neither an End nor a Begin.
    machine.Change(request, CAMERA_MODE_NONE);
    EXPECT_TRUE(Take().empty());
}

TEST(SelectCameraWork, EachModeInstallsItsWork) {
    struct Case {
        int mode;
        CameraWork* work;
    } cases[] = {
        {2, &GetMoveCameraWork1()},  {3, &GetBackCameraWork()},      {9, &GetMoveCameraWork3()},
        {10, &GetMoveCameraWork4()}, {11, &GetMoveCameraWork2()},    {12, &GetGameOverCameraWork()},
        {15, &GetTalkCameraWork()},  {16, &GetMoveCameraWork5()},    {5, &GetControlCameraWork()},
        {6, &GetTelescopeCameraWork()}, {7, &GetLookCameraWork()},   {8, &GetLookAtCameraWork()},
        {13, &GetLockOnTargetCameraWork()}, {14, &GetScriptCameraWork()},
    };
    CameraWorkRequest request;
    // A fresh machine for each mode, so the pointer read back can only come from this one call.
    for (const Case& c : cases) {
        CameraModeMachine machine;
        SelectCameraWork(request, c.mode, machine);
        EXPECT_EQ(c.work, machine.pWork) << c.mode;
    }
    // Modes with no work of their own, including out-of-range values, must leave the preset pWork
    // untouched.
    for (int mode : {0, 1, 4, 17, -1}) {
        CameraModeMachine machine;
        machine.pWork = &GetBackCameraWork();
        SelectCameraWork(request, mode, machine);
        EXPECT_EQ(&GetBackCameraWork(), machine.pWork) << mode;
    }
    // Nothing begun: no active flags.
    EXPECT_EQ(0, IsLookWorkActive() + IsTelescopeWorkActive() + IsControlWorkActive());
}

TEST(CameraWorkRequest, SettersWriteTheModeAndTheirParameters) {
    CameraWorkRequest r;
    // Each setter returns 1; a cut (true) leaves flag 0, while a blended request (false) sets it
    // to 1.
    EXPECT_EQ(1, r.RequestBack(true));
    EXPECT_EQ(CAMERA_MODE_BACK, r.mode);
    EXPECT_EQ(0, r.flag) << "a cut does not blend";
    r.RequestBack(false);
    EXPECT_EQ(1, r.flag);
    // Going by the checks, the first three numbers land in vEye, the next three in vTarget, and
    // the last in fSpeed.
    EXPECT_EQ(1, r.RequestLookAt(1, 2, 3, 4, 5, 6, 1, 0.25f));
    EXPECT_EQ(CAMERA_MODE_LOOKAT, r.mode);
    EXPECT_EQ(3.0f, r.vEye.z);
    EXPECT_EQ(4.0f, r.vTarget.x);
    EXPECT_EQ(0.25f, r.fSpeed);
    struct Case {
        // Pointers to the setters that take no arguments, so one loop checks each setter's return
        // value and mode.
        int (CameraWorkRequest::*set)();
        int mode;
    } cases[] = {
        {&CameraWorkRequest::RequestDefault, 1},  {&CameraWorkRequest::RequestMove1, 2},
        {&CameraWorkRequest::RequestMode4, 4},    {&CameraWorkRequest::RequestControl, 5},
        {&CameraWorkRequest::RequestTelescope, 6}, {&CameraWorkRequest::RequestLook, 7},
        {&CameraWorkRequest::RequestMove3, 9},    {&CameraWorkRequest::RequestMove2, 11},
        {&CameraWorkRequest::RequestGameOver, 12}, {&CameraWorkRequest::RequestScript, 14},
        {&CameraWorkRequest::RequestTalk, 15},    {&CameraWorkRequest::RequestMove5, 16},
    };
    // The same record is reused, so each setter must overwrite the mode left by the one before.
    for (const Case& c : cases) {
        EXPECT_EQ(1, (r.*c.set)());
        EXPECT_EQ(c.mode, r.mode);
    }
    // Even a default-constructed Handle is accepted: the setter returns 1 and writes the lock-on
    // mode.
    EXPECT_EQ(1, r.RequestLockOn(Handle()));
    EXPECT_EQ(CAMERA_MODE_LOCKON, r.mode);
}

}  // namespace
