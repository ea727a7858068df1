// The credits scroller: sixteen pieces of "common/staffroll.bmp" laid out below the screen and
// moved up 0.2 units a step until the origin reaches -350. The staff-roll screen drives one; the
// game's staff-roll command can drive another at the same time (each takes its own texture slot
// and its own sixteen P1 sprites).
#pragma once

#include <cstdint>

class Sprite2D;

constexpr int STAFFROLL_ROW_NUM = 16;
constexpr const char* STAFFROLL_TEXTURE_FILE = "common/staffroll.bmp";
constexpr float STAFFROLL_START_X = 32.0f;
constexpr float STAFFROLL_START_Y = 288.0f;
constexpr float STAFFROLL_STEP = 0.2f;
constexpr float STAFFROLL_END_Y = -350.0f;
constexpr int STAFFROLL_PRIORITY = 5;                    // P1 draw list of the pieces
constexpr std::uint32_t STAFFROLL_ATTRIBUTE = 0x6000000;  // texture alpha, 256-unit space

// One credit piece: its offset from the origin and its rectangle on the sheet.
struct StaffRollRow {
    int x, y;
    std::int16_t rect[4];  // u, v, width, height
};
extern const StaffRollRow kStaffRollRows[STAFFROLL_ROW_NUM];

class StaffRoll {
public:
    // Origin (32, 288); a texture slot of its own with the credit sheet; the sixteen sprites
    // linked at priority 5. All 40 texture slots in use is the bank's fatal report.
    void Init();
    // The origin moves up one step; the sprites follow unless the end has just been reached.
    void Scroll();
    // 1 once the origin is at or above the end (it is then held at exactly -350), else 0.
    int IsFinished();
    // Frees the texture slot and the sprites; harmless when nothing is held.
    void Release();
    // The origin's y, truncated.
    int GetY() const { return static_cast<int>(y_); }

    float GetX() const { return x_; }
    Sprite2D* GetSprite(int row) const { return sprites_[row]; }
    std::int32_t GetTextureSlot() const { return textureSlot_; }

private:
    void Place();

    float x_ = STAFFROLL_START_X;
    float y_ = STAFFROLL_START_Y;
    Sprite2D* sprites_[STAFFROLL_ROW_NUM] = {};
    std::int32_t textureSlot_ = -1;
};
