// The SDL + OpenGL backend's window, device and main loop. These tests run headless
// (SDL_VIDEODRIVER=offscreen) and once more on the desktop path under Xvfb (x11).
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/presentation.h"
#include "platform/sdl/gl_test_support.h"
#include "platform/sdl/sdl_window.h"

// Lets gtest print a BackBufferPoint as "(x, y)" in failure messages, such as the Points
// comparisons below, instead of as raw bytes; gtest finds it by argument-dependent lookup, so it
// lies outside the anonymous namespace.
void PrintTo(const BackBufferPoint& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

namespace {

// Clears each frame to `colour` and keeps what the back buffer held before presenting.
class ClearingCallbacks : public ApplicationCallbacks {
public:
    // Clears and reads back inside the same render callback, so the read sees this frame's clear
    // colour before the frame is presented; readBack and size are overwritten every frame.
    void OnFrameRender(GraphicsDevice& device, double, float) override {
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, colour, 1.0f);
        readBack = device.ReadBackBuffer(pixels);
        size = device.GetBackBufferSize();
    }
    // Events are kept in arrival order, so a test can check both the order and the fields of each
    // one.
    void OnKeyboard(const KeyEvent& key) override { keys.push_back(key); }
    void OnMouseClick(int x, int y) override { clicks.push_back(BackBufferPoint{x, y}); }
    void OnDeviceLost() override { ++lost; }
    void OnDeviceDestroyed() override { ++destroyed; }
    // Each request is counted whether or not it is granted; returning false keeps the window open,
    // as CloseButtonIsOneCloseRequestAndMayBeRefused relies on.
    bool OnCloseRequested() override {
        ++closeRequests;
        return permitClose;
    }

    // Colours are 0xAARRGGBB; the top byte is alpha, which the back buffer does not keep.
    std::uint32_t colour = 0xff000000;
    // False until the first frame has rendered, and false after any frame whose read-back failed.
    bool readBack = false;
    std::vector<std::uint32_t> pixels;
    BackBufferSize size;
    std::vector<KeyEvent> keys;
    std::vector<BackBufferPoint> clicks;
    // OnDeviceLost counts; the full-screen test expects one per toggle and the quit test one on
    // close.
    int lost = 0;
    int destroyed = 0;
    int closeRequests = 0;
    bool permitClose = true;
};

// Each test gets a fresh backend, initialised in SetUp; a failed Initialize stops the test before
// any window is opened.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Initialize());
        app.SetCallbacks(&callbacks);
    }
    // callbacks is declared after backend, so it is destroyed first; detaching it here keeps the
    // application from holding a pointer to a destroyed object while backend is torn down.
    void TearDown() override { app.SetCallbacks(nullptr); }

    SdlBackend backend;
    // Bound during construction in declaration order, which puts it after backend; declaring it
    // above backend would bind to an unconstructed object.
    Application& app = backend.platform().GetApplication();
    ClearingCallbacks callbacks;
};

// SDL_PushEvent returns 1 when the event is queued; an ASSERT inside this void helper ends only
// the helper, not the calling test.
void PushEvent(SDL_Event event) { ASSERT_EQ(1, SDL_PushEvent(&event)); }

SDL_Event QuitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// Targets the current GL window by its SDL ID so the application can match the event to its
// window; it must be built after OpenWindow has made that window current.
SDL_Event WindowCloseEvent() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return event;
}

TEST_F(SdlWindowTest, OpensTheTitledWindowAndReadsBackEachClearColour) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(64, 48)));
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ("Velmora 3D", SDL_GetWindowTitle(window));
    EXPECT_TRUE(app.IsWindowShown());
    // The driver is the one the environment names (offscreen here, x11 under Xvfb).
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        EXPECT_STREQ(driver, SDL_GetCurrentVideoDriver());
    }

    // The last colour has alpha 0, so the expected pixel ORs in 0xff000000: 0x00c08040 must read
    // back as 0xffc08040.
    const std::uint32_t colours[] = {0xff000000, 0xffffffff, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xff102030,
                                     0x00c08040};  // alpha is not kept by the back buffer
    for (std::uint32_t colour : colours) {
        SCOPED_TRACE(colour);
        callbacks.colour = colour;
        // One Step handles pending events and runs one frame, so each colour is cleared and read
        // back exactly once.
        ASSERT_TRUE(app.Step());
        ASSERT_TRUE(callbacks.readBack);
        EXPECT_EQ(64, callbacks.size.width);
        EXPECT_EQ(48, callbacks.size.height);
        // 64 × 48 = 3072 pixels, one per back-buffer pixel.
        ASSERT_EQ(64u * 48u, callbacks.pixels.size());
        const std::uint32_t expected = colour | 0xff000000u;
        int wrong = 0;
        // Counting mismatches gives one failure per colour rather than up to 3072.
        for (std::uint32_t pixel : callbacks.pixels) wrong += pixel != expected ? 1 : 0;
        EXPECT_EQ(0, wrong) << std::hex << "first pixel " << callbacks.pixels[0];
    }
}

