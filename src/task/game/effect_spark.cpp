/*
 * Draws the spark burst: up to 36 line sprites, made and linked when the burst is created, that
 * fly further from a centre each frame, fade out and may turn. CreateSparkBurst fills the work and
 * its lines. The task proc hands AnswerEffect the frame function, and ReleaseParts gives the line
 * sprites back. SparkAlpha and SparkLineReach hold the per-frame fade and the geometry of each
 * line.
 */
#include "task/game/effect_spark.h"

#include <numbers>

#include "orvcore_random.h"
#include "task/game/task_effect.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float SPARK_TILT = -PI / 8.0f;

// Packs ARGB: alpha 128 with red 255, green 0 and blue 0 gives 0x80FF0000.
std::uint32_t SparkColour(std::uint8_t alpha, const SparkBurstWork& w) {
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(w.red) << 16 |
           static_cast<std::uint32_t>(w.green) << 8 | w.blue;
}

void SparkBurstFrame(Handle self, SparkBurstWork& w) {
    ++w.nCount;
    if (w.nCount > w.nLife) {
        EndEffect(w);
        return;
    }
    // The spin and the fade share 255 / life. With a life of 10 and spin on, the fan's base angle
    // is the count times 25.5 radians.
    const float step = 255.0f / static_cast<float>(w.nLife);
    float angle = w.bSpin != 0 ? static_cast<float>(w.nCount) * step : 0.0f;
    w.fRadius += SPARK_RADIUS_STEP;
    const std::uint32_t colour = SparkColour(SparkAlpha(w.nCount, w.nLife), w);
    for (int i = 0; i < w.nLines; ++i) {
        // The offset adds up over the loop: with 4 lines the angles are base, base+π/4, base+3π/4
        // and base+6π/4.
        angle += static_cast<float>(i) * PI / static_cast<float>(w.nLines);
        const Vector3 d = SparkLineReach(w.fRadius, angle, i);
        LineDrawRec& line = w.pLines[i]->rec;
        line.pointA = w.vCentre + d * SPARK_INNER_SHARE;
        line.pointB = w.vCentre + d;
        line.colour = colour;
        // Each line rolls on its own, once a frame; the flash starts at the line's outer end.
        if (w.bFlash != 0 && RandomBelow(SPARK_FLASH_CHANCE) == 0)
            CreateHitFlashEffect(line.pointB.x, line.pointB.y, line.pointB.z);
    }
}

}  // namespace

void SparkBurstWork::ReleaseParts() {
    for (LineSprite*& line : pLines) FreeEffectSprite(line);
}

std::uint8_t SparkAlpha(int count, int life) {
    // Count runs 1 to life: for a life of 10, count 3 gives 255 - 76.5 = 178.5, cut to 178, and
    // count 10 gives 0.
    return static_cast<std::uint8_t>(255.0f - static_cast<float>(count) * (255.0f / static_cast<float>(life)));
}

Vector3 SparkLineReach(float radius, float angle, int i) {
    Vector3 d = TransformCoord({0.0f, 0.0f, radius}, MultiplyMatrix(RotationXMatrix(SPARK_TILT), RotationYMatrix(angle)));
    // Odd lines flip y, so neighbouring lines point one up and one down.
    if (i % 2 != 0) d.y = -d.y;
    return d;
}

void CreateSparkBurst(float x, float y, float z, int count, float radius, int life, std::uint8_t red,
                      std::uint8_t green, std::uint8_t blue, int spin, int flash) {
    SparkBurstWork& w = CreateEffect<SparkBurstWork>(&SparkBurstTaskProc);
    // Clamps the count to 0..36: -3 gives no lines and 50 gives 36, so pLines is never overrun.
    w.nLines = count < 0 ? 0 : count > SPARK_LINE_MAX ? SPARK_LINE_MAX : count;
    w.vCentre = {x, y, z};
    w.red = red;
    w.green = green;
    w.blue = blue;
    for (int i = 0; i < w.nLines; ++i) {
        LineSprite* line = NewEffectSprite<LineSprite>();
        // Each line starts collapsed at the centre at full alpha until its first frame moves it
        // out.
        line->rec.pointA = line->rec.pointB = w.vCentre;
        line->rec.colour = SparkColour(255, w);
        line->rec.alpha = 255;
        LinkEffectSprite(line, SPARK_LINE_PRIORITY);
        w.pLines[i] = line;
    }
    w.fRadius = radius;
    w.nLife = life;
    w.bSpin = spin;
    w.bFlash = flash;
    w.nCount = 0;
}

Param SparkBurstTaskProc(Handle self) { return AnswerEffect<SparkBurstWork>(self, &SparkBurstFrame); }
