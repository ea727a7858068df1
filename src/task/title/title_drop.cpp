// The title's drop: it forms under the column in five pictures (20 frames), falls with growing
// speed until it passes the floor line, and splashes where it stopped in four more pictures.
#include "common/report.h"
#include "task/title/title.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// With the last grow index at 3, pictures 1 to 4 each follow 5 frames. The drop therefore forms in
// 20 frames, and the fall begins right after picture 4 appears.
constexpr int DROP_GROW_FRAMES = 5;    // per picture while the drop forms
constexpr int DROP_LAST_GROW_INDEX = 3;
constexpr int DROP_SPLASH_FRAMES = 3;  // per picture of the splash
constexpr float DROP_ACCELERATION = 0.8f;
constexpr int DROP_U = 160;
constexpr int DROP_SIZE = 16;

}  // namespace

// Picture j is read at u 160, v 16·j, 16 pixels square; j = 5, the first splash picture, is read
// at v 80. A j outside 0..8 is reported and nothing changes.
void ShowTitleDropFrame(TitleWork& o, int j) {
    VM_ASSERT(j >= 0 && j < TITLE_DROP_FRAME_NUM);
    if (j < 0 || j >= TITLE_DROP_FRAME_NUM) return;
    const std::int16_t rect[4] = {DROP_U, static_cast<std::int16_t>(DROP_SIZE * j), DROP_SIZE, DROP_SIZE};
    SetSpriteImage(o.sprites[TITLE_DROP], static_cast<std::uint8_t>(o.textureSlot), rect);
}

Param TitleDropGrowState(Handle self) {
    TitleWork& o = TitleWorkRef();
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        o.dropCounter = 0;
        o.dropIndex = 0;
        ShowTitleDropFrame(o, 0);
        // Each new cycle puts the drop back at its start under the column, undoing where the last
        // fall left it.
        o.sprites[TITLE_DROP]->rec.y = TITLE_DROP_Y;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        if (++o.dropCounter == DROP_GROW_FRAMES) {
            o.dropCounter = 0;
            ++o.dropIndex;
            ShowTitleDropFrame(o, o.dropIndex);
            if (o.dropIndex > DROP_LAST_GROW_INDEX) P1::ChangeTaskProcess(self, &TitleDropFallState);
        }
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param TitleDropFallState(Handle self) {
    TitleWork& o = TitleWorkRef();
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        // Starts at the drop's rest height (102) with no speed. Speed grows by 0.8 a frame, so
        // after n frames the height is 102 + 0.4·n·(n+1). That gives 198 after 15 frames and 210.8
        // after 16, which passes the floor of 200.
        o.dropHeight = static_cast<float>(TITLE_COLUMN_Y) + 32.0f;
        o.dropSpeed = 0.0f;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        o.dropCounter = 0;
        o.dropSpeed += DROP_ACCELERATION;
        o.dropHeight += o.dropSpeed;
        // On the crossing frame the sprite is not moved, so the splash shows where the drop was
        // last drawn (y 198), not below the floor.
        if (o.dropHeight > TITLE_DROP_FLOOR) {
            P1::ChangeTaskProcess(self, &TitleDropSplashState);
        } else {
            o.sprites[TITLE_DROP]->rec.y = static_cast<std::int32_t>(o.dropHeight);
        }
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param TitleDropSplashState(Handle self) {
    TitleWork& o = TitleWorkRef();
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        o.dropCounter = 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        // The index enters at 4 from the grow state and steps every third frame. Frames 1 and 2
        // still show picture 4, frames 3, 6, 9 and 12 show pictures 5 to 8, and frame 15 reaches 9
        // and returns to the grow state.
        if (++o.dropCounter == DROP_SPLASH_FRAMES) {
            o.dropCounter = 0;
            ++o.dropIndex;
        }
        // Checked before showing, so index 9 never reaches ShowTitleDropFrame.
        if (o.dropIndex >= TITLE_DROP_FRAME_NUM) {
            P1::ChangeTaskProcess(self, &TitleDropGrowState);
        } else {
            ShowTitleDropFrame(o, o.dropIndex);
        }
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
