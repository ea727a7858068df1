// What the menus' cursors share: the wrap of a cursor within its places, the glow that pulses every
// menu cursor and the two-choice (yes/no) cursor.
#pragma once

#include <cstdint>

class Sprite2D;

// The value wrapped into 0 .. count - 1 (a step past either end comes round to the other).
inline int WrapIndex(int value, int count) { return (value % count + count) % count; }

// The menus' cursor pulse: alpha 55 + trunc(200 · (sin(phase) + 1) / 2), the phase growing by 0.2
// a step (a period of about 31 steps).
struct CursorGlow {
    float phase = 0.0f;
    std::uint8_t alpha = 255;
    void Step();
    std::uint8_t GetAlpha() const { return alpha; }
};
// The one glow the menus share.
CursorGlow& GetCursorGlow();
// Steps the shared glow and copies its alpha into the cursor (once a frame).
void GlowCursor(Sprite2D* cursor);
// A yes/no cursor: left and right each move it to the other choice (both in one frame: back where
// it was), each with sound 10. True when it moved.
bool MoveChoiceLeftRight(std::int32_t& choice);
