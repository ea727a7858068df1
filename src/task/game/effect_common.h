// What every effect task shares: creation, the common answers and the end.
//
// An effect is a game object of PG that only draws. Its work record W lives in a control block of
// PG (the task's user pointer) and begins with its registry entry:
//
//   struct PuffWork { GameObjectEntry entry; BillboardSprite* pSprite; ...own fields... };
//   Handle h; PuffWork& w = CreateEffect<PuffWork>(&PuffProc, &h);  // block, task at 8, registered
//   w.pSprite = NewEffectBillboard({7, 64, 192, 64, 64}, ...);       // then the sprite, own fields
//   Param PuffProc(Handle self) { return AnswerEffect<PuffWork>(self, &PuffFrame); }
//   ... in PuffFrame, when it is over: DeleteGameObject(w.entry); and touch w no more.
//
// `MsgDelete` kills the task, frees the kind's parts, then the control block. A kind with one
// sprite in `pSprite` needs nothing more; a kind with other parts (several sprites, a collision
// sphere) gives W a member `void ReleaseParts()` that frees all of them, and that runs instead.
#pragma once

#include <cstdint>
#include <type_traits>

#include "common/math3d.h"
#include "common/report.h"
#include "system/spellcasting/spellname.h"
#include "task/game/game_object_release.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "typesafeprocess/p_system/taskmessage.h"

constexpr int EFFECT_TASK_PRIORITY = 8;
constexpr int EFFECT_SPRITE_PRIORITY = 8;

template <class W>
using EffectCcb = CcbClass<W, PG>;

// The work record of the effect task, null when it has none (any more).
template <class W>
W* EffectWorkOf(Handle self) {
    return EffectCcb<W>::WorkOf(self);
}

// Creation steps 1 to 3: a control block of PG (none free: the stop "pCcb"), the task with the
// kind's process at priority 8 (or the one given: the map tasks use this too) and the block as its
// user pointer, the registry entry. The record is value-initialised; the caller makes the sprites
// and sets the kind's own fields.
template <class W>
W& CreateEffect(TaskProc process, Handle* phTask = nullptr, int priority = EFFECT_TASK_PRIORITY) {
    static_assert(std::is_same_v<decltype(W::entry), GameObjectEntry>, "the record has its registry entry");
    static_assert(CcbFits<W, PG>, "the work record fits a control block of PG");
    EffectCcb<W>* pCcb = EffectCcb<W>::Create();
    VM_VERIFY(pCcb);
    const Handle hTask = PG::CreateTask(process, priority, pCcb);
    W& w = *pCcb->GetWork(hTask);
    RegisterGameObject(w.entry, hTask);
    if (phTask != nullptr) *phTask = hTask;
    return w;
}

// A sprite of PG of the kind S, not linked; no free slot is a stop with the pool's own text.
template <class S>
S* NewEffectSprite() {
    S* sprite = PG::NewSprite<S>();
    if (sprite == nullptr) VM_STOP("スプライトプールが空！");
    return sprite;
}

// Pure decorations (falling leaves, the sparkles round a light column) are made only while PG has
// at least this many task blocks and control blocks free; otherwise they are left out. However the
// random draws fall, a burst of them never takes the room that the game's own tasks (monsters,
// shots, hits, drops) need.
constexpr int DECORATION_FREE_RESERVE = 44;
static_assert(DECORATION_FREE_RESERVE < PoolConfigG::TCB_NUM && DECORATION_FREE_RESERVE < PoolConfigG::CCB_NUM,
              "a quiet stage has room for decorations");
// True while a decoration may be made.
bool RoomForDecoration();

// Links a sprite into PG's draw list of the priority, sub-layer 0.
void LinkEffectSprite(Sprite* sprite, int priority = EFFECT_SPRITE_PRIORITY);

// Unlinks and frees a sprite of PG and clears the pointer; a null pointer is left alone.
void FreeEffectSpriteSlot(Sprite* sprite);
template <class S>
void FreeEffectSprite(S*& sprite) {
    FreeEffectSpriteSlot(sprite);
    sprite = nullptr;
}

// A billboard of PG set up and linked at the priority: the world matrix, the image, the colour,
// alpha and attribute word and the axes mask (7 faces the camera, 0 keeps the matrix).
struct EffectBillboardDesc {
    SpriteImageRec image;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint8_t alpha = 255;
    std::uint32_t attribute = 0;
    std::uint16_t axisMask = 7;
    int priority = EFFECT_SPRITE_PRIORITY;
};
BillboardSprite* NewEffectBillboard(const EffectBillboardDesc& desc, const Matrix4& world);

// World matrices of the effects: a uniform scale, then the translation to p.
Matrix4 EffectWorld(float scale, Vector3 p);
// A quad lying flat on the ground: the scale, a quarter turn about x, `yaw` about y, then the
// translation to p.
Matrix4 FlatEffectWorld(float scale, float yaw, Vector3 p);

// value + step for the effects' float clocks (growth, frame and drift timers), with the drift of
// repeated float sums taken out: a sum within 1/10000 of a whole number is that number, so a clock
// stepping 1/30 a frame reaches 1 on exactly its 30th frame and 0.1 reaches 4 on its 40th.
float AddStep(float value, float step);

// Sets the image of a billboard.
inline void SetEffectImage(BillboardSprite* sprite, const SpriteImageRec& image) { SetSprite3DImageRec(sprite, image); }

// "Invalid State": the answer to a message the effect does not know.
Param AnswerUnknownEffectMessage();

// An effect's parts: W's own `ReleaseParts()`, or its one sprite `pSprite`.
template <class W>
void ReleaseEffectParts(W& w) {
    if constexpr (requires { w.ReleaseParts(); }) {
        w.ReleaseParts();
    } else {
        FreeEffectSprite(w.pSprite);
    }
}

// The common answers of an effect (reply 0 unless stated): 1 and 2 nothing, 3 the kind's frame
// step, `MsgDelete` the release (`ReleaseGameObject` with the parts above), `MsgIsName` 0,
// anything else "Invalid State" and -1. A kind that answers more (a position, message 666, an
// entry action) tests for those first.
template <class W>
Param AnswerEffect(Handle self, const TaskMessage& message, void (*frame)(Handle, W&)) {
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        if (W* w = EffectWorkOf<W>(self)) frame(self, *w);
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<W>(self, &ReleaseEffectParts<W>);
        return 0;
    }
    if (type == MsgIsName.GetId()) return 0;
    return AnswerUnknownEffectMessage();
}
template <class W>
Param AnswerEffect(Handle self, void (*frame)(Handle, W&)) {
    return AnswerEffect<W>(self, PG::GetTaskMessage(self), frame);
}
// The same for a kind with a name (the map's objects): `MsgIsName` answers 1 for that name, compared
// on its 25 significant characters.
template <class W>
Param AnswerNamedEffect(Handle self, const char* name, void (*frame)(Handle, W&)) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        return asked != nullptr && SpellNameEquals(name, asked) ? 1 : 0;
    }
    return AnswerEffect<W>(self, message, frame);
}

// The end of an effect: `DeleteGameObject` on its entry, whose `MsgDelete` frees it at once. The
// record is gone afterwards.
template <class W>
void EndEffect(W& w) {
    DeleteGameObject(w.entry);
}
