/*
 * Holds the menus' shared cursor pulse and the yes/no cursor move. Only one glow exists, so each
 * call to GlowCursor steps the same pulse.
 */
#include "task/screen_cursor.h"

#include <cmath>

#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {
constexpr int CURSOR_MOVE_SOUND = 10;
CursorGlow g_cursorGlow;
}  // namespace

void CursorGlow::Step() {
    phase += 0.2f;
    // The sine is mapped to 0..1, which keeps alpha between 55 and 255. For example, a phase of
    // π/2 gives 255.
    const float h = (std::sin(phase) + 1.0f) / 2.0f;
    alpha = static_cast<std::uint8_t>(55 + static_cast<int>(200.0f * h));
}

CursorGlow& GetCursorGlow() { return g_cursorGlow; }

void GlowCursor(Sprite2D* cursor) {
    g_cursorGlow.Step();
    cursor->rec.alpha = g_cursorGlow.GetAlpha();
}

bool MoveChoiceLeftRight(std::int32_t& choice) {
    const SystemCore& core = GetSystemCore();
    bool moved = false;
    for (const bool pressed : {core.IsTriggeredLeft() != 0, core.IsTriggeredRight() != 0}) {
        if (!pressed) continue;
        // This toggles 0 and 1. If both keys are pressed, it toggles twice, plays the sound twice
        // and still reports a move.
        choice = (choice + 1) % 2;
        PlaySe(CURSOR_MOVE_SOUND, 0);
        moved = true;
    }
    return moved;
}
