// The game's input and force-feedback calls on the system object's members (orvcore.h): the
// vibration of its countdown and the pressed button of its joystick device.
#pragma once

// StartVibration of the system object's force-feedback countdown: the force (x, y) for `frames`
// frames; 0 frames leaves it on.
void StartVibration(int x, int y, int frames);
// Stops the force; a running countdown is left alone.
void StopVibration();
// The lowest button 0 to 10 that was down at the last poll of the system object's joystick
// device; -1 when none (the key-assignment screen waits on it).
int FindPressedJoystickButton();
