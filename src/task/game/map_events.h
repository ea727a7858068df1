// The map tasks that run stage labels: the event sphere (a trigger the hero steps into or
// examines), the event timer manager (five slots, each a message repeater), the space event (the
// label "*" + sector name whenever the watched character enters another sector) and EventDie (a
// label as a script talk once a watched task has ended). "@3DMAP" lines make them (task_3dmap.h);
// they live in PG, registered as game objects, until the pool is re-initialised.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/space.h"
#include "spacesystem/spaceentry.h"
#include "task/game/common_model.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

class GameRun;

// ---- Event spheres ----

constexpr int EVENTSPHERE_CATEGORY = 6;
constexpr int EVENTSPHERE_SOLID_CATEGORY = 4;
// Bit 5 stops the hero's feet this far inside the trigger: the solid entry is smaller than the
// trigger by this and by the hero's own sphere, so that a check sphere is examined from where he
// stands stopped at it.
constexpr float EVENTSPHERE_SOLID_INSET = 0.1f;
constexpr int EVENTSPHERE_CHECK_PRIORITY = 4;  // bit 1: the mark counts before the hero fires
constexpr int EVENTSPHERE_PRIORITY = 14;
constexpr int EVENTSPHERE_MARK_FRAMES = 30;
constexpr std::size_t EVENT_LABEL_SZ = 28;  // "*" + 26 characters and the terminator
constexpr std::size_t EVENT_LABEL_MAX = EVENT_LABEL_SZ - 1;

constexpr std::uint32_t EVENTSPHERE_ASYNC = 1u << 0;   // the label as a separate script task
constexpr std::uint32_t EVENTSPHERE_CHECK = 1u << 1;   // fires on the run/hold press inside
constexpr std::uint32_t EVENTSPHERE_REST = 1u << 2;    // fires when the hero settles to rest
constexpr std::uint32_t EVENTSPHERE_SOLID = 1u << 5;   // also a solid sphere r - 0.2
constexpr std::uint32_t EVENTSPHERE_OFF = 1u << 31;    // never fires

struct EventSphere {
    GameObjectEntry entry;
    SpaceEntry trigger;
    SpaceEntry solid;
    char label[EVENT_LABEL_SZ] = {};
    std::int32_t inside = 0;
    std::int32_t flags = 0;
    std::int32_t frameCounter = 0;
    CommonModel model;

    // The report rule of `MsgHitTest`: 1 for the first ask from inside after an entry; a sphere with
    // bit 1 or 2 answers 1 for every ask from inside.
    int Report(float x, float y, float z);
    // Detaches the entries and destroys the debug model.
    void Release();
};

// The record's block of PG memory (the holder with its table pointer included): two collision
// entries with their hit latches and partner lists and the debug model need 336 bytes.
constexpr std::size_t EVENTSPHERE_BLOCK_SIZE = 336;

// The debug model's colour of the flags: yellow, blue for bit 0, cyan-green for bit 1, alpha 160.
std::uint32_t EventSphereColour(std::uint32_t flags);

// A block of PG memory ("pPcb" when none), the task (priority 4 with bit 1, else 14), registered;
// the trigger entry (category 6) and with bit 5 the solid one (category 4, r - 0.2) in the space
// of that name of the run ("pSpace" when there is none); the label copied (at most 27 characters:
// longer ones are refused by the command before this); the debug model, shown with the debug
// display.
Handle CreateEventSphere(GameRun& run, Vector3 pos, float r, const char* label, const char* space, std::uint32_t flags);
Param EventSphereTaskProc(Handle self);

// ---- Event timers ----

constexpr int EVENTTIMER_MAX = 5;
constexpr std::size_t EVENTTIMER_LABEL_SZ = 28;
constexpr std::size_t EVENTTIMER_LABEL_MAX = 24;  // the characters a slot takes
constexpr int EVENTTIMER_INFINITY = -1;
constexpr const char* EVENTTIMER_MGR_NAME = "EventTimerMgr";
constexpr std::size_t EVENTTIMER_BLOCK_SIZE = 300;

struct EventTimerSlot {
    char szLabel_[EVENTTIMER_LABEL_SZ] = {};
    std::int32_t flags = 0;

    void Clear() {
        szLabel_[0] = '\0';
        flags = 0;
    }
};

struct EventTimerMgr {
    GameObjectEntry entry;
    Handle hTask;
    EventTimerSlot tbl[EVENTTIMER_MAX];

    // Arms slot id: stops on "id<EVENTTIMER_MAX" for an id outside 0 to 4 (negative ones too) and on
    // "NULL==tbl[id].szLabel_[0]" for a slot armed before; the label (24 characters at most), the
    // flags, and a repeater aimed at the manager: code id, interval time, count (-1 for ever; 0 stops
    // on "0!=num").
    void SetEventTimer(int id, const char* label, int time, int count, std::uint32_t flags);
};
extern TypedMessage<void, EventTimerMgr*> MsgGetEventTimerMgr;

// The manager "EventTimerMgr" in a block of PG memory ("pPcb" when none), its five slots free.
Handle CreateEventTimerMgr(const char* name);
// `MsgRepeaterTick` runs the slot's label (bit 0: as a script task) and answers 1.
Param EventTimerMgrTaskProc(Handle self);

// ---- The space event ----

constexpr int SPACEEVENT_PRIORITY = 4;
constexpr const char* SPACEEVENT_NAME = "SpaceEvent";
constexpr std::size_t SPACEEVENT_LABEL_SZ = 1 + SPACE_NAME_SZ + 1;  // "*", a sector name, terminator

struct SpaceEvent {
    GameObjectEntry entry;
    Handle hTarget;
    Space* pLastSector = nullptr;
};

// A control block of PG ("pCcb"), the task at priority 4, registered.
Handle CreateSpaceEvent(Handle hTarget);
// Each frame: the target's sector (`MsgGetSector`); a sector other than the last runs "*" + its
// name at once. No sector (a space of the tree is none), or a target that has ended, changes
// nothing.
Param SpaceEventTaskProc(Handle self);

// ---- EventDie ----

constexpr int EVENTDIE_PRIORITY = 7;
constexpr const char* EVENTDIE_NAME = "EventDie";

struct EventDie {
    GameObjectEntry entry;
    char label[EVENT_LABEL_SZ] = {};
    Handle hTarget;
};

// A control block of PG ("pCcb"), the task at priority 7, registered; the target is the task of
// that name, which must exist (the look-up's own stop).
Handle CreateEventDie(const char* label, const char* name);
// Each frame, once the target has ended: the label as a script talk started at once, then the
// object deletes itself.
Param EventDieTaskProc(Handle self);
