// Control ids: the 15 controls of the game, bit n of every input word for id n. Bits 15 to 31
// carry no control.
#pragma once

#include <cstdint>

#include "system/option/optiondata.h"

constexpr int CTLID_MAX = 15;
// Joystick buttons 0 to 10 raise control bits (one button may raise several).
constexpr int JOYSTICK_BUTTON_MAX = 11;
static_assert(CTLID_MAX == KEYCONFIG_KEY_NUM, "a key configuration holds one key per control id");
static_assert(JOYSTICK_BUTTON_MAX == KEYCONFIG_BUTTON_NUM, "a key configuration holds one mask per button");

enum ControlId : int {
    CTLID_UP = 0,
    CTLID_DOWN,
    CTLID_LEFT,
    CTLID_RIGHT,
    CTLID_A,      // attack, throw; menus: decide
    CTLID_B,      // run, hold; menus: cancel
    CTLID_C,      // put down
    CTLID_X,      // item button 1
    CTLID_Y,      // item button 2
    CTLID_Z,      // item button 3
    CTLID_LS,     // camera behind the player
    CTLID_RS,     // first-person view
    CTLID_LS2,    // end-game menu; screens: cancel
    CTLID_RS2,    // defend
    CTLID_START,  // item, equipment and option screens; ends a playback
};

constexpr std::uint32_t ControlBit(int id) { return 1u << id; }

constexpr std::uint32_t CTLBIT_UP = ControlBit(CTLID_UP);
constexpr std::uint32_t CTLBIT_DOWN = ControlBit(CTLID_DOWN);
constexpr std::uint32_t CTLBIT_LEFT = ControlBit(CTLID_LEFT);
constexpr std::uint32_t CTLBIT_RIGHT = ControlBit(CTLID_RIGHT);
constexpr std::uint32_t CTLBIT_A = ControlBit(CTLID_A);
constexpr std::uint32_t CTLBIT_B = ControlBit(CTLID_B);
constexpr std::uint32_t CTLBIT_START = ControlBit(CTLID_START);

// The virtual key of Alt: while it is held the keyboard reports no control.
constexpr int VK_ALT = 0x12;
