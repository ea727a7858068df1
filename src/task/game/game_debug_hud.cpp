/*
 * Keeps the run's single set of debug texts in a file-local object. Create makes three boxed text
 * sprites: the mode sprite uses the fixed mode strings, and the time and caption sprites are
 * handed this object's own wide buffers timeText and captionText. Update and SetGameCaption
 * rewrite those buffers in place. Each frame, Update sets the mode text and colour from the replay
 * device and blinks it while recording or playing. Destroy frees the sprites and nulls their
 * pointers, which Update checks before doing anything.
 */
#include "task/game/game_debug_hud.h"

#include <cstdio>

#include "d3dservice.h"
#include "debug_display_flags.h"
#include "system/control/replay_device.h"
#include "system/tools/geometry_vector.h"
#include "system/tools/util.h"
#include "task/screen_task.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

GameDebugHud s_Hud;

const wchar_t MODE_NORMAL[] = L"通常";
const wchar_t MODE_RECORD[] = L"■録画";
const wchar_t MODE_PLAY[] = L"▲再生";

// A text `cells` text cells wide and one high. The cell is the shared text size (the large
// font's height, 30 at start), so the caption's ten cells hold a whole script path in the small
// font the text is drawn with.
TextSprite* MakeText(int x, int y, int cells, const wchar_t* text) {
    const int cell = GetFontBHeight();
    TextSprite* sprite = P1::NewSprite<TextSprite>();
    sprite->rec.text = text;
    sprite->rec.x = x;
    sprite->rec.y = y;
    // With the starting cell of 30, a five-cell text is clipped to 150 pixels wide and the caption
    // to 300.
    sprite->rec.clipWidth = static_cast<std::uint16_t>(cells * cell);
    sprite->rec.clipHeight = static_cast<std::uint16_t>(cell);
    sprite->rec.colour = GAME_HUD_COLOUR_START;
    sprite->rec.attribute = 0x200000;  // explicit box
    P1::LinkSprite(sprite, GAME_HUD_TEXT_PRIORITY, GAME_HUD_TEXT_SUBLAYER);
    return sprite;
}

void FreeText(TextSprite*& sprite) {
    FreeScreenSprite(sprite);
    // Update relies on the null pointer left here to skip its work after Destroy.
    sprite = nullptr;
}

void WriteWide(wchar_t* out, int capacity, const char* text) { AnsiToWide(out, capacity, text); }

}  // namespace

GameDebugHud& GetGameDebugHud() { return s_Hud; }

void GameDebugHud::Create() {
    counter = 0;
    mode = MakeText(470, 490, 5, MODE_NORMAL);
    playTime = MakeText(350, 490, 5, timeText);
    caption = MakeText(50, 0, 10, captionText);
    // Visibility follows the debug display flag as it stands at creation.
    SetVisible(IsDebugDisplayShown());
}

void GameDebugHud::Destroy() {
    FreeText(mode);
    FreeText(playTime);
    FreeText(caption);
}

void GameDebugHud::SetVisible(int v) {
    visible = v;
    ShowScreenSprite(mode, v != 0);
    ShowScreenSprite(playTime, v != 0);
    ShowScreenSprite(caption, v != 0);
}

void GameDebugHud::Update(std::int32_t playTime) {
    // While hidden or destroyed the counter stands still too, so the blink and the time refresh
    // pause.
    if (visible == 0 || mode == nullptr) return;
    const int replay = gReplayDevice.GetMode();
    if (replay == REPLAY_RECORDING) {
        mode->rec.text = MODE_RECORD;
        mode->rec.colour = GAME_HUD_COLOUR_RECORD;
    } else if (replay == REPLAY_PLAYING) {
        mode->rec.text = MODE_PLAY;
        mode->rec.colour = GAME_HUD_COLOUR_PLAY;
    } else {
        mode->rec.text = MODE_NORMAL;
        mode->rec.colour = GAME_HUD_COLOUR_NORMAL;
        // Normal mode forces the text shown again, undoing a blink that left it hidden when
        // recording or playback stopped.
        ShowScreenSprite(mode, true);
    }
    ++counter;
    if ((replay == REPLAY_RECORDING || replay == REPLAY_PLAYING) && counter > GAME_HUD_BLINK_FRAMES) {
        counter = 0;
        // The shown state flips: the sprite is shown when it carries ATR_HIDE and hidden
        // otherwise. The counter resets after passing 15, so each phase lasts 16 frames.
        ShowScreenSprite(mode, (mode->rec.attribute & ATR_HIDE) != 0);
    }
    // While recording or playing, the reset to 0 at each toggle makes this true every 16 frames.
    // Otherwise the counter only grows and the time is rewritten at 30, 60, 90 and so on.
    if (counter % GAME_HUD_TIME_FRAMES == 0) {
        const PlayTimeParts parts = SplitPlayTime(static_cast<std::uint32_t>(playTime));
        char text[GAME_HUD_TIME_SZ];
        // The fields are printed unpadded, so 1 h 5 min 3 s reads "PlayTime(1:5:3)".
        std::snprintf(text, sizeof text, "PlayTime(%d:%d:%d)", static_cast<int>(parts.hours),
                      static_cast<int>(parts.minutes), static_cast<int>(parts.seconds));
        WriteWide(timeText, GAME_HUD_TIME_SZ, text);
    }
}

// Writes the buffer directly, so a caption pushed before Create is shown once the sprite exists.
void SetGameCaption(const char* text) { WriteWide(s_Hud.captionText, GAME_HUD_CAPTION_SZ, text); }
