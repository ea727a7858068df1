// The application's life cycle and main loop, driven through the null backend. The callbacks
// write into the backend's log, so one list shows callbacks and device calls in their order.
#include "platform/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/null_backend.h"

namespace {

using Log = std::vector<std::string>;

// Records every callback in the backend's shared log, so callbacks and device calls appear
// interleaved in the order they happened; the public flags let a test choose what each callback
// answers or triggers.
class RecordingCallbacks : public ApplicationCallbacks {
public:
    explicit RecordingCallbacks(NullLog& log) : log_(log) {}

    // The returned flag decides whether opening goes on; when it is false, the opening test
    // expects DeviceDestroyed and CloseWindow to follow.
    bool OnDeviceCreated(GraphicsDevice&, BackBufferSize size) override {
        log_.Add("DeviceCreated " + Size(size));
        return createOk;
    }
    // Called after creation and after each full-screen switch; when it returns false, the tests
    // expect the application to lose the device again.
    bool OnDeviceReset(GraphicsDevice&, BackBufferSize size) override {
        log_.Add("DeviceReset " + Size(size));
        return resetOk;
    }
    void OnDeviceLost() override { log_.Add("DeviceLost"); }
    void OnDeviceDestroyed() override { log_.Add("DeviceDestroyed"); }
    // Keeps each time and elapsed value so the frame test can compare consecutive times; closing
    // here must end the same pass before anything is rendered.
    void OnFrameMove(double time, float elapsed) override {
        log_.Add("FrameMove");
        times.push_back(time);
        elapsedTimes.push_back(elapsed);
        if (closeInFrameMove) application->CloseWindow();
    }
    // Target and z-buffer flags with this colour log as Clear 3 ff000000 1, the third entry of
    // kFrame.
    void OnFrameRender(GraphicsDevice& device, double, float) override {
        log_.Add("FrameRender");
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000, 1.0f);
    }
    void OnKeyboard(const KeyEvent& key) override {
        log_.Add("Key " + std::to_string(key.scancode) + (key.down ? " down" : " up") + (key.alt ? " alt" : "") +
                 (key.repeat ? " repeat" : ""));
    }
    void OnActivate(bool active) override { log_.Add(active ? "Activate 1" : "Activate 0"); }
    void OnMouseClick(int x, int y) override { log_.Add("Click " + std::to_string(x) + " " + std::to_string(y)); }
    // With askAgainOnRefusal, a refusal queues a new request from inside this callback; the tests
    // expect that request to be asked on the next pass rather than looped on within the same pass.
    bool OnCloseRequested() override {
        log_.Add("CloseRequested");
        if (askAgainOnRefusal && !permitClose) application->RequestClose();
        return permitClose;
    }

    // The defaults are success for both device callbacks and permission to close, so each test
    // only sets the case it checks.
    bool createOk = true;
    bool resetOk = true;
    bool permitClose = true;
    bool askAgainOnRefusal = false;
    bool closeInFrameMove = false;
    // Set in SetUp so that callbacks can reach back into the application under test.
    Application* application = nullptr;
    std::vector<double> times;
    std::vector<float> elapsedTimes;

private:
    static std::string Size(BackBufferSize size) {
        return std::to_string(size.width) + "x" + std::to_string(size.height);
    }
    NullLog& log_;
};

// The windowed and full-screen sizes differ, so every log entry shows which size the application
// used.
WindowSettings GameWindow() {
    WindowSettings settings;
    settings.title = "Velmora 3D";
    settings.windowedWidth = 481;
    settings.windowedHeight = 481;
    settings.fullScreenWidth = 640;
    settings.fullScreenHeight = 480;
    return settings;
}

class ApplicationTest : public ::testing::Test {
protected:
    // The callbacks get the application before the application gets the callbacks, because any
    // callback may call RequestClose or CloseWindow.
    void SetUp() override {
        callbacks.application = &app;
        app.SetCallbacks(&callbacks);
    }
    // Opens the game's window and forgets the log of opening.
    void Open() {
        ASSERT_TRUE(app.OpenWindow(GameWindow()));
        backend.log.Clear();
    }

    // Members are built in declaration order: the backend first, because app refers into it and
    // the callbacks write to its log.
    NullBackend backend;
    Application& app = backend.platform.GetApplication();
    RecordingCallbacks callbacks{backend.log};
};

// One pass with callbacks set: move, then render (which clears), then the backend's present.
const Log kFrame = {"FrameMove", "FrameRender", "Clear 3 ff000000 1", "Present"};

