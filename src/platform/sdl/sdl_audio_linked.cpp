#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_audio_device.h"

// The mixer's device itself, linked straight into the program.
std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudio>(); }
