// A lock-on candidate of the camera's for the tests: a category-7 sphere in the root space of the
// current game run, owned by a parked task of PG that answers where it is (`pos` may be moved while
// the sphere stays).
#pragma once

#include "spacesystem/spaceentry.h"
#include "task/game/game_run.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

struct LockOnCandidate {
    SpaceEntry sphere;
    Vector3 pos;
    Handle hTask;

    void Place(Vector3 p) {
        pos = p;
        hTask = PG::CreateTask(&Proc, 14, this);
        sphere.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 7, hTask, p.x, p.y, p.z, 0.5f);
    }
    // Gone (again is nothing).
    void Remove() {
        if (sphere.pSpace != nullptr) sphere.Detach();
        if (PG::EnableTaskHandle(hTask)) PG::KillTask(hTask);
    }
    static Param Proc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        auto* c = static_cast<LockOnCandidate*>(PG::GetTaskParam(self));
        if (message.GetType() == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&c->pos);
        return 0;
    }
};