// Rows come back top-down: a clear limited to the upper half shows in the first rows.
TEST_F(SdlWindowTest, ReadBackRowsRunTopDown) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(16, 8)));
    GraphicsDevice& device = backend.platform().GetGraphics();
    device.Clear(CLEAR_TARGET, 0xff000000, 1.0f);
    device.SetViewport(Viewport{0, 0, 16, 4, 0.0f, 1.0f});  // the upper half: y grows downwards
    device.Clear(CLEAR_TARGET, 0xffff0000, 1.0f);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device.ReadBackBuffer(pixels));
    ASSERT_EQ(16u * 8u, pixels.size());
    // Index = row × 16 + column: 0 and 3 × 16 + 15 = 63 are the first and last pixels of rows 0 to
    // 3, and 64 and 127 those of rows 4 to 7.
    EXPECT_EQ(0xffff0000u, pixels[0]);
    EXPECT_EQ(0xffff0000u, pixels[3 * 16 + 15]);
    EXPECT_EQ(0xff000000u, pixels[4 * 16]);
    EXPECT_EQ(0xff000000u, pixels[7 * 16 + 15]);
}

TEST_F(SdlWindowTest, QuitEventIsACloseRequestThatEndsTheLoop) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(32, 32)));
    // RunFrames returns how many frames it ran.
    EXPECT_EQ(2, app.RunFrames(2));
    PushEvent(QuitEvent());
    // MainLoop returns only after the queued SDL_QUIT has been granted as a close request; the
    // window is then closed, so the device is lost and destroyed once each and no GL window stays
    // current.
    app.MainLoop();
    EXPECT_EQ(1, callbacks.closeRequests);
    EXPECT_EQ(1, callbacks.lost);
    EXPECT_EQ(1, callbacks.destroyed);
    EXPECT_FALSE(app.IsWindowOpen());
    EXPECT_EQ(nullptr, SDL_GL_GetCurrentWindow());
}

TEST_F(SdlWindowTest, CloseButtonIsOneCloseRequestAndMayBeRefused) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(32, 32)));
    callbacks.permitClose = false;
    PushEvent(WindowCloseEvent());
    // The refused request leaves the loop running; the second Step has no new event, so the count
    // staying at 1 shows one close event makes exactly one request.
    EXPECT_TRUE(app.Step());
    EXPECT_TRUE(app.Step());
    EXPECT_EQ(1, callbacks.closeRequests);
    // SDL must not add an SDL_QUIT of its own when the last window is closed.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, SDL_TRUE));
    EXPECT_TRUE(app.IsWindowShown());

    callbacks.permitClose = true;
    PushEvent(WindowCloseEvent());
    // Once granted, Step returns false to end the loop.
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(2, callbacks.closeRequests);
}

// Both events are queued before one Step, so they arrive in queue order: keys[0] is the down with
// the left Alt and repeat set, keys[1] the up with neither.
TEST_F(SdlWindowTest, KeyEventsReachTheKeyboardCallback) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(32, 32)));
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_F5;
    event.key.keysym.mod = KMOD_LALT;
    event.key.repeat = 1;
    PushEvent(event);
    event.type = SDL_KEYUP;
    event.key.keysym.mod = KMOD_NONE;
    event.key.repeat = 0;
    PushEvent(event);
    ASSERT_TRUE(app.Step());
    ASSERT_EQ(2u, callbacks.keys.size());
    EXPECT_EQ(SDL_SCANCODE_F5, callbacks.keys[0].scancode);
    EXPECT_TRUE(callbacks.keys[0].down);
    EXPECT_TRUE(callbacks.keys[0].alt);
    EXPECT_TRUE(callbacks.keys[0].repeat);
    EXPECT_FALSE(callbacks.keys[1].down);
    EXPECT_FALSE(callbacks.keys[1].alt);
    EXPECT_FALSE(callbacks.keys[1].repeat);
}

