// What the message window and the choice menu share: their sprites in P0 (made, linked in
// sub-layer 1 and freed) and the messages their resident tasks answer.
#pragma once

#include "common/report.h"
#include "system/script/script_command.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/pools.h"

constexpr int TALK_WINDOW_SUBLAYER = 1;

// A new sprite of P0 linked at the priority in sub-layer 1; stops on "sprite" when none is free.
template <class Kind>
Kind* NewTalkWindowSprite(int priority) {
    Kind* sprite = P0::NewSprite<Kind>();
    VM_VERIFY(sprite);
    P0::LinkSprite(sprite, priority, TALK_WINDOW_SUBLAYER);
    return sprite;
}

// Unlinks and frees a sprite of P0 (null is passed over) and clears the pointer.
template <class Kind>
void FreeTalkWindowSprite(Kind*& sprite) {
    if (sprite == nullptr) return;
    P0::UnlinkSprite(sprite);
    P0::FreeSprite(sprite);
    sprite = nullptr;
}

// The parts of one resident window: what builds and destroys it, and its script words.
struct TalkWindowParts {
    void (*build)();
    void (*destroy)();
    ScriptCommand* command;
    ScriptVariable* variable;  // null: it has none
};

// The resident task's answers: 1 builds, 2 destroys, `MsgDelete` ends the task; 3, 10 and
// `MsgServiceNotice` answer 0; `MsgIsName` 0 (no name); `MsgFindCommand` the command's match;
// `MsgFindFlag` the variable's match (null without one); anything else is reported
// "Invalid State" and answered -1.
Param AnswerTalkWindowMessage(Handle self, const TalkWindowParts& parts);
