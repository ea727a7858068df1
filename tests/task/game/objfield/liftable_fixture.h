// Test support for the liftables: the field-object fixture (flat ground at 0, a block 2 high over
// (40..50, 40..50)) with a stand-in carrier: a PG task at priority 4 that finds a liftable the way
// the hero does (the first category-2 sphere answering MsgHitTest {1, p}, then MsgLiftProbe and
// MsgGetFlags), sends it the protocol's messages with its own handle as the sender, holds it at
// its "hands" every frame while it lifts or carries, and notes when it hears `MsgHeldLost` (and
// how many blasts stood then).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "field_fixture.h"
#include "task/game/effect_blast.h"
#include "task/game/game_run.h"
#include "task/game/task_fielditem.h"
#include "typesafeprocess/p_system/object_protocol.h"

struct StandInCarrier {
    Handle hSelf;
    Handle hHeld;
    Vector3 hands{20.0f, 1.0f, 20.0f};
    bool holding = false;
    int heldLost = 0;
    int blastsWhenLost = -1;
};

inline StandInCarrier& Carrier() {
    static StandInCarrier carrier;
    return carrier;
}

inline Param StandInCarrierProc(Handle self) {
    StandInCarrier& c = Carrier();
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_FRAME && c.holding && PG::EnableTaskHandle(c.hHeld)) MsgSetPosition.Send(c.hHeld, &c.hands, self);
    if (type == MsgHeldLost.GetId()) {
        ++c.heldLost;
        c.blastsWhenLost = CountProcess(&BlastTaskProc);
        c.holding = false;
    }
    return 0;
}

class LiftableTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        WriteMesh("common/bomb.mgy", 2);  // the bomb's two models
        ASSERT_EQ(1, LoadMeshFileSlot(15, "common/bomb.mgy"));
        Carrier() = StandInCarrier{};
        Carrier().hSelf = PG::CreateTask(&StandInCarrierProc, 4, nullptr);
    }
    void TearDown() override {
        PG::KillTask(Carrier().hSelf);
        Carrier() = StandInCarrier{};
        FieldObjectTest::TearDown();
    }

    static Handle Self() { return Carrier().hSelf; }
    // The carrier's search: the liftable found at p, null when none answers.
    static Handle Probe(const Vector3& p) {
        SpaceEntry* entry = GetGameRun().GetSpaceSystem().FindAnsweringEntry(p.x, p.y, p.z, 2, 1);
        if (entry == nullptr || MsgLiftProbe.Send(entry->hOwner, &p, Self()) == 0) return Handle();
        return entry->hOwner;
    }
    // Lifted at the hands (which it follows from the next frame), carried after `frames` frames.
    void LiftAndCarry(Handle h, int frames = 3) {
        MsgLift.Send(h, Self());
        Carrier().hHeld = h;
        Carrier().holding = true;
        Frames(frames);
        MsgLiftDone.Send(h, Self());
        Frames(1);
    }
    void Throw(Handle h, Vector3 direction, float strength) {
        Carrier().holding = false;
        ThrowParam t;
        t.x = direction.x;
        t.y = direction.y;
        t.z = direction.z;
        t.strength = strength;
        MsgThrow.Send(h, &t, Self());
    }
    void PutAt(Handle h, Vector3 p) {
        Carrier().holding = false;
        MsgPutAt.Send(h, &p, Self());
    }
    // Frames until the task is gone or the condition holds (at most `limit`); the frames run.
    int FramesUntil(const std::function<bool()>& done, int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (done()) return n;
        }
        return -1;
    }
    int FramesUntilGone(Handle h, int limit = 400) {
        return FramesUntil([h] { return !PG::EnableTaskHandle(h); }, limit);
    }
    static Vector3 At(Handle h) {
        const Vector3* p = MsgGetPosition.Send(h, Handle());
        return p != nullptr ? *p : Vector3{};
    }
    static int Magic() { return CountProcess(&FieldItemMagicBounceProc); }
    static int Blasts() { return CountProcess(&BlastTaskProc); }
    // Deletes every game object (effects and pick-ups left behind) and runs a frame.
    void ClearObjects() {
        for (Handle h : RegisteredTasks()) MsgDelete.Send(h, Handle());
        Frames(1);
    }
};
