// A mix of the sparks, blasts, debris, lights and sparkles for the effect benchmarks: `count`
// effects spread over a 10 × 10 square, five kinds in turn (a spark burst of 4 lines, a blast, a
// large piece of debris, an endless light, a sparkle), so `count` effects take 8 × count / 5
// sprites of PG. Needs the task system and a game-object registry.
#pragma once

#include "task/game/effect_blast.h"
#include "task/game/effect_light.h"
#include "task/game/effect_spark.h"

inline void CreateEffectKindsMix(int count) {
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % 10), z = static_cast<float>(i / 10 % 10);
        switch (i % 5) {
        case 0: CreateSparkBurst(x, 1.0f, z, 4, 0.5f, 30, 255, 255, 255, 1, 0); break;
        case 1: CreateBlastEffect(x, 1.0f, z, 1.0f); break;
        case 2: CreateDebrisEffect(x, 1.0f, z, 0.025f, -0.025f, DEBRIS_KIND_LARGE); break;
        case 3: CreateColorLight(x, 0.0f, z, 0xFF00FF00, COLOR_LIGHT_ENDLESS); break;
        default: CreateSpecialEffect(0, x, 1.0f, z, 0.32f); break;
        }
    }
}
