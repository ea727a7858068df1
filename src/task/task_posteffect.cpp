/*
 * Puts a screen overlay on the screen: one sprite cut from render target 0 or 1, whose colour,
 * visibility and position messages change. Three tasks share one control block as their task
 * parameter. The main task answers object messages and number codes. A fade task ramps alpha up or
 * down, and a shake task jitters the sprite around its home position; both stay parked at priority
 * 14 until a code raises them to 1, and each parks itself again when its work ends. The shake
 * counter reuses the alpha field. A delete message to any of the three tasks tears the whole
 * overlay down.
 */
#include "task/task_posteffect.h"

#include "common/report.h"
#include "drawer.h"
#include "orv.h"
#include "orvcore_random.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int POSTEFFECT_RUN_PRIORITY = 1;    // the main task, and fade and shake while they run
constexpr int POSTEFFECT_PARK_PRIORITY = 14;  // never gets a frame
constexpr int POSTEFFECT_SPRITE_PRIORITY_TARGET0 = 13;
constexpr int POSTEFFECT_SPRITE_PRIORITY_TARGET1 = 4;
constexpr int SOURCE_RENDER_TARGET0 = 0;  // else render target 1

constexpr std::int32_t ALPHA_MAX = 255;
constexpr std::int32_t ALPHA_HALF = 128;
constexpr std::int32_t ALPHA_STEP = 10;
constexpr std::int32_t SHAKE_ENDLESS = -1;
constexpr std::int32_t SHAKE_SHORT_FRAMES = 5;
constexpr std::uint8_t SHAKE_SPAN = 12;   // offsets 0..11 ...
constexpr std::int32_t SHAKE_SHIFT = 6;   // ... moved to -6..+5

// All three tasks were created with the same block, so any of their handles reaches the same
// `PostEffect`.
PostEffectHolder* HolderOf(Handle hTask) { return static_cast<PostEffectHolder*>(P0::GetTaskParam(hTask)); }

// A colour value as the message gives it, truncated towards zero, its low byte kept. A value no
// int32 can hold (or not a number) gives 0 rather than an undefined conversion.
std::uint8_t LowByteOf(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    // For example, 300.0 becomes 300, whose low byte is 44, and -1.5 becomes -1, whose low byte is
    // 255.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(value));
}

// Everything of the overlay goes: the fade and shake tasks, the sprite, the main task, the entry
// of the sub-task list, then the control block.
void DeletePostEffect(PostEffectHolder* holder, Handle self) {
    PostEffect& work = *holder->GetWork(self);
    // The helpers and the sprite go first, and the main handle is read from the registration
    // before the block holding it is destroyed last.
    work.Release();
    const Handle hMain = work.registration.data;
    P0::KillTask(hMain);
    GetOrvServiceLink().subTasks.Remove(&work.registration);
    work.registration.data = Handle();
    PostEffectHolder::Destroy(holder);
}

void StartFade(PostEffect& work, TaskProc process) {
    // Switching the process restarts the ramp from its own starting alpha, so a fade-out can
    // replace a running fade-in.
    P0::ChangeTaskPriority(work.hFadeTask, POSTEFFECT_RUN_PRIORITY);
    P0::ChangeTaskProcess(work.hFadeTask, process);
}

// Message 666; the reply is 1, or 0 after the stop of an unknown code.
Param RunNumberCommand(PostEffect& work, Param code) {
    switch (code) {
    case POSTEFFECT_FADE_IN:
        StartFade(work, &PostEffectAlphaUpProc);
        return 1;
    case POSTEFFECT_FADE_OUT:
        StartFade(work, &PostEffectAlphaDownProc);
        return 1;
    case POSTEFFECT_SHAKE:
        // The counter replaces the alpha field; the sprite's colour keeps its last value until
        // something rebuilds it.
        work.alpha = SHAKE_ENDLESS;
        P0::ChangeTaskPriority(work.hShakeTask, POSTEFFECT_RUN_PRIORITY);
        return 1;
    case POSTEFFECT_SHAKE_STOP:
        work.MoveTo(work.homeX, work.homeY);
        P0::ChangeTaskPriority(work.hShakeTask, POSTEFFECT_PARK_PRIORITY);
        return 1;
    case POSTEFFECT_SHAKE_SHORT:
        // Five frames: the counter goes 4, 3, 2 and 1 with a random offset each time, and at 0 the
        // sprite returns home and the task parks.
        work.alpha = SHAKE_SHORT_FRAMES;
        P0::ChangeTaskPriority(work.hShakeTask, POSTEFFECT_RUN_PRIORITY);
        return 1;
    case POSTEFFECT_OPAQUE:
        // The alpha is set at once with no ramp; the fade task is left as it is.
        work.alpha = ALPHA_MAX;
        work.RebuildColour();
        return 1;
    case POSTEFFECT_SHOW:
        work.pSprite->rec.attribute &= ~ATR_HIDE;
        return 1;
    case POSTEFFECT_HIDE:
        work.pSprite->rec.attribute |= ATR_HIDE;
        return 1;
    case POSTEFFECT_HALF:
        work.alpha = ALPHA_HALF;
        work.RebuildColour();
        return 1;
    default:
        VM_STOP("0");
        return 0;
    }
}

