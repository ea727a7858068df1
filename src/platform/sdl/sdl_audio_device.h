// The audio device an `SdlBackend` plays through. Programs choose it by what they link: the
// mixer's device itself (sdl_audio_linked.cpp, for tests and benchmarks) or the game's
// `ModuleAudio` (sdl_audio_from_module.cpp), which loads the mixer from a module of its own so
// that its libraries are not loaded when the program starts.
#pragma once

#include <memory>

#include "platform/audio.h"

std::unique_ptr<AudioDevice> MakeSdlAudioDevice();