// Opening creates the device and then resets it at the windowed size, and only then activates,
// before any frame runs.
TEST_F(ApplicationTest, OpeningCreatesThenResetsTheDeviceAndActivates) {
    ASSERT_TRUE(app.OpenWindow(GameWindow()));
    EXPECT_EQ((Log{"OpenWindow \"Velmora 3D\" 481x481 windowed", "DeviceCreated 481x481", "DeviceReset 481x481",
                   "Activate 1"}),
              backend.log.entries());
    EXPECT_TRUE(app.IsWindowOpen());
    EXPECT_TRUE(app.IsWindowShown());
    EXPECT_TRUE(app.IsActive());
    EXPECT_FALSE(app.IsFullScreen());
}

TEST_F(ApplicationTest, OpeningInFullScreenUsesTheFullScreenSize) {
    WindowSettings settings = GameWindow();
    settings.fullScreen = true;
    ASSERT_TRUE(app.OpenWindow(settings));
    EXPECT_EQ("OpenWindow \"Velmora 3D\" 640x480 full screen", backend.log.entries().at(0));
    EXPECT_EQ("DeviceCreated 640x480", backend.log.entries().at(1));
    EXPECT_TRUE(app.IsFullScreen());
}

// The first pass reports an elapsed time of 0; each later elapsed time is the float difference
// between its time and the previous one, and times never go backwards.
TEST_F(ApplicationTest, EachPassMovesRendersAndPresentsInThatOrder) {
    Open();
    EXPECT_EQ(3, app.RunFrames(3));
    Log expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), kFrame.begin(), kFrame.end());
    EXPECT_EQ(expected, backend.log.entries());
    EXPECT_EQ(3, app.GetFrameCount());
    ASSERT_EQ(3u, callbacks.times.size());
    EXPECT_EQ(0.0f, callbacks.elapsedTimes[0]);
    for (std::size_t i = 1; i < callbacks.times.size(); ++i) {
        EXPECT_GE(callbacks.times[i], callbacks.times[i - 1]);
        EXPECT_FLOAT_EQ(static_cast<float>(callbacks.times[i] - callbacks.times[i - 1]), callbacks.elapsedTimes[i]);
    }
}

// A pacing clock that moves when the pacer sleeps and by 0.1 ms on every read.
double g_pacingNow = 0.0;
int g_pacingSleeps = 0;
double PacingNow() { return g_pacingNow += 0.0001; }
void PacingSleep(double seconds) {
    ++g_pacingSleeps;
    g_pacingNow += seconds;
}

// Unpaced (the default, as in tests) frames run back to back; paced on a window without a swap
// interval (the null window, a headless display) they are held to 60 a second.
TEST_F(ApplicationTest, PacedFramesAreHeldToSixtyASecondAndUnpacedOnesAreNot) {
    // Pacing is off by default; unpaced frames never read this clock, so it stays exactly 0. After
    // 61 paced frames it stands near 61/60 s with one sleep each, and turning pacing off again
    // adds no sleeps.
    EXPECT_FALSE(app.IsPaced());
    g_pacingNow = 0.0;
    g_pacingSleeps = 0;
    Open();
    app.SetPaced(false, PacingClock{&PacingNow, &PacingSleep});
    EXPECT_EQ(30, app.RunFrames(30));
    EXPECT_EQ(0, g_pacingSleeps);
    EXPECT_EQ(0.0, g_pacingNow);

    app.SetPaced(true, PacingClock{&PacingNow, &PacingSleep});
    EXPECT_EQ(61, app.RunFrames(61));
    EXPECT_EQ(61, g_pacingSleeps) << "every frame waits for the next sixtieth";
    EXPECT_NEAR(61.0 / 60.0, g_pacingNow, 0.0005);

    app.SetPaced(false, PacingClock{&PacingNow, &PacingSleep});
    EXPECT_EQ(10, app.RunFrames(10));
    EXPECT_EQ(61, g_pacingSleeps);
}

// On a permitted close the device is lost and destroyed before the window closes; after that, Step
// and RunFrames do nothing and log nothing.
TEST_F(ApplicationTest, PermittedCloseRequestEndsTheLoopAndReleasesTheDevice) {
    Open();
    backend.window.PushCloseRequest();
    app.MainLoop();
    EXPECT_EQ((Log{"CloseRequested", "DeviceLost", "DeviceDestroyed", "CloseWindow"}), backend.log.entries());
    EXPECT_FALSE(app.IsWindowOpen());
    EXPECT_FALSE(backend.window.IsOpen());
    EXPECT_FALSE(app.IsWindowShown());
    // A closed application runs nothing more.
    backend.log.Clear();
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(0, app.RunFrames(5));
    EXPECT_TRUE(backend.log.entries().empty());
}

