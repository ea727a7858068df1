// Force feedback: the forces sent to the device, the vibration option, the window messages and
// the countdown task that ends a vibration.
#include "system/control/forcefeedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"
#include "support/stop_matchers.h"
#include "system/control/forcefeedback_timer.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

namespace {

// One force as the haptic device last received it: the direction on each axis and the magnitude.
struct Force {
    int x, y, magnitude;
    bool operator==(const Force&) const = default;
};

// gtest uses this to print a Force in failure messages.
void PrintTo(const Force& f, std::ostream* os) { *os << "(" << f.x << ", " << f.y << ") " << f.magnitude; }

// The countdown task lives in the task system, so each test builds the task system fresh and takes
// it down afterwards. Force feedback is reset inside that span on both sides.
class ForceFeedbackTest : public InputTest {
protected:
    ForceFeedbackTest() {
        StartTaskSystem();
        ResetForceFeedback();
    }
    ~ForceFeedbackTest() override {
        ResetForceFeedback();
        StopTaskSystem();
    }

    // A device with this many force axes, set up as the window is created.
    void CreateWindowWithDevice(int axes) {
        // The device must be attached before the create message, because set-up runs only at
        // window creation, as the no-device test shows.
        haptic().AttachDevice(axes);
        ForceFeedbackWindowHook(WINDOWMSG_CREATE, 0);
    }
    NullHaptic& haptic() { return backend.input.haptic(); }
    Force LastForce() { return {haptic().directionX(), haptic().directionY(), haptic().magnitude()}; }
    // One pass of the task frame, which is what runs the countdown task.
    void Frame() { ExecuteTaskFrame(TaskFrameControl{}); }
    // The tests read priority 14 while the countdown task is parked and 1 once it is counting
    // down.
    int CountdownPriority(const ForceFeedbackTimer& timer) { return RESTCB::GetTask(timer.hTask)->priority; }
};

// Each axis is clamped to ±10000 first, and the magnitude is then the integer square root of
// x²+y². For (20000, -20000) that gives (10000, -10000), and the root of 2e8, about 14142.1,
// truncates to 14142.
TEST_F(ForceFeedbackTest, ForcesAreClampedPerAxisThenGiveTheMagnitude) {
    CreateWindowWithDevice(2);
    ASSERT_EQ(1, IsForceFeedbackDevicePresent());
    struct Case {
        int x, y;
        Force sent;
    };
    const Case cases[] = {
        {20000, -20000, {10000, -10000, 14142}},
        {3000, 4000, {3000, 4000, 5000}},
        {-20000, 5, {-10000, 5, 10000}},
        {1, 1, {1, 1, 1}},  // sqrt(2) cut to an integer
        {0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetForce(c.x, c.y);
        EXPECT_EQ(c.sent, LastForce()) << c.x << ", " << c.y;
    }
}

// On a one-axis device both directions stay 0 and the magnitude is the clamped x with its sign, so
// y is ignored and -20000 gives -10000.
TEST_F(ForceFeedbackTest, OnAOneAxisDeviceOnlyTheClampedXCounts) {
    CreateWindowWithDevice(1);
    SetForce(7000, 9000);
    EXPECT_EQ((Force{0, 0, 7000}), LastForce());
    SetForce(-20000, 20000);
    EXPECT_EQ((Force{0, 0, -10000}), LastForce());
}

// Before window creation presence reads 1. Creation with no device clears it to 0, and from then
// on forces, the countdown and StopForce send and log nothing, even after a device appears later.
TEST_F(ForceFeedbackTest, WithoutADeviceNothingHappensAndNothingFails) {
    SetForce(5000, 5000);  // before the window: present, but no effect yet
    EXPECT_EQ(1, IsForceFeedbackDevicePresent());
    ForceFeedbackWindowHook(WINDOWMSG_CREATE, 0);
    EXPECT_EQ(0, IsForceFeedbackDevicePresent());
    ForceFeedbackTimer timer;
    timer.Start();
    timer.StartVibration(0, 5000, 3);
    for (int i = 0; i < 5; ++i) Frame();
    StopForce();
    SetForceFeedbackEnabled(0);
    // A device attached later is not taken: the set-up ran once, at window creation.
    haptic().AttachDevice(2);
    ForceFeedbackWindowHook(WINDOWMSG_CREATE, 0);
    ForceFeedbackWindowHook(WINDOWMSG_ACTIVATE, 1);
    SetForce(1000, 0);
    EXPECT_EQ(0, IsForceFeedbackDevicePresent());
    EXPECT_EQ(std::vector<std::string>{}, backend.log.entries());
}

// Disabling sends one zero force. While disabled, StartVibration sends nothing but still arms the
// countdown (priority 1 after a frame), and enabling again lets forces through.
TEST_F(ForceFeedbackTest, TurningVibrationOffStopsTheForceAndKeepsItOff) {
    CreateWindowWithDevice(2);
    SetForce(0, 5000);
    SetForceFeedbackEnabled(0);
    EXPECT_EQ((Force{0, 0, 0}), LastForce());
    EXPECT_EQ(0, IsForceFeedbackEnabled());
    const int sent = haptic().forceCount();
    ForceFeedbackTimer timer;
    timer.Start();
    timer.StartVibration(0, 5000, 2);  // arms the countdown all the same
    EXPECT_EQ(sent, haptic().forceCount());
    Frame();
    EXPECT_EQ(1, CountdownPriority(timer));
    SetForceFeedbackEnabled(1);
    SetForce(0, 5000);
    EXPECT_EQ((Force{0, 5000, 5000}), LastForce());
}

// Only activation with a nonzero argument restarts the device, and only destroy closes it. After
// destroy SetForce logs nothing, and presence keeps the value set-up gave it.
TEST_F(ForceFeedbackTest, WindowMessagesReleaseAndRestartTheDevice) {
    CreateWindowWithDevice(2);
    EXPECT_EQ(std::vector<std::string>{"OpenHaptic 2"}, backend.log.entries());
    backend.log.Clear();
    ForceFeedbackWindowHook(WINDOWMSG_ACTIVATE, 0);  // deactivation: nothing
    ForceFeedbackWindowHook(WINDOWMSG_ACTIVATE, 1);
    ForceFeedbackWindowHook(5, 1);                    // any other message: nothing
    ForceFeedbackWindowHook(WINDOWMSG_DESTROY, 0);
    SetForce(1000, 1000);
    EXPECT_EQ((std::vector<std::string>{"HapticRestart", "CloseHaptic"}), backend.log.entries());
    EXPECT_EQ(1, IsForceFeedbackDevicePresent());  // stays as the set-up left it
}

// A count of 10 holds the force through ten frames. The eleventh sends zero, and the task parks at
// 14 again, sending no further forces.
TEST_F(ForceFeedbackTest, AVibrationOfTenFramesStopsElevenPassesLater) {
    CreateWindowWithDevice(2);
    ForceFeedbackTimer timer;
    timer.Start();
    EXPECT_EQ(14, CountdownPriority(timer));
    timer.StartVibration(3000, -4000, 10);
    EXPECT_EQ((Force{3000, -4000, 5000}), LastForce());
    for (int pass = 1; pass <= 10; ++pass) {
        Frame();
        ASSERT_EQ(5000, haptic().magnitude()) << "pass " << pass;
    }
    Frame();
    EXPECT_EQ((Force{0, 0, 0}), LastForce());
    const int sent = haptic().forceCount();
    for (int pass = 0; pass < 5; ++pass) Frame();
    EXPECT_EQ(sent, haptic().forceCount());  // parked at 14 again
    EXPECT_EQ(14, CountdownPriority(timer));
}

// Restarting two frames in replaces the force and resets the count to 3. The force then lasts
// three more frames, not the one left over from the first vibration.
TEST_F(ForceFeedbackTest, ANewVibrationWhileCountingOnlyResetsTheCounter) {
    CreateWindowWithDevice(2);
    ForceFeedbackTimer timer;
    timer.Start();
    timer.StartVibration(0, 1000, 3);
    Frame();
    Frame();
    timer.StartVibration(0, 2000, 3);
    for (int pass = 0; pass < 3; ++pass) Frame();
    EXPECT_EQ(2000, haptic().magnitude());
    Frame();
    EXPECT_EQ(0, haptic().magnitude());
}

// A count of 0 never takes the task off priority 14, so only StopVibration ends the force.
TEST_F(ForceFeedbackTest, ZeroFramesNeverStopsByItself) {
    CreateWindowWithDevice(2);
    ForceFeedbackTimer timer;
    timer.Start();
    timer.StartVibration(0, 5000, 0);
    for (int pass = 0; pass < 50; ++pass) Frame();
    EXPECT_EQ(5000, haptic().magnitude());
    EXPECT_EQ(14, CountdownPriority(timer));
    timer.StopVibration();
    EXPECT_EQ(0, haptic().magnitude());
}

// Message 999 is not one the task handles, so it stops with the state assertion. Stop removes the
// task: its old handle no longer enables, and hTask is null.
TEST_F(ForceFeedbackTest, TheCountdownTaskRefusesOtherMessagesAndStopsWithItsTimer) {
    ForceFeedbackTimer timer;
    timer.Start();
    const Handle task = timer.hTask;
    EXPECT_STOP(P0::SendTaskMessage(task, 999, 0, Handle()), "!\"Invalid State\"");
    timer.Stop();
    EXPECT_FALSE(P0::EnableTaskHandle(task));
    EXPECT_TRUE(timer.hTask.IsNull());
}

}  // namespace
