/*
 * Turns linear volumes into clamped integer attenuations, and attenuations into linear gains.
 */
#include "system/sound/volume.h"

#include <cmath>

float ClampVolume(float v) {
    // The negated comparison also sends NaN to 0.
    if (!(v >= 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

int VolumeToAttenuation(float& v) {
    v = ClampVolume(v);
    // log10f(0) is minus infinity, which the clamp below turns into -9600.
    float a = log10f(v) * 3000.0f;
    if (a < static_cast<float>(ATTENUATION_MIN)) a = static_cast<float>(ATTENUATION_MIN);
    if (a > static_cast<float>(ATTENUATION_MAX)) a = static_cast<float>(ATTENUATION_MAX);
    return static_cast<int>(a);
}

float AttenuationToGain(int attenuation) { return std::pow(10.0f, static_cast<float>(attenuation) / 2000.0f); }
