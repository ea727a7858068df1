/*
 * Runs the PG tasks that turn map events into stage labels. Event spheres and the timer manager
 * live in their own PG blocks and use a hand-written message switch. Spheres answer hit tests
 * through a per-sphere entry latch. The manager's slots are fired by message repeaters that send
 * the slot id back to the manager's task. The space event and EventDie are effects, made by
 * CreateEffect and answered by AnswerNamedEffect with a per-frame function. Every label ends in
 * RunLabel or a script talk on the current run.
 */
#include "task/game/map_events.h"

#include <cstdio>
#include <cstring>

#include "common/report.h"
#include "debug_display_flags.h"
#include "orvservice.h"
#include "spacesystem/sectorsystem.h"
#include "system/spellcasting/spellname.h"
#include "task/game/effect_common.h"
#include "task/game/game_object_release.h"
#include "task/game/game_run.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_3dmap.h"
#include "task/game/task_effect.h"
#include "task/game/task_repeater.h"
#include "task/game/task_scripttalk.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"

// The timer manager's task answers this with a pointer to its own record, so callers can arm slots
// directly.
TypedMessage<void, EventTimerMgr*> MsgGetEventTimerMgr;

namespace {

using EventSpherePcb = PcbClass<EventSphere, PG>;
using EventTimerPcb = PcbClass<EventTimerMgr, PG>;
static_assert(sizeof(EventSpherePcb) <= EVENTSPHERE_BLOCK_SIZE, "an event sphere fits its block");
static_assert(sizeof(EventTimerPcb) <= EVENTTIMER_BLOCK_SIZE, "the timer manager fits its block");
static_assert(EVENTTIMER_LABEL_MAX < EVENTTIMER_LABEL_SZ);
// The space event writes "*" and a sector name into one buffer of this size, so the buffer must
// hold the longest name with its terminator.
static_assert(SPACEEVENT_LABEL_SZ >= 1 + sizeof(Space::szName), "\"*\" and any sector name with its terminator");

constexpr int MARK_KIND_EXAMINE = 1;
// The examine mark is drawn this far above the trigger's centre.
constexpr float MARK_RAISE = 0.5f;

// One buffer is shared by every space event and is overwritten on each sector change.
char s_szSpaceEventLabel[SPACEEVENT_LABEL_SZ] = {};

template <class Holder>
auto* WorkOf(Handle self) {
    // The task parameter is the holder block. A null holder gives a null record, and the task
    // procs then fall through to their assertion.
    auto* holder = static_cast<Holder*>(PG::GetTaskParam(self));
    return holder != nullptr ? holder->GetWork(self) : nullptr;
}

// The text copied into a field of `size` bytes, at most `limit` characters, always terminated.
void CopyLabel(char* field, std::size_t size, std::size_t limit, const char* text) {
    std::size_t n = std::strlen(text);
    if (n > limit) n = limit;
    if (n > size - 1) n = size - 1;
    std::memcpy(field, text, n);
    field[n] = '\0';
}

// Async labels start as a stage label task of their own; the others run on the run's stage before
// this returns. Without a run nothing happens.
void RunLabel(const char* label, bool async) {
    GameRun* run = GetMap3DGameRun();
    if (run == nullptr) return;  // the run ended: PG goes with it
    if (async) {
        StartStageLabelTask(run->stage, label);
    } else {
        RunStageLabel(run->stage, label);
    }
}

void ReleaseSphere(EventSphere& sphere) { sphere.Release(); }

void SphereFrame(Handle self, EventSphere& sphere) {
    ++sphere.frameCounter;
    // While bit 0 of the trigger's hit categories is on, the mark appears on frames 30, 60 and so
    // on of the sphere's own counter.
    if (sphere.trigger.hitCategories.IsOn(1u << 0) != 0 && sphere.frameCounter % EVENTSPHERE_MARK_FRAMES == 0) {
        const Vector3 c = sphere.trigger.GetPosition();
        CreateMarkEffect(MARK_KIND_EXAMINE, c.x, c.y + MARK_RAISE, c.z);
    }
}

}  // namespace

// ---- Event spheres ----

int EventSphere::Report(float x, float y, float z) {
    // Leaving the sphere clears the latch, so the next entry reports again.
    if (!trigger.ContainsPoint(x, y, z)) {
        inside = 0;
        return 0;
    }
    if (inside != 0) return 0;
    // Check and rest spheres never set the latch, so they answer 1 on every ask from inside. A
    // plain sphere asked twice from inside answers 1 and then 0.
    if ((static_cast<std::uint32_t>(flags) & (EVENTSPHERE_CHECK | EVENTSPHERE_REST)) == 0) inside = 1;
    return 1;
}

void EventSphere::Release() {
    // Only attached entries are detached; the solid entry is attached only with bit 5.
    if (trigger.pSpace != nullptr) trigger.Detach();
    if (solid.pSpace != nullptr) solid.Detach();
    model.Destroy();
}

