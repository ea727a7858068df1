/*
 * Builds the game's device from the module in the program's folder.
 */
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_audio_module.h"

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() {
    return std::make_unique<ModuleAudio>(PathNextToExecutable(AUDIO_MODULE_FILE_NAME));
}
