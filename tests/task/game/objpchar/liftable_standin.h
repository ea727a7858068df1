// A stand-in liftable object for the hero's tests: it answers the lift protocol and records what
// the hero tells it.
#pragma once

#include <algorithm>
#include <vector>

#include "spacesystem/spaceentry.h"
#include "task/game/objpchar/pchar_lift.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

// A liftable of category 2 (radius 0.2, 0.35 ahead of the hero) that follows the hands point and
// records every message of the protocol with its sender.
struct Liftable {
    SpaceEntry entry;
    Vector3 position;
    Handle hTask;
    int heavy = 0;
    std::vector<Param> messages;  // the protocol messages, in order
    std::vector<Handle> senders;
    std::vector<Vector3> positions;
    std::vector<ThrowParam> throws;
    std::vector<Vector3> putAts;

    int Count(Param type) const { return static_cast<int>(std::count(messages.begin(), messages.end(), type)); }

    static Param Proc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        auto& o = *static_cast<Liftable*>(PG::GetTaskParam(self));
        const Param type = message.GetType();
        if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
        if (type == MsgHitTest.GetId()) {
            const HitTestParam* p = MsgHitTest.FromParam(message);
            return o.entry.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
        }
        o.messages.push_back(type);
        o.senders.push_back(message.GetParam2());
        if (type == MsgLiftProbe.GetId()) return 1;
        if (type == MsgGetFlags.GetId()) return o.heavy;
        if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&o.position);
        if (type == MsgLift.GetId()) o.entry.SetCategory(6);  // off the ground: nothing bumps into it
        if (type == MsgSetPosition.GetId()) o.positions.push_back(*MsgSetPosition.FromParam(message));
        if (type == MsgThrow.GetId()) o.throws.push_back(*MsgThrow.FromParam(message));
        if (type == MsgPutAt.GetId()) o.putAts.push_back(*MsgPutAt.FromParam(message));
        return 0;
    }
    // Gone without a word.
    void Vanish() {
        if (entry.pSpace != nullptr) entry.Detach();
        if (PG::EnableTaskHandle(hTask)) PG::KillTask(hTask);
    }
};
