// The audio module's one entry point: a new closed mixer device, freed by its owner with `delete`.
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_audio_module.h"

extern "C" __attribute__((visibility("default"))) AudioDevice* VmCreateAudioModuleDevice() {
    return new SdlAudio();
}