// A refused request does not skip the frame: the same pass still moves, renders and presents. A
// later RequestClose is asked on the next Step, which then closes and returns false.
TEST_F(ApplicationTest, RefusedCloseRequestKeepsRunningUntilPermittedAndAskedAgain) {
    Open();
    callbacks.permitClose = false;
    backend.window.PushCloseRequest();
    EXPECT_TRUE(app.Step());
    Log expected = {"CloseRequested"};
    expected.insert(expected.end(), kFrame.begin(), kFrame.end());
    EXPECT_EQ(expected, backend.log.entries());
    EXPECT_TRUE(app.IsWindowOpen());

    // The engine permits the close and asks again, as the quit confirmation does.
    callbacks.permitClose = true;
    app.RequestClose();
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(2, backend.log.Count("CloseRequested"));
    EXPECT_EQ(1, backend.log.Count("CloseWindow"));
}

// A request made inside OnCloseRequested waits for the next pass, so three passes ask three times
// and still present three frames.
TEST_F(ApplicationTest, CloseRequestAskedAgainFromItsOwnCallbackWaitsForTheNextPass) {
    Open();
    callbacks.permitClose = false;
    callbacks.askAgainOnRefusal = true;
    app.RequestClose();
    EXPECT_EQ(3, app.RunFrames(3));
    EXPECT_EQ(3, backend.log.Count("CloseRequested"));
    EXPECT_EQ(3, backend.log.Count("Present"));
}

// Two requests from the window and one from the engine in a single pass are asked one by one,
// three times in all.
TEST_F(ApplicationTest, EveryCloseRequestOfAPassIsAskedSeparately) {
    Open();
    callbacks.permitClose = false;
    backend.window.PushCloseRequest();
    backend.window.PushCloseRequest();
    app.RequestClose();
    EXPECT_TRUE(app.Step());
    EXPECT_EQ(3, backend.log.Count("CloseRequested"));
}

// Input reaches the engine in the order the window queued it, all before FrameMove; a second
// deactivation while already inactive is dropped, so only one Activate 0 appears.
TEST_F(ApplicationTest, KeysClicksAndActivationReachTheEngineInOrderBeforeTheFrameMove) {
    Open();
    backend.window.PushKey(41, true, false, false);
    backend.window.PushMouseClick(346, 10);
    backend.window.PushKey(41, true, false, true);
    backend.window.PushKey(61, false, true, false);
    backend.window.PushActivate(false);
    backend.window.PushActivate(false);  // no change: not passed on
    backend.window.PushMouseClick(0, 480);
    EXPECT_TRUE(app.Step());
    Log expected = {"Key 41 down", "Click 346 10", "Key 41 down repeat", "Key 61 up alt", "Activate 0", "Click 0 480"};
    expected.insert(expected.end(), kFrame.begin(), kFrame.end());
    EXPECT_EQ(expected, backend.log.entries());
    EXPECT_FALSE(app.IsActive());

    backend.log.Clear();
    backend.window.PushActivate(true);
    EXPECT_TRUE(app.Step());
    EXPECT_EQ("Activate 1", backend.log.entries().at(0));
    EXPECT_TRUE(app.IsActive());
}

// Each toggle loses the device, switches the window to the other mode's size, and resets the
// device at that size.
TEST_F(ApplicationTest, ToggleFullScreenLosesSwitchesAndResetsTheDevice) {
    Open();
    EXPECT_TRUE(app.ToggleFullScreen());
    EXPECT_TRUE(app.IsFullScreen());
    EXPECT_TRUE(app.ToggleFullScreen());
    EXPECT_FALSE(app.IsFullScreen());
    EXPECT_EQ((Log{"DeviceLost", "SetFullScreen 640x480 full screen", "DeviceReset 640x480", "DeviceLost",
                   "SetFullScreen 481x481 windowed", "DeviceReset 481x481"}),
              backend.log.entries());
}

// When the window refuses the switch, the mode stays windowed and the device is reset at the
// windowed size, so the next Step still runs.
TEST_F(ApplicationTest, FailedFullScreenSwitchKeepsTheModeAndResetsTheDeviceAgain) {
    Open();
    backend.window.SetFullScreenFails(true);
    EXPECT_FALSE(app.ToggleFullScreen());
    EXPECT_FALSE(app.IsFullScreen());
    EXPECT_EQ((Log{"DeviceLost", "SetFullScreen 640x480 full screen", "DeviceReset 481x481"}), backend.log.entries());
    EXPECT_TRUE(app.Step());
}

