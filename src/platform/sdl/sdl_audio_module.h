// The game's audio device: the mixer's device (sdl_audio.h) in a module of our own, loaded with
// `dlopen` on a worker thread that starts with the device, so that the mixer's libraries (the MIDI
// synthesiser and its chain) load while the window and the graphics driver are set up instead of
// before `main`. `Open` waits for the load, then opens the module's device on the calling thread:
// every SDL call stays on the thread that makes the others, and a sound asked for on the first
// frame plays on it. A module that is missing or does not load (or lacks its entry point) is a
// device that does not open: the reason is said once on the debug output, as with no sound card,
// and the game runs silently.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/audio.h"

// The module's file name, looked for in the folder of the running program only.
constexpr const char* AUDIO_MODULE_FILE_NAME = "velmora3d_audio.so";
// The function the module exports: `AudioDevice* ()`, a new closed device.
constexpr const char* AUDIO_MODULE_ENTRY = "VmCreateAudioModuleDevice";

// `name` in the folder of the running program's file (from /proc/self/exe, which the environment
// cannot redirect); just `name` when that folder cannot be read.
std::string PathNextToExecutable(const char* name);

class ModuleAudio : public AudioDevice {
public:
    // Starts loading the module at `modulePath` (a full path, never searched for).
    explicit ModuleAudio(std::string modulePath);
    // Closes the device and waits for a load still running; the module stays loaded until exit
    // (its libraries keep threads and exit handlers of their own).
    ~ModuleAudio() override;
    ModuleAudio(const ModuleAudio&) = delete;
    ModuleAudio& operator=(const ModuleAudio&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return loaded_ && device_ != nullptr && device_->IsOpen(); }

    // The module's outputs once it has loaded; before that (or without it), outputs that are
    // closed: they load and play nothing.
    SoundOutput& GetSound() override;
    MusicOutput& GetMusic() override;

private:
    void Load();
    void WaitForLoad();

    std::string path_;
    std::thread loader_;
    std::unique_ptr<AudioDevice> device_;  // made by the module once it has loaded
    std::string loadError_;                // why it did not load, set by the loader
    bool loaded_ = false;                  // the loader has been joined (set on the owner's thread)
    bool saidNoModule_ = false;
};
