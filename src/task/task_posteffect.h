// Colour overlays: named 2D quads of P0 that draw render target 0 or 1 (or a rectangle of it)
// over the screen, fade their colour in and out and shake. The global script makes them with
// "@SCREEN"; screens and the game find them by name among the sub-tasks of the P0 service and
// drive them with message 666 and `MsgSetColor` / `MsgSetVisible`:
//
//   Handle hScreen = gServiceP0.FindSubTask("::MainScreen", true);
//   SendTaskMessage(hScreen, TASKMSG_NUMBER, POSTEFFECT_FADE_OUT, hSelf);  // the colour fades away
//
// An overlay is three tasks of P0 on one work record in a P0 control block: the main task at
// priority 1 (it only answers messages), the fade task and the shake task, parked at priority 14
// while idle and moved to priority 1 while they run. It lives until `MsgDelete` (sent to any of
// the three); it is not in PG, so the screens' re-initialisation of PG leaves it alone.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/spellcasting/spellname.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/servicelink.h"

// The codes of message 666. Any other code (6 among them) stops the program on "0".
constexpr int POSTEFFECT_FADE_IN = 0;      // the colour closes over the picture: alpha 0 up to 255
constexpr int POSTEFFECT_FADE_OUT = 1;     // the covering colour fades away: alpha 255 down to 0
constexpr int POSTEFFECT_SHAKE = 2;        // shake until POSTEFFECT_SHAKE_STOP
constexpr int POSTEFFECT_SHAKE_STOP = 3;   // back home, the shake parked
constexpr int POSTEFFECT_SHAKE_SHORT = 4;  // shake four frames, home on the fifth
constexpr int POSTEFFECT_OPAQUE = 5;       // alpha 255 at once
constexpr int POSTEFFECT_SHOW = 7;
constexpr int POSTEFFECT_HIDE = 8;
constexpr int POSTEFFECT_HALF = 9;         // alpha 128 at once

// The work record of one overlay.
struct PostEffect {
    SubTaskEntry registration;  // in the "ORV" link's sub-task list; its value is the main task
    Sprite2D* pSprite = nullptr;
    std::int32_t homeX = 0, homeY = 0;  // the quad's place as created; a shake ends there
    // The colour's alpha while fading (0..255); the shake counts its frames left in the same
    // field (-1: without end). Only its low byte reaches the colour word.
    std::int32_t alpha = 0;
    std::uint8_t red = 0, green = 0, blue = 0;
    Handle hFadeTask;
    Handle hShakeTask;
    char name[SPELLNAME_MAX + 1] = {};  // 25 characters and a zero
    Vector2 position2D;                 // the reply to `MsgGetPosition2D`

    // The sprite's colour word from the fields: alpha << 24 | red << 16 | green << 8 | blue.
    void RebuildColour();
    void MoveTo(std::int32_t x, std::int32_t y);
    // Kills the fade and shake tasks (their leave code still sees the sprite), then unlinks and
    // frees the sprite.
    void Release();
};
using PostEffectHolder = CcbClass<PostEffect, P0>;
static_assert(CcbFits<PostEffect, P0>, "an overlay fits a control block of P0");

// Makes the overlay `name` and returns its main task. Source mode 0 draws render target 0 at
// sprite priority 13, mode 1 render target 1 at priority 4; the quad stands at (x, y) and shows
// the source rectangle (u, v, sourceWidth, sourceHeight) of texture slot 0, at width × height
// when both are nonzero, else at the rectangle's size. The colour starts transparent black with
// colouring on. Another source mode stops the program; so does a P0 without a free control
// block ("pCcb") or sprite ("pSprite"), and a start-up that has not registered "ORV" yet.
Handle CreatePostEffect(const char* name, int sourceMode, int x, int y, int width, int height, int u, int v,
                        int sourceWidth, int sourceHeight);

// The work record of an overlay's task (any of the three), or null when the handle names no live
// task of P0.
PostEffect* GetPostEffect(Handle hTask);

// The main task: messages 1, 2, 3 and `MsgServiceNotice` answer 0; `MsgDelete` releases the whole
// overlay; `MsgIsName`, `MsgSetColor`, `MsgSetVisible`, `MsgGetPosition2D`, message 666 (the
// codes above); `MsgFindCommand` and `MsgFindFlag` answer null; anything else is reported
// "Invalid State" and answered -1.
Param PostEffectTaskProc(Handle self);
// The fade task's two ramps, 10 a frame, 26 frames each; on entry colouring goes on and alpha
// takes its start value, on leaving colouring goes off; at the end value the task parks itself.
Param PostEffectAlphaUpProc(Handle self);
Param PostEffectAlphaDownProc(Handle self);
// The shake task: the quad jumps by -6..+5 on each axis around its home while frames are left.
Param PostEffectShakeProc(Handle self);
