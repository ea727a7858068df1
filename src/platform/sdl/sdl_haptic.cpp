/*
 * Drives one SDL haptic device through a single constant-force effect. Open takes the first device
 * that plays such an effect on at least one axis, creates the effect at zero force and registers
 * an event watch that stops it when the window loses focus. SetConstantForce rewrites the effect
 * and runs it again, and Restart only runs it again. Close removes the watch and frees the effect
 * and the device.
 */
#include "platform/sdl/sdl_haptic.h"

#include <SDL.h>

#include <cstdint>

namespace {

constexpr int MAX_FORCE_AXES = 2;

SDL_HapticEffect ConstantEffect(int directionX, int directionY, int magnitude) {
    SDL_HapticEffect effect{};
    effect.type = SDL_HAPTIC_CONSTANT;
    effect.constant.type = SDL_HAPTIC_CONSTANT;
    effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    effect.constant.direction.dir[0] = directionX;
    effect.constant.direction.dir[1] = directionY;
    effect.constant.length = SDL_HAPTIC_INFINITY;
    effect.constant.level = static_cast<Sint16>(HapticLevelOfMagnitude(magnitude));
    return effect;
}

}  // namespace

int HapticLevelOfMagnitude(int magnitude) {
    // The 64-bit product keeps a large magnitude from overflowing; half of HAPTIC_FORCE_FULL gives
    // 32767 / 2, truncated to 16383.
    const std::int64_t level = static_cast<std::int64_t>(magnitude) * 32767 / HAPTIC_FORCE_FULL;
    if (level > 32767) return 32767;
    if (level < -32767) return -32767;
    return static_cast<int>(level);
}

bool SdlHaptic::Open() {
    if (haptic_ != nullptr) return true;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) return false;
    const int count = SDL_NumHaptics();
    for (int i = 0; i < count; ++i) {
        if (OpenDevice(i)) return true;
    }
    return false;
}

bool SdlHaptic::OpenDevice(int index) {
    SDL_Haptic* haptic = SDL_HapticOpen(index);
    if (haptic == nullptr) return false;
    const unsigned int features = SDL_HapticQuery(haptic);
    int axes = SDL_HapticNumAxes(haptic);
    // A device lacking a constant effect or any axis is closed, and the caller tries the next
    // index.
    if ((features & SDL_HAPTIC_CONSTANT) == 0 || axes < 1) {
        SDL_HapticClose(haptic);
        return false;
    }
    // With the spring off, only the game's force acts on the stick.
    if ((features & SDL_HAPTIC_AUTOCENTER) != 0) SDL_HapticSetAutocenter(haptic, 0);
    // The effect exists from the start at zero force, so later calls only update its direction and
    // level.
    SDL_HapticEffect effect = ConstantEffect(0, 0, 0);
    const int id = SDL_HapticNewEffect(haptic, &effect);
    if (id < 0) {
        SDL_HapticClose(haptic);
        return false;
    }
    haptic_ = haptic;
    effect_ = id;
    // Capped at two because the effect sets only dir[0] and dir[1].
    axisCount_ = axes < MAX_FORCE_AXES ? axes : MAX_FORCE_AXES;
    SDL_AddEventWatch(&SdlHaptic::StopOnFocusLost, this);
    return true;
}

int SdlHaptic::StopOnFocusLost(void* self, SDL_Event* event) {
    auto* haptic = static_cast<SdlHaptic*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
        haptic->haptic_ != nullptr)
        SDL_HapticStopEffect(haptic->haptic_, haptic->effect_);
    return 1;
}

void SdlHaptic::Close() {
    if (haptic_ == nullptr) return;
    // The watch is removed before the device closes, so it never touches a freed handle.
    SDL_DelEventWatch(&SdlHaptic::StopOnFocusLost, this);
    SDL_HapticStopEffect(haptic_, effect_);
    SDL_HapticDestroyEffect(haptic_, effect_);
    SDL_HapticClose(haptic_);
    haptic_ = nullptr;
    effect_ = -1;
    axisCount_ = 0;
}

bool SdlHaptic::SetConstantForce(int directionX, int directionY, int magnitude) {
    if (haptic_ == nullptr) return false;
    SDL_HapticEffect effect = ConstantEffect(directionX, directionY, magnitude);
    if (SDL_HapticUpdateEffect(haptic_, effect_, &effect) != 0) return false;
    // One run of an infinite-length effect lasts until it is stopped or replaced.
    return SDL_HapticRunEffect(haptic_, effect_, 1) == 0;
}

bool SdlHaptic::Restart() {
    if (haptic_ == nullptr) return false;
    return SDL_HapticRunEffect(haptic_, effect_, 1) == 0;
}
