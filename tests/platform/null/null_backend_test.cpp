// The null backend's devices: what they record and what tests can set.
#include "platform/null/null_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

TEST(NullBackend, RecordsDeviceCallsInOrder) {
    NullBackend backend;
    // Opening gives the log's first entry: the title in quotes, the size as WxH, and windowed for
    // false.
    ASSERT_TRUE(backend.window.Open("Velmora 3D", 4, 3, false));
    backend.graphics.Clear(CLEAR_TARGET, 0xff102030, 1.0f);
    backend.graphics.Clear(CLEAR_ZBUFFER, 0, 0.5f);
    backend.graphics.Present();
    EXPECT_TRUE(backend.audio.Open());
    backend.input.StopTextInput();
    backend.audio.Close();
    backend.window.Close();
    backend.window.Close();  // a second close records nothing
    // Clear entries hold the flags, the colour as eight hex digits and the depth as passed, for
    // example Clear 2 00000000 0.5.
    EXPECT_EQ((Log{"OpenWindow \"Velmora 3D\" 4x3 windowed", "Clear 1 ff102030 1", "Clear 2 00000000 0.5", "Present",
                   "OpenAudio", "StopTextInput", "CloseAudio", "CloseWindow"}),
              backend.log.entries());
}

TEST(NullBackend, BackBufferReadsBackWhatWasCleared) {
    NullBackend backend;
    std::vector<std::uint32_t> pixels;
    // With no window open there is no back buffer: reading fails and the width is 0.
    EXPECT_FALSE(backend.graphics.ReadBackBuffer(pixels));
    EXPECT_EQ(0, backend.graphics.GetBackBufferSize().width);

    ASSERT_TRUE(backend.window.Open("t", 4, 3, false));
    EXPECT_EQ(4, backend.graphics.GetBackBufferSize().width);
    EXPECT_EQ(3, backend.graphics.GetBackBufferSize().height);
    backend.graphics.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0x00a0b0c0, 1.0f);
    ASSERT_TRUE(backend.graphics.ReadBackBuffer(pixels));
    // A 4 by 3 buffer gives 12 pixels. The clear colour had alpha 00 yet reads back as ff, so
    // back-buffer clears come out opaque.
    EXPECT_EQ(std::vector<std::uint32_t>(12, 0xffa0b0c0), pixels);

    // A depth-only clear leaves the colour; a mode switch resizes the buffer.
    backend.graphics.Clear(CLEAR_ZBUFFER, 0xff000000, 1.0f);
    ASSERT_TRUE(backend.graphics.ReadBackBuffer(pixels));
    EXPECT_EQ(0xffa0b0c0, pixels[0]);
    ASSERT_TRUE(backend.window.SetFullScreen(true, 2, 2));
    backend.graphics.Clear(CLEAR_TARGET, 0xff010203, 1.0f);
    ASSERT_TRUE(backend.graphics.ReadBackBuffer(pixels));
    // After the switch to 2 by 2 full screen, the buffer holds 4 pixels of the new colour.
    EXPECT_EQ(std::vector<std::uint32_t>(4, 0xff010203), pixels);
}

TEST(NullBackend, KeysOutsideTheRangeAreNeverDown) {
    NullBackend backend;
    backend.input.SetKeyDown(41, true);
    // Setting -1 or KEY_SCANCODE_NUM is ignored, and both read as up below.
    backend.input.SetKeyDown(-1, true);
    backend.input.SetKeyDown(KEY_SCANCODE_NUM, true);
    EXPECT_TRUE(backend.input.IsKeyDown(41));
    EXPECT_FALSE(backend.input.IsKeyDown(40));
    EXPECT_FALSE(backend.input.IsKeyDown(-1));
    EXPECT_FALSE(backend.input.IsKeyDown(KEY_SCANCODE_NUM));
    backend.input.SetKeyDown(41, false);
    EXPECT_FALSE(backend.input.IsKeyDown(41));
    // No joystick is attached by default.
    EXPECT_EQ(0, backend.input.GetJoystickCount());
}

TEST(NullBackend, AudioWithoutADeviceFailsToOpen) {
    NullBackend backend;
    backend.audio.SetAvailable(false);
    EXPECT_FALSE(backend.audio.Open());
    EXPECT_FALSE(backend.audio.IsOpen());
    backend.audio.Close();
    // A failed Open is still logged, while Close on an output that never opened logs nothing.
    EXPECT_EQ((Log{"OpenAudio"}), backend.log.entries());
}

TEST(NullBackend, EventsArePolledInPushOrderAndDroppedWithTheWindow) {
    NullBackend backend;
    ASSERT_TRUE(backend.window.Open("t", 2, 2, false));
    backend.window.PushKey(4, true);
    backend.window.PushCloseRequest();
    WindowEvent event;
    // Events come back in the order they were pushed, and PollEvent answers false once the queue
    // is empty.
    ASSERT_TRUE(backend.window.PollEvent(event));
    EXPECT_EQ(WindowEventType::Key, event.type);
    EXPECT_EQ(4, event.key.scancode);
    ASSERT_TRUE(backend.window.PollEvent(event));
    EXPECT_EQ(WindowEventType::CloseRequest, event.type);
    EXPECT_FALSE(backend.window.PollEvent(event));

    backend.window.PushCloseRequest();
    backend.window.Close();
    ASSERT_TRUE(backend.window.Open("t", 2, 2, false));
    // Closing the window drops events still queued, so the reopened window starts with none.
    EXPECT_FALSE(backend.window.PollEvent(event));
}

}  // namespace