// When the reset callback refuses, the device is lost again at once, so closing only destroys it
// and DeviceLost appears twice rather than three times.
TEST_F(ApplicationTest, FailedResetAfterToggleIsNotLostTwiceOnClose) {
    Open();
    callbacks.resetOk = false;
    EXPECT_FALSE(app.ToggleFullScreen());
    app.CloseWindow();
    // Lost before the switch, lost again to release what the failed reset made, then only destroyed.
    EXPECT_EQ((Log{"DeviceLost", "SetFullScreen 640x480 full screen", "DeviceReset 640x480", "DeviceLost",
                   "DeviceDestroyed", "CloseWindow"}),
              backend.log.entries());
}

struct OpenFailureCase {
    const char* name;
    bool windowFails;
    bool createOk;
    bool resetOk;
    Log expected;
};

// One fixture serves all three cases: each clears the log and sets its own failure, and every
// failed open must undo what it made, in reverse order, and leave Step returning false.
TEST_F(ApplicationTest, FailedOpeningLeavesNothingOpen) {
    const OpenFailureCase cases[] = {
        {"no window", true, true, true, {"OpenWindow \"Velmora 3D\" 481x481 windowed"}},
        {"device created refused",
         false,
         false,
         true,
         {"OpenWindow \"Velmora 3D\" 481x481 windowed", "DeviceCreated 481x481", "DeviceDestroyed", "CloseWindow"}},
        {"device reset refused",
         false,
         true,
         false,
         {"OpenWindow \"Velmora 3D\" 481x481 windowed", "DeviceCreated 481x481", "DeviceReset 481x481", "DeviceLost",
          "DeviceDestroyed", "CloseWindow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.log.Clear();
        backend.window.SetOpenFails(c.windowFails);
        callbacks.createOk = c.createOk;
        callbacks.resetOk = c.resetOk;
        EXPECT_FALSE(app.OpenWindow(GameWindow()));
        EXPECT_EQ(c.expected, backend.log.entries());
        EXPECT_FALSE(app.IsWindowOpen());
        EXPECT_FALSE(backend.window.IsOpen());
        EXPECT_FALSE(app.Step());
    }
}

// Once FrameMove has closed the window, Step returns false and neither FrameRender nor Present is
// logged.
TEST_F(ApplicationTest, WindowClosedDuringFrameMoveIsNeitherRenderedNorPresented) {
    Open();
    callbacks.closeInFrameMove = true;
    EXPECT_FALSE(app.Step());
    EXPECT_EQ((Log{"FrameMove", "DeviceLost", "DeviceDestroyed", "CloseWindow"}), backend.log.entries());
}

// The close ends the first RunFrames after 0 frames; reopening starts the frame count again at 0.
TEST_F(ApplicationTest, ReopeningAfterCloseStartsAFreshWindow) {
    Open();
    backend.window.PushCloseRequest();
    EXPECT_EQ(0, app.RunFrames(1));
    ASSERT_TRUE(app.OpenWindow(GameWindow()));
    EXPECT_EQ(0, app.GetFrameCount());
    EXPECT_EQ(2, app.RunFrames(2));
}

// Without callbacks a close request is granted at once, and frames still present, but nothing
// clears, because clearing happens only in the recording callback.
TEST(ApplicationDefaults, WithoutCallbacksACloseRequestClosesAtOnce) {
    NullBackend backend;
    Application& app = backend.platform.GetApplication();
    ASSERT_TRUE(app.OpenWindow(GameWindow()));
    EXPECT_EQ(2, app.RunFrames(2));
    backend.window.PushCloseRequest();
    app.MainLoop();
    EXPECT_FALSE(app.IsWindowOpen());
    EXPECT_EQ(2, backend.log.Count("Present"));
    EXPECT_EQ(0, backend.log.Count("Clear 3 ff000000 1"));
}

// Without callbacks a click has no effect, and the pass only presents.
TEST(ApplicationDefaults, WithoutCallbacksAClickIsIgnored) {
    NullBackend backend;
    Application& app = backend.platform.GetApplication();
    ASSERT_TRUE(app.OpenWindow(GameWindow()));
    backend.log.Clear();
    backend.window.PushMouseClick(10, 10);
    EXPECT_TRUE(app.Step());
    EXPECT_EQ((Log{"Present"}), backend.log.entries());
}

}  // namespace