// x and y are window coordinates; state is derived from type so down and up events stay
// consistent.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Pushes a left click at each window point and runs one pass; the back-buffer points that came.
std::vector<BackBufferPoint> Click(Application& app, ClearingCallbacks& callbacks,
                                   std::initializer_list<std::pair<int, int>> points) {
    // Cleared first, so the result holds only the clicks from this pass.
    callbacks.clicks.clear();
    for (const auto& [x, y] : points) {
        SDL_Event event = MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        SDL_PushEvent(&event);
    }
    // EXPECT rather than ASSERT because an ASSERT cannot return from a helper that returns a
    // value; all points are pushed before this single Step.
    EXPECT_TRUE(app.Step());
    return callbacks.clicks;
}

using Points = std::vector<BackBufferPoint>;

// Right and middle presses and the left release are dropped, leaving only the left press at (10,
// 20); at 64 × 48 window points map one to one, so any x outside 0 to 63 or y outside 0 to 47 is
// no click.
TEST_F(SdlWindowTest, OnlyTheLeftButtonGoingDownIsAClick) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(64, 48)));
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5));
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    PushEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
    ASSERT_TRUE(app.Step());
    EXPECT_EQ((Points{{10, 20}}), callbacks.clicks);
    EXPECT_EQ((Points{{0, 0}, {63, 47}}), Click(app, callbacks, {{0, 0}, {63, 47}}));
    EXPECT_EQ(Points{}, Click(app, callbacks, {{64, 10}, {10, 48}, {-1, 10}}));
}

// Full screen shows the 640 × 480 back buffer scaled over the desktop: window points are traced
// back to the buffer through the picture, and points on a bar are no clicks.
TEST_F(SdlWindowTest, ClicksInFullScreenArePointsOfTheScaledPicture) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(64, 48)));
    ASSERT_TRUE(app.ToggleFullScreen());
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // The picture is where FitPicture places the 640 × 480 buffer in the full-screen window; right
    // and bottom are its last pixels, so a picture with left 240 and width 1440 has right 1679.
    const PictureRect picture = FitPicture(640, 480, width, height);
    ASSERT_GT(picture.width, 0);
    const int right = picture.left + picture.width - 1;
    const int bottom = picture.top + picture.height - 1;
    EXPECT_EQ((Points{{0, 0}, {639, 479}, {0, 479}, {639, 0}}),
              Click(app, callbacks,
                    {{picture.left, picture.top}, {right, bottom}, {picture.left, bottom}, {right, picture.top}}));
    // Scaling rounds, so the centre is accepted within one pixel of (320, 240).
    const Points centre = Click(app, callbacks, {{picture.left + picture.width / 2, picture.top + picture.height / 2}});
    ASSERT_EQ(1u, centre.size());
    EXPECT_NEAR(320, centre[0].x, 1);
    EXPECT_NEAR(240, centre[0].y, 1);
    // Beside the picture: the bars, if the desktop's aspect leaves any, and outside the window.
    EXPECT_EQ(Points{}, Click(app, callbacks, {{picture.left - 1, picture.top}, {right + 1, picture.top},
                                               {picture.left, picture.top - 1}, {picture.left, bottom + 1}}));
}

// A window stretched to another aspect shows the picture between bars; clicks on them are dropped.
TEST_F(SdlWindowTest, ClicksOnTheBarsOfAWiderWindowAreDropped) {
    // A 128 × 48 window holds the 64 × 48 picture at x 32 to 95 with 32-pixel bars: (32, 0) maps
    // to (0, 0), (95, 47) to (63, 47), (64, 24) to (32, 24), and x 31, 0, 96 and 127 fall on the
    // bars.
    ASSERT_TRUE(app.OpenWindow(SmallWindow(64, 48)));
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SetWindowSize(window, 128, 48);
    // Lets the resize reach the window before its size is read back.
    SDL_PumpEvents();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Skipped rather than failed when the window manager keeps another size, since the expected
    // points assume exactly 128 × 48.
    if (width != 128 || height != 48) GTEST_SKIP() << "the window manager kept " << width << "x" << height;
    EXPECT_EQ((Points{{0, 0}, {63, 47}, {32, 24}}), Click(app, callbacks, {{32, 0}, {95, 47}, {64, 24}}));
    EXPECT_EQ(Points{}, Click(app, callbacks, {{31, 0}, {0, 24}, {96, 47}, {127, 10}}));
}

