/*
 * Starts the joystick, game-controller and haptic subsystems together and records whether they
 * started; joystick counts, reads and Shutdown all depend on that flag. The first joystick is
 * opened lazily on each read and opened again when it was detached. Key state comes from SDL's
 * keyboard array.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/debug_output.h"

namespace {
constexpr Uint32 JOYSTICK_SUBSYSTEMS = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;
}

void SdlInput::Initialize() {
    if (joysticks_) return;
    joysticks_ = SDL_InitSubSystem(JOYSTICK_SUBSYSTEMS) == 0;
    if (!joysticks_) DebugPrintf("input: no joystick support (%s)\n", SDL_GetError());
}

void SdlInput::Shutdown() {
    if (!joysticks_) return;
    haptic_.Close();
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_QuitSubSystem(JOYSTICK_SUBSYSTEMS);
    joysticks_ = false;
}

bool SdlInput::IsKeyDown(int scancode) const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // The scancode must fall inside both SDL's array and the engine's own key range.
    return state != nullptr && scancode >= 0 && scancode < count && scancode < KEY_SCANCODE_NUM && state[scancode] != 0;
}

int SdlInput::GetJoystickCount() const {
    if (!joysticks_) return 0;
    const int count = SDL_NumJoysticks();
    return count > 0 ? count : 0;
}

bool SdlInput::OpenJoystick() {
    // A joystick that was detached is closed, then index 0 is opened again.
    if (joystick_ != nullptr && SDL_JoystickGetAttached(joystick_)) return true;
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (GetJoystickCount() == 0) return false;
    joystick_ = SDL_JoystickOpen(0);
    return joystick_ != nullptr;
}

bool SdlInput::ReadJoystick(JoystickReading& reading) {
    if (!joysticks_ || !OpenJoystick()) return false;
    // Refreshes the joystick state so the read is current even outside event polling.
    SDL_JoystickUpdate();
    JoystickReading now;
    if (SDL_JoystickNumAxes(joystick_) > 0) now.x = SDL_JoystickGetAxis(joystick_, 0);
    if (SDL_JoystickNumAxes(joystick_) > 1) now.y = SDL_JoystickGetAxis(joystick_, 1);
    const int buttons = SDL_JoystickNumButtons(joystick_);
    for (int n = 0; n < buttons && n < JOYSTICK_READ_BUTTON_NUM; ++n) {
        // Bit n holds button n, and only the first JOYSTICK_READ_BUTTON_NUM buttons are read.
        if (SDL_JoystickGetButton(joystick_, n) != 0) now.buttons |= 1u << n;
    }
    // The caller's reading changes only on success and is left as it was when false is returned.
    reading = now;
    return true;
}

void SdlInput::StopTextInput() { SDL_StopTextInput(); }
