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
    SDL_QuitSubSystem(JOYSTICK_SUBSYSTEMS);
    joysticks_ = false;
}

bool SdlInput::IsKeyDown(int scancode) const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return state != nullptr && scancode >= 0 && scancode < count && scancode < KEY_SCANCODE_NUM && state[scancode] != 0;
}

int SdlInput::GetJoystickCount() const {
    if (!joysticks_) return 0;
    const int count = SDL_NumJoysticks();
    return count > 0 ? count : 0;
}

void SdlInput::StopTextInput() { SDL_StopTextInput(); }
