// What every screen task (a task the screen manager starts with "@GAMEN") shares: the answers of
// the resident task itself, the call that ends the screen once, the notes to "::MainScreen" and
// the release of a linked sprite.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite.h"

class GamenManager;
class Sprite2D;

struct ScreenTaskCalls {
    const char* name;                     // the name `MsgIsName` answers 1 for
    void (*start)(GamenManager* pManager);  // on `MsgGamenStart`
    void (*end)();                        // on `MsgGamenEnd`
};

// The resident screen task's answer to its current message (sent to `self` in P0): 1, 2, 3 and
// 10 answer 0; `MsgGamenStart` and `MsgGamenEnd` run the calls; `MsgDelete` ends the task;
// `MsgIsName` answers 1 for the name; `MsgFindCommand`, `MsgFindFlag` and `MsgServiceNotice`
// answer 0; anything else is reported "Invalid State" and answered -1.
Param AnswerScreenTask(Handle self, const ScreenTaskCalls& calls);

// Finishes the screen with 0 while the manager still runs it, so a second call does nothing.
void FinishScreenOnce(GamenManager* pManager);

// Sends the number `code` to the task "::MainScreen" of P0.
void SendMainScreen(int code);

// Unlinks and frees a P1 sprite; null is passed over.
void FreeScreenSprite(Sprite* sprite);

// A P1 quad at (x, y) showing the rectangle (u, v, width, height) of the texture slot, colour
// 0xFFFFFF, alpha 255, the attribute word, linked at the priority in sub-layer 0. No free P1
// sprite stops.
Sprite2D* NewScreenSprite(int x, int y, std::uint8_t textureSlot, const std::int16_t* rect, int priority,
                          std::uint32_t attribute);

// Shows (clears the hide bit) or hides a 2D or text sprite; null is passed over.
template <class S>
void ShowScreenSprite(S* sprite, bool shown) {
    if (sprite != nullptr) SetSpriteShown(sprite->rec.attribute, shown);
}
