// Test support: the sound effects the game asks for, in order, while the record lives.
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
        return taken;
    }

    std::vector<int> slots;

private:
    static void Add(int n, void* user) { static_cast<PlayedSounds*>(user)->slots.push_back(n); }
};
