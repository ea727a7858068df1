// The volume rule of sound effects and music: a linear volume 0 .. 1 becomes an attenuation of
// log10(v) × 3000 hundredths of a decibel (float arithmetic), clamped to -9600 .. 0 and cut to an
// integer: 1 gives 0, 0.5 gives -903, 0.1 gives -3000, 0 gives -9600. The mixer then plays at the
// linear gain of that attenuation.
#pragma once

constexpr int ATTENUATION_MIN = -9600;  // hundredths of a decibel: silence
constexpr int ATTENUATION_MAX = 0;      // full volume

// v clamped to 0 .. 1 (not a number counts as 0).
float ClampVolume(float v);
// Clamps v to 0 .. 1 in place (not a number counts as 0) and returns its attenuation.
int VolumeToAttenuation(float& v);
// The linear amplitude gain of an attenuation: 10^(a / 2000); -9600 gives about 0.000016.
float AttenuationToGain(int attenuation);
