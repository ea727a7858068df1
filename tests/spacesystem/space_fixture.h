// Test support for the space system: the task system built afresh, a space system reset in it,
// and owner tasks in PG whose answers to the space system's messages each test decides.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "spacesystem/spacesystem.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

// An owner of entries: a PG task that records the messages of the space system it gets.
struct Owner {
    std::string name;
    Handle hTask;
    std::function<int(const HitTestParam&)> hitTest;  // null: never hit
    std::function<void(Handle sender)> onCollect;
    std::vector<HitTestParam> probes;
    std::vector<Handle> collectedBy;
    std::vector<int> visibility;
};

inline Param OwnerProc(Handle self) {
    const TaskMessage m = PG::GetTaskMessage(self);
    Owner* owner = static_cast<Owner*>(PG::GetTaskParam(self));
    if (m.type == MsgHitTest.GetId()) {
        const HitTestParam probe = *MsgHitTest.FromParam(m);
        owner->probes.push_back(probe);
        return owner->hitTest ? owner->hitTest(probe) : 0;
    }
    if (m.type == MsgCollect.GetId()) {
        owner->collectedBy.push_back(m.GetParam2());
        if (owner->onCollect) owner->onCollect(m.GetParam2());
        return 0;
    }
    if (m.type == MsgSetVisible.GetId()) {
        owner->visibility.push_back(MsgSetVisible.FromParam(m));
        return 0;
    }
    return 0;
}

class SpaceSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTaskSystem();
        spaces.ResetSpaceSystem();
    }
    void TearDown() override { StopTaskSystem(); }

    Owner& MakeOwner(const std::string& name) {
        Owner& owner = owners.emplace_back();
        owner.name = name;
        owner.hTask = PG::CreateTask(&OwnerProc, 14, &owner);
        return owner;
    }

    // A new entry of a new owner, attached to the space.
    SpaceEntry& AddEntry(Space* space, int category, Vector3 centre, float radius, const std::string& name = "o") {
        Owner& owner = MakeOwner(name);
        entries.emplace_back();
        SpaceEntry& entry = entries.back();
        entry.Attach(space, category, owner.hTask, centre.x, centre.y, centre.z, radius);
        return entry;
    }

    Owner& OwnerOf(const SpaceEntry& entry) {
        for (Owner& owner : owners)
            if (owner.hTask == entry.hOwner) return owner;
        throw std::runtime_error("no owner");
    }

    void RunPass() {
        spaces.ClearHitResults();
        spaces.HitCheckPass();
        spaces.ResolveHitResults();
    }

    SpaceSystem spaces;
    std::deque<Owner> owners;         // stable addresses for the tasks' user pointers
    std::deque<SpaceEntry> entries;   // stand-ins for the owners' work records
    std::deque<Probe> probes;         // other tasks of a test (task_system_fixture.h)
    std::vector<std::string> trace;
};