void SetColour(PostEffect& work, const ColorParam* colour) {
    if (colour == nullptr) {
        // A null colour is reported and changes nothing.
        VM_ASSERT(colour);
        return;
    }
    work.red = LowByteOf(colour->r);
    work.green = LowByteOf(colour->g);
    work.blue = LowByteOf(colour->b);
    // The message sets alpha too, so a colour message also replaces any ramp or shake value held
    // there.
    work.alpha = LowByteOf(colour->a);
    work.RebuildColour();
}

// What the fade and shake tasks answer besides their own 1, 2 and 3: the delete of the overlay.
Param AnswerHelperMessage(Handle self, Param type) {
    // Besides its state messages a helper task accepts only delete, and that removes the whole
    // overlay as well.
    if (type == MsgDelete.GetId()) {
        DeletePostEffect(HolderOf(self), self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

}  // namespace

void PostEffect::RebuildColour() {
    // The alpha goes through `uint8_t`, so a shake's -1 packs as 0xff. For example, alpha 128 with
    // red 255 gives 0x80ff0000.
    pSprite->rec.colour = static_cast<std::uint32_t>(static_cast<std::uint8_t>(alpha)) << 24 |
                          static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}

void PostEffect::MoveTo(std::int32_t x, std::int32_t y) {
    pSprite->rec.x = x;
    pSprite->rec.y = y;
}

void PostEffect::Release() {
    // The helpers die before the sprite is freed because their processes use `pSprite`.
    P0::KillTask(hFadeTask);
    P0::KillTask(hShakeTask);
    hFadeTask = Handle();
    hShakeTask = Handle();
    P0::UnlinkSprite(pSprite);
    P0::FreeSprite(pSprite);
    pSprite = nullptr;
}

Handle CreatePostEffect(const char* name, int sourceMode, int x, int y, int width, int height, int u, int v,
                        int sourceWidth, int sourceHeight) {
    VM_VERIFY(sourceMode == 0 || sourceMode == 1);  // render target 0 or 1
    ServiceLink& orv = GetOrvServiceLink();

    PostEffectHolder* pCcb = PostEffectHolder::Create();
    VM_VERIFY(pCcb);
    // The main task runs at priority 1 from the start; `DeletePostEffect` later reads its handle
    // back from the registration added next.
    const Handle hTask = P0::CreateTask(&PostEffectTaskProc, POSTEFFECT_RUN_PRIORITY, pCcb);
    PostEffect& work = *pCcb->GetWork(hTask);
    orv.subTasks.AddEntry(work.registration, hTask);

    Sprite2D* pSprite = P0::NewSprite<Sprite2D>();
    VM_VERIFY(pSprite);
    Sprite2DDrawRec& rec = pSprite->rec;
    rec.x = x;
    rec.y = y;
    const std::int16_t source[4] = {static_cast<std::int16_t>(u), static_cast<std::int16_t>(v),
                                    static_cast<std::int16_t>(sourceWidth), static_cast<std::int16_t>(sourceHeight)};
    SetSpriteImage(pSprite, 0, source);
    rec.alpha = 255;
    rec.attribute = 0;
    // A size is set only when both width and height are nonzero; otherwise the attribute starts at
    // 0 and no display size is set.
    if (width != 0 && height != 0) {
        rec.attribute = ATR_SCREEN_UV;
        rec.displayWidth = static_cast<std::uint16_t>(width);
        rec.displayHeight = static_cast<std::uint16_t>(height);
    }
    // Render target 0 links at sprite priority 13 and render target 1 at 4.
    if (sourceMode == SOURCE_RENDER_TARGET0) {
        rec.attribute |= ATR_RENDER_TEXTURE;
        P0::LinkSprite(pSprite, POSTEFFECT_SPRITE_PRIORITY_TARGET0, 0);
    } else {
        rec.attribute |= ATR_RENDER_TEXTURE1;
        P0::LinkSprite(pSprite, POSTEFFECT_SPRITE_PRIORITY_TARGET1, 0);
    }
    work.pSprite = pSprite;

    CopySpellName(work.name, name);
    // The creation position is the home that shakes move around and return to.
    work.homeX = x;
    work.homeY = y;
    work.alpha = 0;
    work.red = work.green = work.blue = 0;
    rec.colour = 0;

    // The fade task starts with the alpha-up process but stays parked until a fade code raises it.
    work.hFadeTask = P0::CreateTask(&PostEffectAlphaUpProc, POSTEFFECT_PARK_PRIORITY, pCcb);
    work.hShakeTask = P0::CreateTask(&PostEffectShakeProc, POSTEFFECT_PARK_PRIORITY, pCcb);
    return hTask;
}

PostEffect* GetPostEffect(Handle hTask) {
    // A stale handle gives null rather than a foreign block.
    PostEffectHolder* holder = P0::EnableTaskHandle(hTask) ? HolderOf(hTask) : nullptr;
    return holder != nullptr ? holder->GetWork(hTask) : nullptr;
}

Param PostEffectTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    // The main task has no per-frame work of its own.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    PostEffectHolder* holder = HolderOf(self);
    PostEffect& work = *holder->GetWork(self);
    if (type == MsgDelete.GetId()) {
        DeletePostEffect(holder, self);
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* name = MsgIsName.FromParam(message);
        // A null name never matches.
        return name != nullptr && SpellNameEquals(work.name, name) ? 1 : 0;
    }
    if (type == MsgSetColor.GetId()) {
        SetColour(work, MsgSetColor.FromParam(message));
        return 0;
    }
    if (type == MsgSetVisible.GetId()) {
        if (MsgSetVisible.FromParam(message) != 0) {
            work.pSprite->rec.attribute &= ~ATR_HIDE;
        } else {
            work.pSprite->rec.attribute |= ATR_HIDE;
        }
        return 0;
    }
    if (type == MsgGetPosition2D.GetId()) {
        // The position is kept in the block, so the pointer in the reply stays valid after the
        // return.
        work.position2D = Vector2{static_cast<float>(work.pSprite->rec.x), static_cast<float>(work.pSprite->rec.y)};
        return MsgGetPosition2D.ToParam(&work.position2D);
    }
    if (type == TASKMSG_NUMBER) return RunNumberCommand(work, message.GetParam1());
    // No script commands or variables of its own; a service notice is accepted.
    if (type == MsgFindCommand.GetId() || type == MsgFindFlag.GetId() || type == MsgServiceNotice.GetId()) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param PostEffectAlphaUpProc(Handle self) {
    const Param type = P0::GetTaskMessage(self).GetType();
    if (type != TASKMSG_CREATE && type != TASKMSG_DESTROY && type != TASKMSG_FRAME) return AnswerHelperMessage(self, type);
    PostEffect& work = *HolderOf(self)->GetWork(self);
    if (type == TASKMSG_CREATE) {
        // The create message turns the colour flag on and the destroy message turns it off, so
        // switching between ramps clears it and sets it again. Up from 0 in steps of 10 reaches
        // 250, then 255 on the 26th frame, and the task parks.
        work.pSprite->rec.attribute |= ATR_ENABLE_COLOR;
        work.alpha = 0;
    } else if (type == TASKMSG_DESTROY) {
        work.pSprite->rec.attribute &= ~ATR_ENABLE_COLOR;
    } else {
        work.alpha = work.alpha + ALPHA_STEP < ALPHA_MAX ? work.alpha + ALPHA_STEP : ALPHA_MAX;
        work.RebuildColour();
        if (work.alpha == ALPHA_MAX) P0::ChangeTaskPriority(self, POSTEFFECT_PARK_PRIORITY);
    }
    return 0;
}

Param PostEffectAlphaDownProc(Handle self) {
    const Param type = P0::GetTaskMessage(self).GetType();
    if (type != TASKMSG_CREATE && type != TASKMSG_DESTROY && type != TASKMSG_FRAME) return AnswerHelperMessage(self, type);
    PostEffect& work = *HolderOf(self)->GetWork(self);
    if (type == TASKMSG_CREATE) {
        work.pSprite->rec.attribute |= ATR_ENABLE_COLOR;
        work.alpha = ALPHA_MAX;
    } else if (type == TASKMSG_DESTROY) {
        work.pSprite->rec.attribute &= ~ATR_ENABLE_COLOR;
    } else {
        // Down from 255 goes 245 … 5, then 0 on the 26th frame, and the task parks.
        work.alpha = work.alpha - ALPHA_STEP > 0 ? work.alpha - ALPHA_STEP : 0;
        work.RebuildColour();
        if (work.alpha == 0) P0::ChangeTaskPriority(self, POSTEFFECT_PARK_PRIORITY);
    }
    return 0;
}

Param PostEffectShakeProc(Handle self) {
    const Param type = P0::GetTaskMessage(self).GetType();
    if (type != TASKMSG_CREATE && type != TASKMSG_DESTROY && type != TASKMSG_FRAME) return AnswerHelperMessage(self, type);
    PostEffect& work = *HolderOf(self)->GetWork(self);
    if (type == TASKMSG_DESTROY) {
        // Leaving the shake process puts the sprite back home.
        work.MoveTo(work.homeX, work.homeY);
    } else if (type == TASKMSG_FRAME) {
        // The counter shares the alpha field, which stays within -1..255, so the step cannot run
        // away; whatever a ramp left in it, a negative count means "without end".
        work.alpha = work.alpha > 0 ? work.alpha - 1 : SHAKE_ENDLESS;
        if (work.alpha == 0) {
            work.MoveTo(work.homeX, work.homeY);
            P0::ChangeTaskPriority(self, POSTEFFECT_PARK_PRIORITY);
        } else {
            // Each frame's offset is taken fresh from home, so the jitter never drifts.
            const std::int32_t dx = RandomBelow(SHAKE_SPAN);
            const std::int32_t dy = RandomBelow(SHAKE_SPAN);
            work.MoveTo(work.homeX + dx - SHAKE_SHIFT, work.homeY + dy - SHAKE_SHIFT);
        }
    }
    return 0;
}
