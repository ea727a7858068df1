// The two key tables every input device and screen shares: the virtual-key code of each control
// id (keyboard) and the control bits of each joystick button. Both start as the defaults of the
// option record (kDefaultKeyboardKeys, kDefaultJoystickButtons); the options, "@INPUTMAP" and the
// key-assignment screen change them.
//
// A control id outside 0 to 14 stops on "id<CTLID_MAX", a button outside 0 to 10 on
// "id<JOYSTICK_BUTTON_MAX".
#pragma once

#include <cstdint>

#include "system/control/control_ids.h"

// Keyboard: 15 bytes, the virtual key of each control id.
void CopyKeyboardKeyTable(std::uint8_t* pDest, const std::uint8_t* pSource);
void SetKeyboardKeyTable(const std::uint8_t* pKeys);
void GetKeyboardKeyTable(std::uint8_t* pKeys);
void GetDefaultKeyboardKeyTable(std::uint8_t* pKeys);
void ResetKeyboardKeyTable();
std::uint8_t GetKeyboardKey(int id);
// Stores the low byte of the virtual key.
void SetKeyboardKey(int id, int virtualKey);
// The lowest control id whose key is the low byte of the argument; -1 when none.
int FindControlIdOfKey(int virtualKey);

// Joystick: 11 masks of control bits, one per button.
void CopyJoystickButtonTable(std::int32_t* pDest, const std::int32_t* pSource);
void SetJoystickButtonTable(const std::int32_t* pMasks);
void GetJoystickButtonTable(std::int32_t* pMasks);
void GetDefaultJoystickButtonTable(std::int32_t* pMasks);
void ResetJoystickButtonTable();
std::int32_t GetJoystickButton(int id);
void SetJoystickButton(int id, std::int32_t mask);
// The lowest button whose mask is exactly the argument; -1 when none.
int FindJoystickButtonByMask(std::int32_t mask);
