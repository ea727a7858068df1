#include "shot_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t KEY_GREEN = 0xff00ff00;  // drawn transparent
constexpr float PI = std::numbers::pi_v<float>;

struct Tint {
    float r, g, b;
};
constexpr Tint kTints[3] = {{1.0f, 0.5f, 0.08f}, {0.75f, 0.3f, 1.0f}, {0.35f, 1.0f, 0.3f}};
// How far each frame has swollen, 0 to 1: it breathes in over three frames and half out again.
constexpr float kPulse[4] = {0.2f, 0.6f, 1.0f, 0.5f};

std::uint32_t Rgb(float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xff000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// One frame: a glow of the tint round a near-white core, both breathing with the frame; variant 1
// adds eight sparks on a ring that turns a little each frame.
void DrawOrb(Picture& p, const ShotCell& cell, int variant, int frame) {
    const Tint t = kTints[variant];
    const float pulse = kPulse[frame];
    for (int y = 0; y < cell.size; ++y) {
        for (int x = 0; x < cell.size; ++x) {
            const float u = (x + 0.5f) / cell.size * 2.0f - 1.0f, v = (y + 0.5f) / cell.size * 2.0f - 1.0f;
            const float d = std::sqrt(u * u + v * v);
            const float reach = variant == 1 ? 0.65f + 0.1f * pulse : 0.75f + 0.2f * pulse;
            const float glow = std::pow(std::max(0.0f, 1.0f - d / reach), 1.5f);
            const float core = std::clamp((0.28f + 0.08f * pulse - d) / 0.12f, 0.0f, 1.0f);
            float spark = 0.0f;
            if (variant == 1) {
                const float a = std::atan2(v, u) + frame * PI / 16.0f;
                const float ring = std::max(0.0f, 1.0f - std::fabs(d - (0.75f + 0.06f * pulse)) / 0.14f);
                spark = ring * std::pow(std::fabs(std::cos(4.0f * a)), 12.0f);
            }
            // The core is pale, yet tinted, so that the hue still shows added over bright ground.
            const float r = t.r * (glow + spark) * 1.2f + core * (0.45f + 0.45f * t.r);
            const float g = t.g * (glow + spark) * 1.2f + core * (0.45f + 0.45f * t.g);
            const float b = t.b * (glow + spark) * 1.2f + core * (0.45f + 0.45f * t.b);
            p.Put(cell.x + x, cell.y + y, std::max({r, g, b}) > 0.03f ? Rgb(r, g, b) : KEY_GREEN);
        }
    }
}

}  // namespace

ShotCell ShotPictureCell(int variant, int frame) {
    if (variant == 1) return {128 + 32 * frame, 64, 32};
    if (variant == 2) return {128 + 32 * frame, 96, 32};
    return {16 * frame, 96, 16};
}

void DrawShotPictures(Picture& sheet) {
    for (int variant = 0; variant < 3; ++variant)
        for (int f = 0; f < 4; ++f) DrawOrb(sheet, ShotPictureCell(variant, f), variant, f);
}
