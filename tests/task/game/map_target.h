// Test support for the map tasks that follow a character: a task of PG standing in for one, at a
// position and facing of the test's choice, that counts the position asks it answers and can be
// ended. Like the hero it answers every vector from one place, so an answer holds only until the
// next ask.
#pragma once

#include "common/math3d.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

struct MapTarget {
    Vector3 position;
    Vector3 facing{0.0f, 0.0f, 1.0f};
    Vector3 answer;
    int positionAsks = 0;
    Handle hTask;

    static MapTarget*& Current() {
        static MapTarget* current = nullptr;
        return current;
    }
    static Param Proc(Handle self) {
        const Param type = PG::GetTaskMessage(self).GetType();
        MapTarget* t = Current();
        if (t == nullptr) return 0;
        if (type == MsgGetPosition.GetId()) {
            ++t->positionAsks;
            t->answer = t->position;
            return MsgGetPosition.ToParam(&t->answer);
        }
        if (type == MsgGetDirection.GetId()) {
            t->answer = t->facing;
            return MsgGetDirection.ToParam(&t->answer);
        }
        return 0;
    }

    MapTarget() {
        Current() = this;
        hTask = PG::CreateTask(&Proc, 14, nullptr);
    }
    ~MapTarget() {
        End();
        Current() = nullptr;
    }
    MapTarget(const MapTarget&) = delete;
    MapTarget& operator=(const MapTarget&) = delete;

    void End() {
        if (PG::EnableTaskHandle(hTask)) PG::KillTask(hTask);
    }
};