std::uint32_t EventSphereColour(std::uint32_t flags) {
    std::uint8_t r = 255, g = 255, b = 0;
    if ((flags & EVENTSPHERE_ASYNC) != 0) {
        // Colour channels wrap modulo 256. Bit 0 alone gives r=55, g=55, b=200, which is
        // 0xA03737C8. With bits 0 and 1, g goes 255, then 55, then 255, and b goes 0, then 200,
        // then 144.
        r = static_cast<std::uint8_t>(r - 200);
        g = static_cast<std::uint8_t>(g - 200);
        b = static_cast<std::uint8_t>(b + 200);
    }
    if ((flags & EVENTSPHERE_CHECK) != 0) {
        r = static_cast<std::uint8_t>(r - 200);
        g = static_cast<std::uint8_t>(g + 200);
        b = static_cast<std::uint8_t>(b + 200);
    }
    return 0xA0000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

Handle CreateEventSphere(GameRun& run, Vector3 pos, float r, const char* label, const char* spaceName, std::uint32_t flags) {
    // The space is looked up before any block is taken, so a missing space stops before anything
    // is made.
    Space* space = run.GetSpaceSystem().FindSpace(spaceName);
    if (space == nullptr) VM_STOP("pSpace");
    EventSpherePcb* pPcb = EventSpherePcb::Create();
    if (pPcb == nullptr) VM_STOP("pPcb");
    const int priority = (flags & EVENTSPHERE_CHECK) != 0 ? EVENTSPHERE_CHECK_PRIORITY : EVENTSPHERE_PRIORITY;
    const Handle hTask = PG::CreateTask(&EventSphereTaskProc, priority, pPcb);
    EventSphere& sphere = *pPcb->GetWork(hTask);
    RegisterGameObject(sphere.entry, hTask);
    sphere.trigger.Attach(space, EVENTSPHERE_CATEGORY, hTask, pos.x, pos.y, pos.z, r);
    if ((flags & EVENTSPHERE_SOLID) != 0)
        sphere.solid.Attach(space, EVENTSPHERE_SOLID_CATEGORY, hTask, pos.x, pos.y, pos.z,
                            r - EVENTSPHERE_SOLID_INSET - PLAYER_ENTRY_RADIUS);
    CopyLabel(sphere.label, EVENT_LABEL_SZ, EVENT_LABEL_MAX, label);
    sphere.inside = 0;
    sphere.flags = static_cast<std::int32_t>(flags);
    sphere.frameCounter = 0;
    sphere.model.Create(pos.x, pos.y, pos.z, r);
    sphere.model.SetColor(EventSphereColour(flags));
    sphere.model.SetVisible(IsDebugDisplayShown() != 0);
    return hTask;
}

Param EventSphereTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // Create and destroy messages, deletion and the name check are answered before the record is
    // looked up, so they work without one.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<EventSphere, EventSpherePcb>(self, &ReleaseSphere);
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* name = MsgIsName.FromParam(message);
        return name != nullptr && std::strcmp(name, "EventSphere") == 0 ? 1 : 0;
    }
    EventSphere* sphere = WorkOf<EventSpherePcb>(self);
    if (sphere != nullptr) {
        if (type == TASKMSG_FRAME) {
            SphereFrame(self, *sphere);
            return 0;
        }
        if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(static_cast<const char*>(sphere->label));
        if (type == MsgGetFlags.GetId()) return MsgGetFlags.ToParam(sphere->flags);
        if (type == MsgHitTest.GetId()) {
            const HitTestParam* p = MsgHitTest.FromParam(message);
            // A hit test without a parameter answers 0 and leaves the latch alone.
            return p != nullptr ? sphere->Report(p->x, p->y, p->z) : 0;
        }
        if (type == MsgSetVisible.GetId()) {
            sphere->model.SetVisible(MsgSetVisible.FromParam(message) != 0);
            return 0;
        }
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// ---- Event timers ----

void EventTimerMgr::SetEventTimer(int id, const char* label, int time, int count, std::uint32_t slotFlags) {
    // A negative id lies outside the table as much as 5 does.
    if (id < 0 || id >= EVENTTIMER_MAX) VM_STOP("id<EVENTTIMER_MAX");
    EventTimerSlot& slot = tbl[id];
    if (slot.szLabel_[0] != '\0') VM_STOP("NULL==tbl[id].szLabel_[0]");
    // The label is cut to 24 characters even though the slot holds 27.
    CopyLabel(slot.szLabel_, EVENTTIMER_LABEL_SZ, EVENTTIMER_LABEL_MAX, label);
    slot.flags = static_cast<std::int32_t>(slotFlags);
    // The repeater's ticks reach the manager's task carrying this id, which the manager maps back
    // to the slot.
    CreateMessageRepeater(hTask, id, time, count);
}

Handle CreateEventTimerMgr(const char*) {
    EventTimerPcb* pPcb = EventTimerPcb::Create();
    if (pPcb == nullptr) VM_STOP("pPcb");
    const Handle hTask = PG::CreateTask(&EventTimerMgrTaskProc, MAP3D_TASK_PRIORITY, pPcb);
    EventTimerMgr& mgr = *pPcb->GetWork(hTask);
    RegisterGameObject(mgr.entry, hTask);
    mgr.hTask = hTask;
    // An empty label is what marks a slot as free.
    for (EventTimerSlot& slot : mgr.tbl) slot.Clear();
    return hTask;
}

Param EventTimerMgrTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // The manager does no per-frame work; only repeater ticks make it act.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<EventTimerMgr, EventTimerPcb>(self, nullptr);
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* name = MsgIsName.FromParam(message);
        return name != nullptr && SpellNameEquals(EVENTTIMER_MGR_NAME, name) ? 1 : 0;
    }
    EventTimerMgr* mgr = WorkOf<EventTimerPcb>(self);
    if (mgr != nullptr) {
        if (type == MsgGetEventTimerMgr.GetId()) return MsgGetEventTimerMgr.ToParam(mgr);
        if (type == MsgRepeaterTick.GetId()) {
            const RepeaterTick* tick = MsgRepeaterTick.FromParam(message);
            // Ids outside the table and empty slots run nothing, but the tick is still answered
            // with 1.
            if (tick != nullptr && tick->value >= 0 && tick->value < EVENTTIMER_MAX) {
                const EventTimerSlot& slot = mgr->tbl[tick->value];
                // The slot reuses the sphere's bit 0 to choose an async run.
                if (slot.szLabel_[0] != '\0') RunLabel(slot.szLabel_, (slot.flags & EVENTSPHERE_ASYNC) != 0);
            }
            return 1;
        }
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// ---- The space event ----

namespace {

struct SpaceEventWork : SpaceEvent {
    // The space event holds no sprites, so there is nothing of its own to free.
    void ReleaseParts() {}
};

// True when the space is one of the run's sectors. A character outside every sector answers the
// leaf of the space tree under it ("Root" on a map that is not split), which is no sector.
bool IsSector(const Space* space) {
    GameRun* run = GetMap3DGameRun();
    if (space == nullptr || run == nullptr) return false;
    // The answer compares the space's address with each sector's embedded space, not names.
    for (const Sector* sector = run->GetSpaceSystem().GetSectorHead(); sector != nullptr; sector = sector->next)
        if (&sector->space == space) return true;
    return false;
}

void SpaceEventFrame(Handle self, SpaceEventWork& w) {
    // While the target is not live, nothing runs and the last sector is kept.
    if (!RESTCB::EnableHandle(w.hTarget)) return;
    Space* sector = MsgGetSector.Send(w.hTarget, self);
    // A space that is not a sector returns before the record is updated. So going from sector B
    // into a non-sector space and back to B runs nothing. Going from B to A runs "*A" once.
    if (!IsSector(sector) || sector == w.pLastSector) return;
    w.pLastSector = sector;
    std::snprintf(s_szSpaceEventLabel, sizeof s_szSpaceEventLabel, "*%s", sector->szName);
    RunLabel(s_szSpaceEventLabel, false);
}

struct EventDieWork : EventDie {
    void ReleaseParts() {}
};

void EventDieFrame(Handle, EventDieWork& w) {
    // The effect waits while the target lives. Once the target has ended, it starts the talk (when
    // a run exists) and always deletes itself, so it fires only once.
    if (RESTCB::EnableHandle(w.hTarget)) return;
    if (GameRun* run = GetMap3DGameRun()) ScriptTalk::RunNow(StartScriptTalk(w.label, run, 0));
    DeleteGameObject(w.entry);
}

}  // namespace

Handle CreateSpaceEvent(Handle hTarget) {
    Handle hTask;
    SpaceEventWork& w = CreateEffect<SpaceEventWork>(&SpaceEventTaskProc, &hTask, SPACEEVENT_PRIORITY);
    w.hTarget = hTarget;
    // Because no sector was seen yet, the first sector the target is found in runs its label.
    w.pLastSector = nullptr;
    return hTask;
}

Param SpaceEventTaskProc(Handle self) { return AnswerNamedEffect<SpaceEventWork>(self, SPACEEVENT_NAME, &SpaceEventFrame); }

Handle CreateEventDie(const char* label, const char* name) {
    const Handle hTarget = gServiceP0.FindSubTask(name, true);
    Handle hTask;
    EventDieWork& w = CreateEffect<EventDieWork>(&EventDieTaskProc, &hTask, EVENTDIE_PRIORITY);
    CopyLabel(w.label, EVENT_LABEL_SZ, EVENT_LABEL_MAX, label);
    w.hTarget = hTarget;
    return hTask;
}

Param EventDieTaskProc(Handle self) {
    // The label message is answered here, ahead of the shared effect answers. A missing record
    // answers null.
    if (PG::GetTaskMessage(self).GetType() == MsgGetLabel.GetId()) {
        const EventDieWork* w = EffectWorkOf<EventDieWork>(self);
        return MsgGetLabel.ToParam(w != nullptr ? static_cast<const char*>(w->label) : nullptr);
    }
    return AnswerNamedEffect<EventDieWork>(self, EVENTDIE_NAME, &EventDieFrame);
}
