/*
 * Wraps an audio device made by a module that is loaded at run time. The constructor starts a
 * thread that loads the module and calls its entry point, and each method that needs the device
 * first joins that thread. Until then, or when loading failed, the outputs are shared closed ones
 * that load and play nothing. The reason for a failed load is kept and reported once, on Open.
 */
#include "platform/sdl/sdl_audio_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <utility>

#include "platform/debug_output.h"

namespace {

// What the outputs are while no module device exists: closed, as the mixer's own are before open.
class ClosedSound : public SoundOutput {
public:
    SoundClip* LoadClip(const char*) override { return nullptr; }
    void FreeClip(SoundClip*) override {}
    bool PlayClip(SoundClip&, bool, float) override { return false; }
    bool StopClip(SoundClip&) override { return false; }
    bool IsClipPlaying(const SoundClip&) const override { return false; }
};

class ClosedMusic : public MusicOutput {
public:
    bool LoadMusic(const char*) override { return false; }
    void FreeMusic() override {}
    bool HasMusic() const override { return false; }
    bool PlayMusic(int) override { return false; }
    void StopMusic() override {}
    bool IsMusicPlaying() const override { return false; }
    void SetMusicGain(float) override {}
};

ClosedSound gClosedSound;
ClosedMusic gClosedMusic;

}  // namespace

std::string PathNextToExecutable(const char* name) {
    char self[PATH_MAX];
    // readlink writes no terminator, so the string is built from the length it returns.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return name;
    std::string path(self, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return name;
    // Keeps the folder with its slash: /opt/game/bin/game becomes /opt/game/bin/ followed by name.
    path.resize(slash + 1);
    return path + name;
}

ModuleAudio::ModuleAudio(std::string modulePath) : path_(std::move(modulePath)) {
    // Members are initialised before the body runs, so path_ is already set when the loader reads
    // it.
    loader_ = std::thread([this] { Load(); });
}

ModuleAudio::~ModuleAudio() {
    // Joins first, so Close never reads device_ while the loader may still be writing it.
    WaitForLoad();
    Close();
}

// On the loader thread: only the loader's own calls (no SDL), so nothing else needs a lock; the
// thread that opens the device reads the results after joining it.
void ModuleAudio::Load() {
    void* module = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        // dlerror may return null, so a message naming the path is used instead.
        loadError_ = why != nullptr ? why : path_ + ": cannot be loaded";
        return;
    }
    using Create = AudioDevice* (*)();
    const auto create = reinterpret_cast<Create>(dlsym(module, AUDIO_MODULE_ENTRY));
    AudioDevice* device = create != nullptr ? create() : nullptr;
    if (device == nullptr) {
        loadError_ = path_ + ": no audio device in the module";
        return;
    }
    device_.reset(device);
}

void ModuleAudio::WaitForLoad() {
    if (loader_.joinable()) loader_.join();
    // Set only on the owner's thread after the join, so IsOpen can read it without waiting; it
    // stays false until some call has waited.
    loaded_ = true;
}

bool ModuleAudio::Open() {
    WaitForLoad();
    if (device_ == nullptr) {
        if (!saidNoModule_) {
            saidNoModule_ = true;
            DebugPrintf("audio: no sound module (%s); the game runs without sound\n", loadError_.c_str());
        }
        return false;
    }
    return device_->Open();
}

void ModuleAudio::Close() {
    if (device_ != nullptr) device_->Close();
}

SoundOutput& ModuleAudio::GetSound() {
    WaitForLoad();
    return device_ != nullptr ? device_->GetSound() : gClosedSound;
}

MusicOutput& ModuleAudio::GetMusic() {
    WaitForLoad();
    return device_ != nullptr ? device_->GetMusic() : gClosedMusic;
}
