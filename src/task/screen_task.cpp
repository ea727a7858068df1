/*
 * Shared plumbing for the resident screen tasks. AnswerScreenTask turns the manager's start and
 * end messages into the start and end calls of the screen's ScreenTaskCalls. FinishScreenOnce
 * guards the manager's Finish so the end-of-screen paths can call it freely. The rest sends
 * numbers to "::MainScreen" and builds and frees the P1 quads the screens draw.
 */
#include "task/screen_task.h"

#include "common/report.h"
#include "orvservice.h"
#include "system/spellcasting/spellname.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {
constexpr const char* MAIN_SCREEN_NAME = "::MainScreen";
}  // namespace

Param AnswerScreenTask(Handle self, const ScreenTaskCalls& calls) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    // The task's own lifecycle and frame messages need no work, because the screen's parts run in
    // their own P1 tasks.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME || type == TASKMSG_RESET) return 0;
    if (type == MsgGamenStart.GetId()) {
        // The start call receives the manager carried by the message. Screens keep it so they can
        // finish themselves later.
        calls.start(MsgGamenStart.FromParam(message));
        return 0;
    }
    if (type == MsgGamenEnd.GetId()) {
        calls.end();
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* name = MsgIsName.FromParam(message);
        // A null name never matches.
        return name != nullptr && SpellNameEquals(calls.name, name) ? 1 : 0;
    }
    if (type == MsgFindCommand.GetId() || type == MsgFindFlag.GetId()) return 0;
    if (type == MsgServiceNotice.GetId()) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

void FinishScreenOnce(GamenManager* pManager) {
    // The screens clear their manager pointer at their end, so a task leaving after that passes
    // null and finishes nothing.
    if (pManager != nullptr && pManager->IsRunning()) pManager->Finish(0);
}

void SendMainScreen(int code) {
    // The lookup is required, as in the "@GAMEN" task lookup.
    const Handle hScreen = gServiceP0.FindSubTask(MAIN_SCREEN_NAME, true);
    SendTaskMessage(hScreen, TASKMSG_NUMBER, code, Handle());
}

Sprite2D* NewScreenSprite(int x, int y, std::uint8_t textureSlot, const std::int16_t* rect, int priority,
                          std::uint32_t attribute) {
    Sprite2D* sprite = P1::NewSprite<Sprite2D>();
    VM_VERIFY(sprite);
    sprite->rec.x = x;
    sprite->rec.y = y;
    SetSpriteImage(sprite, textureSlot, rect);
    // The colour carries no alpha byte. Alpha is set separately to 255.
    sprite->rec.colour = 0xFFFFFF;
    sprite->rec.alpha = 255;
    sprite->rec.attribute = attribute;
    P1::LinkSprite(sprite, priority, 0);
    return sprite;
}

void FreeScreenSprite(Sprite* sprite) {
    // Passing over null lets the end routines free sprite arrays that were never filled, as with a
    // refused logo.
    if (sprite == nullptr) return;
    P1::UnlinkSprite(sprite);
    P1::FreeSprite(sprite);
}
