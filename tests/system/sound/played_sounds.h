// Test support: the sound effects the game asks for, in order, with their volumes, while the
// record lives.
#pragma once

#include <algorithm>
#include <vector>

#include "system/sound/sound_calls.h"

class PlayedSounds {
public:
    PlayedSounds() { SetPlaySeHook(&Add, this); }
    ~PlayedSounds() { SetPlaySeHook(nullptr, nullptr); }
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    int Count(int n) const { return static_cast<int>(std::count(slots.begin(), slots.end(), n)); }
    // The slots played since the last call.
    std::vector<int> Take() {
        std::vector<int> taken;
        taken.swap(slots);
        volumes.clear();
        return taken;
    }

    std::vector<int> slots;
    std::vector<float> volumes;  // one for each of `slots`

private:
    static void Add(int n, float volume, void* user) {
        auto* played = static_cast<PlayedSounds*>(user);
        played->slots.push_back(n);
        played->volumes.push_back(volume);
    }
};
