/*
 * Each call forwards to the countdown or joystick device held by the object GetSystemCore returns.
 */
#include "system/control/systemcore_input.h"

#include "orvcore.h"

void StartVibration(int x, int y, int frames) { GetSystemCore().countdown.StartVibration(x, y, frames); }

void StopVibration() { GetSystemCore().countdown.StopVibration(); }

int FindPressedJoystickButton() { return FindPressedJoystickButton(GetSystemCore().controlSystem.GetJoystick()); }
