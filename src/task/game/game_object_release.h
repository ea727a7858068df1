// How a game object of PG goes away on `MsgDelete`: field objects, switches, doors, effects and
// the map's event objects all release themselves through `ReleaseGameObject`.
//
// The work record W lives in a holder that is its task's user pointer (a control block of PG by
// default, or pool memory for a `PcbClass` holder) and begins with its registry `entry`:
//
//   if (type == MsgDelete.GetId()) {
//       ReleaseGameObject<ChestWork>(self);               // W::ReleaseParts afterwards
//       return 0;
//   }
//
// W gives the parts it owns (sprites, spheres, a second task) as `void ReleaseParts()`, or the
// caller passes its own step. A kind whose state leave steps must find some parts already gone
// (the switches: no glow means "being deleted") also gives `void ReleaseBeforeLeave()`.
#pragma once

#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

// W's own `ReleaseParts()`; nothing for a record without one.
template <class W>
void ReleaseOwnParts(W& w) {
    if constexpr (requires { w.ReleaseParts(); }) w.ReleaseParts();
}

// MsgDelete of the task `self`, in this order:
//  1. `W::ReleaseBeforeLeave()`, where W has it: the parts whose absence tells the state's leave
//     step that this is a deletion and not a change of state (a switch then runs no label);
//  2. the task killed: its state's leave step runs on a record that is still whole, so it may
//     still touch its models and sphere (a box shows its model again, a tree stands straight, a
//     moving door or gravestone stops its sound and rumble);
//  3. the entry out of the registry, before the holder's memory can be handed to anyone else;
//  4. the parts released (`releaseParts`, by default `W::ReleaseParts()`);
//  5. the holder given back and the task's user pointer cleared.
// A task whose holder is already gone is only killed.
template <class W, class Holder = CcbClass<W, PG>>
void ReleaseGameObject(Handle self, void (*releaseParts)(W&) = &ReleaseOwnParts<W>) {
    auto* holder = static_cast<Holder*>(PG::GetTaskParam(self));
    if (holder == nullptr) {
        PG::KillTask(self);
        return;
    }
    W& w = *holder->GetWork(self);
    if constexpr (requires { w.ReleaseBeforeLeave(); }) w.ReleaseBeforeLeave();
    PG::KillTask(self);
    LeaveGameObjectRegistry(w.entry);
    if (releaseParts != nullptr) releaseParts(w);
    Holder::Destroy(holder);
    PG::SetTaskParam(self, nullptr);
}
