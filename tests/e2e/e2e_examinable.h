// Test support for talks in the real game: an examinable object of the test's own (the sample
// world places none yet), a sphere of category 1 under a name that may be examined from anywhere,
// whose label of the stage script the hero's run button starts.
#pragma once

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "task/game/game_run.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

struct TestExaminable {
    SpaceEntry entry;
    Vector3 position;
    const char* name = "";
};

inline TestExaminable& GetTestExaminable() {
    static TestExaminable examinable;
    return examinable;
}

inline Param TestExaminableProc(Handle self) {
    const TestExaminable& o = GetTestExaminable();
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* p = MsgHitTest.FromParam(message);
        return o.entry.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
    }
    if (type == MsgCanExamine.GetId()) return 1;
    if (type == MsgGetName.GetId()) return MsgGetName.ToParam(o.name);
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&o.position);
    return 0;
}

// Places the object (radius 0.3, its task parked in PG) at the point in the run's root space.
inline void PlaceTestExaminable(const char* name, const Vector3& at) {
    TestExaminable& o = GetTestExaminable();
    o.name = name;
    o.position = at;
    const Handle hTask = PG::CreateTask(&TestExaminableProc, 14, nullptr);
    o.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 1, hTask, at.x, at.y, at.z, 0.3f);
}

// Takes it out of its space again (for the fixture's tear-down); nothing when it is in none.
inline void RemoveTestExaminable() {
    TestExaminable& o = GetTestExaminable();
    if (o.entry.pSpace != nullptr) o.entry.Detach();
}
