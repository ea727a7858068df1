/*
 * Lays out sixteen credit pieces as P1 sprites at fixed offsets from one floating origin and moves
 * that origin up the screen. Init takes a texture slot, loads the sheet into it, makes one sprite
 * per entry of kStaffRollRows and places them. Scroll is then called once per step; IsFinished
 * clamps the origin at the end. Release gives the slot and the sprites back.
 */
#include "task/staffroll/staffroll_scroller.h"

#include "common/report.h"
#include "system/resource/resource.h"
#include "task/screen_task.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

// Pieces at x 0 come from the right-hand column of the sheet, pieces at x 12 from the left.
const StaffRollRow kStaffRollRows[STAFFROLL_ROW_NUM] = {
    {0, 0, {144, 0, 64, 16}},     {0, 40, {144, 16, 32, 16}},   {12, 54, {0, 0, 64, 16}},
    {0, 80, {144, 32, 64, 16}},   {12, 94, {0, 0, 64, 16}},     {0, 120, {144, 48, 32, 16}},
    {12, 134, {0, 64, 96, 16}},   {0, 160, {144, 64, 48, 16}},  {12, 174, {0, 64, 96, 16}},
    {0, 220, {144, 80, 80, 16}},  {0, 260, {144, 96, 112, 16}}, {12, 274, {0, 48, 112, 16}},
    {0, 300, {144, 112, 112, 16}}, {12, 314, {0, 16, 48, 16}},  {0, 360, {144, 128, 32, 16}},
    {12, 376, {0, 64, 96, 16}},
};

void StaffRoll::Init() {
    x_ = STAFFROLL_START_X;
    y_ = STAFFROLL_START_Y;
    textureSlot_ = cResTexture.AllocTextureSlot();
    if (textureSlot_ >= 0) cResTexture.LoadTextureSlot(textureSlot_, STAFFROLL_TEXTURE_FILE);
    for (int i = 0; i < STAFFROLL_ROW_NUM; ++i) {
        Sprite2D* sprite = P1::NewSprite<Sprite2D>();
        VM_VERIFY(sprite);
        // A failed allocation (negative slot) is passed as 0 rather than cast directly to the byte
        // index.
        SetSpriteImage(sprite, static_cast<std::uint8_t>(textureSlot_ < 0 ? 0 : textureSlot_), kStaffRollRows[i].rect);
        sprite->rec.attribute = STAFFROLL_ATTRIBUTE;
        sprite->rec.colour = 0;
        P1::LinkSprite(sprite, STAFFROLL_PRIORITY, 0);
        sprites_[i] = sprite;
    }
    Place();
}

void StaffRoll::Place() {
    for (int i = 0; i < STAFFROLL_ROW_NUM; ++i) {
        if (sprites_[i] == nullptr) continue;
        // Float origin plus integer offset, truncated toward zero. Row 2 ({12, 54}) starts at 32 +
        // 12 = 44 and 288 + 54 = 342; after 1000 steps y_ is about 88, so the row is at about 142.
        sprites_[i]->rec.x = static_cast<std::int32_t>(static_cast<float>(kStaffRollRows[i].x) + x_);
        sprites_[i]->rec.y = static_cast<std::int32_t>(static_cast<float>(kStaffRollRows[i].y) + y_);
    }
}

void StaffRoll::Scroll() {
    // The step comes first, then IsFinished clamps y_ to -350. On the finishing step Place is
    // skipped, so the sprites keep the previous step's positions. At 0.2 a step the end is about
    // 3190 steps from the start.
    y_ -= STAFFROLL_STEP;
    if (IsFinished()) return;
    Place();
}

int StaffRoll::IsFinished() {
    if (y_ <= STAFFROLL_END_Y) {
        y_ = STAFFROLL_END_Y;
        return 1;
    }
    return 0;
}

void StaffRoll::Release() {
    if (textureSlot_ >= 0) cResTexture.FreeTextureSlot(textureSlot_);
    // Resetting to -1 makes a repeated Release skip the texture free.
    textureSlot_ = -1;
    for (Sprite2D*& sprite : sprites_) {
        FreeScreenSprite(sprite);
        sprite = nullptr;
    }
}
