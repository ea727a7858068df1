// Test support for the map tasks that follow a character: a task of PG standing in for one, at a
// position and facing of the test's choice, that counts the position asks it answers and can be
// ended.
#pragma once

#include "common/math3d.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

struct MapTarget {
    Vector3 position;
    Vector3 facing{0.0f, 0.0f, 1.0f};
    int positionAsks = 0;
    Handle hTask;

    static MapTarget*& Current() {
        static MapTarget* current = nullptr;
        return current;
    }
    static Param Proc(Handle self) {
        const Param type = PG::GetTaskMessage(self).GetType();
        MapTarget* t = Current();
        if (type == MsgGetPosition.GetId()) {
            ++t->positionAsks;
            return MsgGetPosition.ToParam(&t->position);
        }
        if (type == MsgGetDirection.GetId()) return MsgGetDirection.ToParam(&t->facing);
        return 0;
    }

    MapTarget() {
        Current() = this;
        hTask = PG::CreateTask(&Proc, 14, nullptr);
    }
    ~MapTarget() { Current() = nullptr; }
    MapTarget(const MapTarget&) = delete;
    MapTarget& operator=(const MapTarget&) = delete;

    void End() {
        if (PG::EnableTaskHandle(hTask)) PG::KillTask(hTask);
    }
};
