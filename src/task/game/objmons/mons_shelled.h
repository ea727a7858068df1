// What the shelled monsters share (the JellySnail and the Snail): the clang of a blow on the
// shell, the hero's see-through test, the crawl's aimed shot, and one task process per AI state
// that answers through a table of its own: the entry, leave and frame steps and the forwarded
// carrier orders it takes (none: the message is "Invalid State", -1). The Turtle's states answer
// through the same tables.
//
//   const ShellState<Work> kShell = {.enter = &ShellEnter, .frame = &ShellFrame,
//                                    .liftProbe = &Probe, .lift = &Lifted};
//   Param ShellProc(Handle self) { return AnswerShellState(self, kShell); }
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "task/game/objfield/obj_liftable.h"
#include "task/game/objmons/mons_kind.h"
#include "typesafeprocess/p_system/object_protocol.h"

constexpr int SHELL_CLANG_SOUND = 26;
constexpr int SHELL_CLANG_SPARKS = 6;
constexpr float SHELL_CLANG_SPREAD = 0.5f;
constexpr int SHELL_CLANG_LIFE = 10;
constexpr float SHELL_CLANG_RAISE = 0.5f;
constexpr std::uint8_t SHELL_CLANG_RED = 200, SHELL_CLANG_GREEN = 200, SHELL_CLANG_BLUE = 250;
constexpr std::uint32_t SHELL_HIT_STRIKE = 0x200;       // category 9, new: a blow on the held shell
constexpr int SHELL_SHOT_INTERVAL = 10;                 // a shot at every 10th count of a crawl
constexpr int SHELL_SHOT_MAX = 5;
constexpr float SHELL_SHOT_SPEED = 0.2f;
constexpr float SHELL_SHOT_RAISE = 0.5f;

// Sound 26 and six pale sparks half a unit above the centre.
void ShellClang(Vector3 centre);
// One straight shot of variant 0 from half a unit above `from` at 0.2 along the unit vector to
// the hero (in three dimensions); nothing without a hero or with him on the spot.
void FireShotAtHero(Handle& hPlayer, Handle self, Vector3 from);
// The world matrix a plain translation to p.
void TranslateModel(MonsterWork& w, Vector3 p);

template <class W>
struct ShellState {
    void (*enter)(W&) = nullptr;
    void (*leave)(W&) = nullptr;
    void (*frame)(Handle self, W&) = nullptr;
    void (*push)(Handle self, W&, PushParam*) = nullptr;
    int (*liftProbe)(W&, const Vector3&) = nullptr;
    // The carrier's orders, answered through the liftables' dispatch.
    void (*setPosition)(W&, const Vector3&) = nullptr;
    void (*lift)(Handle self, W&, Handle carrier) = nullptr;
    void (*liftDone)(Handle self, W&) = nullptr;
    void (*drop)(Handle self, W&) = nullptr;
    void (*thrown)(Handle self, W&, const ThrowParam&) = nullptr;
    void (*putAt)(Handle self, W&, const Vector3&) = nullptr;
};

// The lift probe of a kind lifted by its sphere: 1 when the point lies inside it.
template <class W>
int SphereLiftProbe(W& w, const Vector3& p) {
    return w.cSphere.ContainsPoint(p.x, p.y, p.z) ? 1 : 0;
}

// The state's answer to the task's message.
template <class W>
Param AnswerShellState(Handle self, const ShellState<W>& state) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    W* w = MonsterWorkOf<W>(self);
    if (w == nullptr) return type == TASKMSG_DESTROY ? 0 : InvalidMonsterMessage();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) {
        if (type == TASKMSG_CREATE && state.enter != nullptr) state.enter(*w);
        if (type == TASKMSG_DESTROY && state.leave != nullptr) state.leave(*w);
        if (type == TASKMSG_FRAME && state.frame != nullptr) state.frame(self, *w);
        return 0;
    }
    if (type == MsgPush.GetId() && state.push != nullptr) {
        state.push(self, *w, MsgPush.FromParam(message));
        return 0;
    }
    if (type == MsgLiftProbe.GetId() && state.liftProbe != nullptr) {
        const Vector3* p = MsgLiftProbe.FromParam(message);
        return p != nullptr ? state.liftProbe(*w, *p) : 0;
    }
    if (AnswerLiftOrder(self, *w, message, state)) return 0;
    return InvalidMonsterMessage();
}
