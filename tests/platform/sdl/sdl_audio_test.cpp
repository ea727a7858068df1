// The SDL audio device: it opens on a working driver and, without one, fails quietly after
// saying so once.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "env_scope.h"

namespace {

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(SdlAudio, OpensAndClosesOnTheDummyDriver) {
    EnvScope driver("SDL_AUDIODRIVER", "dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_TRUE(audio.Open());  // already open
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
    audio.Close();
    ASSERT_TRUE(audio.Open());  // and again after a close
    audio.Close();
}

TEST(SdlAudio, WithoutADriverItFailsAndSaysSoOnce) {
    EnvScope driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    SdlAudio audio;
    ::testing::internal::CaptureStderr();
    const bool first = audio.Open();
    const bool second = audio.Open();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(1, CountOf(said, "no sound device")) << said;
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
    audio.Close();  // harmless
}

}  // namespace