// Paced, vertical sync only on a display of 60·n Hz (headless displays report no rate, and a
// driver that refuses the interval leaves it at 0); the choice is made again on every switch of
// full screen. Unpaced, never.
TEST_F(SdlWindowTest, SwapIntervalFollowsTheDisplayRefreshRate) {
    // Drives SdlWindow directly, without the application, to read its pacing state.
    SdlWindow window;
    ASSERT_TRUE(window.Open("Velmora 3D", 64, 48, false));
    EXPECT_EQ(0, window.GetSwapInterval()) << "unpaced at first";
    window.SetPaced(true);
    // Compares the window against the display's current mode; the interval is either the one
    // SwapIntervalForRefreshRate gives or 0, and only a nonzero interval is checked against what
    // GL holds.
    const auto expectPacing = [&](const char* step) {
        SCOPED_TRACE(step);
        SDL_DisplayMode mode{};
        // An ASSERT here returns from the lambda only, so the calling step still runs.
        ASSERT_EQ(0, SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window.handle()), &mode));
        EXPECT_EQ(mode.refresh_rate, window.refreshRate());
        const int interval = SwapIntervalForRefreshRate(mode.refresh_rate);
        EXPECT_TRUE(window.swapInterval() == interval || window.swapInterval() == 0) << window.swapInterval();
        if (window.swapInterval() != 0) {
            EXPECT_EQ(interval, SDL_GL_GetSwapInterval());
        }
    };
    expectPacing("opened");
    // Switching to full screen must choose the interval again for the display it now uses.
    ASSERT_TRUE(window.SetFullScreen(true, 640, 480));
    expectPacing("full screen");
    ASSERT_TRUE(window.SetFullScreen(false, 64, 48));
    expectPacing("windowed again");
    window.Close();
}

// Runs with no joystick attached; key queries for -1 and for KEY_SCANCODE_NUM, both outside the
// scancode range, must return false.
TEST_F(SdlWindowTest, InputWorksWithoutJoystickOrTextInput) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(32, 32)));
    InputDevice& input = backend.platform().GetInput();
    EXPECT_GE(input.GetJoystickCount(), 0);
    input.StopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_FALSE(input.IsKeyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(input.IsKeyDown(-1));
    EXPECT_FALSE(input.IsKeyDown(KEY_SCANCODE_NUM));
}

// Full screen at 640 × 480 and back: the device draws at each size (device lost, then reset).
TEST_F(SdlWindowTest, FullScreenAndBackKeepsTheDeviceDrawing) {
    ASSERT_TRUE(app.OpenWindow(SmallWindow(64, 48)));
    const struct {
        std::uint32_t colour;
        int width;
        int height;
    } steps[] = {{0xff204060, 640, 480}, {0xff608040, 64, 48}};
    // The first toggle goes to full screen at 640 × 480, the second back to 64 × 48; after each,
    // one frame must clear the whole buffer at the new size.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.width);
        ASSERT_TRUE(app.ToggleFullScreen());
        EXPECT_EQ(step.width == 640, app.IsFullScreen());
        callbacks.colour = step.colour;
        ASSERT_TRUE(app.Step());
        ASSERT_TRUE(callbacks.readBack);
        EXPECT_EQ(step.width, callbacks.size.width);
        EXPECT_EQ(step.height, callbacks.size.height);
        ASSERT_EQ(static_cast<std::size_t>(step.width * step.height), callbacks.pixels.size());
        // Front and back are the first and last pixels, so a buffer drawn at the old size would
        // fail here.
        EXPECT_EQ(step.colour, callbacks.pixels.front());
        EXPECT_EQ(step.colour, callbacks.pixels.back());
    }
    // One device loss per toggle.
    EXPECT_EQ(2, callbacks.lost);
}

// Each round constructs and destroys a backend in the loop's scope, so the second round checks
// that SDL and a window start again after a backend has ended.
TEST(SdlBackendLifetime, WindowsOpenAgainAfterABackendEnds) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SdlBackend backend;
        ASSERT_TRUE(backend.Initialize());
        Application& app = backend.platform().GetApplication();
        ASSERT_TRUE(app.OpenWindow(SmallWindow(16, 16)));
        EXPECT_EQ(1, app.RunFrames(1));
    }
}

}  // namespace
