// The SDL window on a bare X server, as under Xvfb: no window manager answers the full-screen
// request there, so what the screen shows is read straight from the X server. Run by the Xvfb
// test (x11 driver); skipped on any other video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <string>

#include "platform/sdl/gl_test_support.h"
#include "platform/sdl/sdl_backend.h"

// Last: Xlib's macros (None, Status, Bool...) would rename the project's own names.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

// Clears each frame to one colour.
class ClearingCallbacks : public ApplicationCallbacks {
public:
    void OnFrameRender(GraphicsDevice& device, double, float) override {
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, colour, 1.0f);
    }
    std::uint32_t colour = 0xff000000;
};

// Where the window lies on the X screen, and how large the screen is.
struct ScreenPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};

class SdlWindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Initialize());
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) GTEST_SKIP() << "an X server's screen only";
        app.SetCallbacks(&callbacks);
    }
    void TearDown() override {
        app.CloseWindow();
        app.SetCallbacks(nullptr);
    }

    // The window's X connection and window; false when SDL does not say.
    bool X11Window(Display*& display, Window& window) const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
            return false;
        display = info.info.x11.display;
        window = info.info.x11.window;
        return true;
    }

    // The X server's own account of the window, not SDL's.
    ScreenPlace Place() const {
        ScreenPlace place;
        Display* display = nullptr;
        Window window = 0;
        if (!X11Window(display, window)) return place;
        XSync(display, False);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        Window child = 0;
        XTranslateCoordinates(display, window, attributes.root, 0, 0, &place.x, &place.y, &child);
        place.width = attributes.width;
        place.height = attributes.height;
        XWindowAttributes root{};
        XGetWindowAttributes(display, attributes.root, &root);
        place.screenWidth = root.width;
        place.screenHeight = root.height;
        return place;
    }

    // Pixels of the screen that do not show `colour` (red, green, blue), out of every fourth
    // pixel of every fourth row.
    int ScreenPixelsNotOf(std::uint32_t colour) const {
        Display* display = nullptr;
        Window window = 0;
        if (!X11Window(display, window)) return -1;
        XSync(display, False);
        const Window root = DefaultRootWindow(display);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, root, &attributes);
        XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return -1;
        int wrong = 0;
        for (int y = 0; y < attributes.height; y += 4) {
            for (int x = 0; x < attributes.width; x += 4) {
                if ((XGetPixel(image, x, y) & 0xffffff) != (colour & 0xffffff)) ++wrong;
            }
        }
        XDestroyImage(image);
        return wrong;
    }

    SdlBackend backend;
    Application& app = backend.platform().GetApplication();
    ClearingCallbacks callbacks;
};

// With nobody to carry out the full-screen request, the window itself covers the screen, and the
// picture (the 640 × 480 back buffer, of the screen's aspect here) fills it to every edge: opened
// in full screen, and switched to it from a window. Back in a window, the window has its size
// again.
TEST_F(SdlWindowOnX11, FullScreenWithoutAWindowManagerFillsTheScreen) {
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "opened in full screen" : "switched to full screen");
        WindowSettings settings = SmallWindow(64, 48);
        settings.fullScreen = opened;
        ASSERT_TRUE(app.OpenWindow(settings));
        if (!opened) {
            ASSERT_TRUE(app.Step());
            ASSERT_TRUE(app.ToggleFullScreen());
        }
        ASSERT_TRUE(app.IsFullScreen());
        callbacks.colour = opened ? 0xff204060 : 0xff608040;
        ASSERT_TRUE(app.Step());
        ASSERT_TRUE(app.Step());
        const ScreenPlace full = Place();
        ASSERT_GT(full.screenWidth, 0);
        EXPECT_EQ(0, full.x);
        EXPECT_EQ(0, full.y);
        EXPECT_EQ(full.screenWidth, full.width);
        EXPECT_EQ(full.screenHeight, full.height);
        EXPECT_EQ(0, ScreenPixelsNotOf(callbacks.colour)) << std::hex << callbacks.colour;

        ASSERT_TRUE(app.ToggleFullScreen());
        ASSERT_TRUE(app.Step());
        const ScreenPlace windowed = Place();
        EXPECT_EQ(64, windowed.width);
        EXPECT_EQ(48, windowed.height);
        app.CloseWindow();
    }
}

}  // namespace
