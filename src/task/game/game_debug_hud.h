// The debug texts of a game run, shown with the debug display (F1) while the state task is in its
// main state: the replay device's mode (blinking while it records or plays), the play time and
// the caption "stage path[scene file](scene label)". The texts know nothing of the run: the state
// task hands the play time to each frame's update, the stage controller pushes the caption
// whenever its names change.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int GAME_HUD_TEXT_PRIORITY = 1;
constexpr int GAME_HUD_TEXT_SUBLAYER = 1;
constexpr std::uint32_t GAME_HUD_COLOUR_START = 0xFFFFFF00;
constexpr std::uint32_t GAME_HUD_COLOUR_NORMAL = 0xFFFFFFFF;
constexpr std::uint32_t GAME_HUD_COLOUR_RECORD = 0xFFFF0000;
constexpr std::uint32_t GAME_HUD_COLOUR_PLAY = 0xFF00FF00;
constexpr int GAME_HUD_BLINK_FRAMES = 15;  // the mode text toggles when the counter exceeds this
constexpr int GAME_HUD_TIME_FRAMES = 30;   // the play time is rewritten at multiples of this
constexpr int GAME_HUD_TIME_SZ = 64;
constexpr int GAME_HUD_CAPTION_SZ = 128;

struct GameDebugHud {
    TextSprite* mode = nullptr;
    TextSprite* playTime = nullptr;
    TextSprite* caption = nullptr;
    std::int32_t visible = 0;
    std::int32_t counter = 0;
    wchar_t timeText[GAME_HUD_TIME_SZ] = {};
    wchar_t captionText[GAME_HUD_CAPTION_SZ] = {};

    // The three sprites made and linked (P1), then shown as the debug display is.
    void Create();
    // The sprites unlinked and freed.
    void Destroy();
    // One main frame: the mode text, the blink and the play time (the run's, in milliseconds);
    // nothing while hidden.
    void Update(std::int32_t playTime);
    // Keeps the flag and hides (0) or shows the sprites.
    void SetVisible(int v);
};

// The run's one set of debug texts.
GameDebugHud& GetGameDebugHud();
// Rewrites the caption with the text (cut to GAME_HUD_CAPTION_SZ - 1 characters).
void SetGameCaption(const char* text);
