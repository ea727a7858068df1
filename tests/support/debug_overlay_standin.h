// A stand-in for the overlay "::DebugScreen" that the debug display shows and hides: a task of P0
// listed among the sub-tasks of "ORV" that answers to its name and records every `MsgSetVisible`.
// Start-up needs the overlay before its first debug-display update, so the start-up fixture adds
// it right after "global.txt" has run from "*init" when the script did not make one.
#pragma once

#include <cstring>

#include "orv.h"
#include "orvservice.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/servicelink.h"

struct DebugOverlayRecord {
    Handle hTask;
    int visibleMessages = 0;  // MsgSetVisible received
    int lastVisible = -1;     // its last argument
};

inline DebugOverlayRecord gDebugOverlay;
inline SubTaskEntry gDebugOverlayEntry;

inline Param DebugOverlayStandInProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "::DebugScreen") == 0 ? 1 : 0;
    if (type == MsgSetVisible.GetId()) {
        ++gDebugOverlay.visibleMessages;
        gDebugOverlay.lastVisible = MsgSetVisible.FromParam(message);
    }
    return 0;
}

// Makes the stand-in and lists it under "ORV".
inline Handle AddDebugOverlayStandIn() {
    gDebugOverlay = DebugOverlayRecord{};
    gDebugOverlay.hTask = P0::CreateTask(&DebugOverlayStandInProc, 14, nullptr);
    GetOrvServiceLink().subTasks.AddEntry(gDebugOverlayEntry, gDebugOverlay.hTask);
    return gDebugOverlay.hTask;
}

// The stand-in unless the global script made the real overlay.
inline void EnsureDebugOverlay() {
    if (gServiceP0.FindSubTask("::DebugScreen", false).IsNull()) AddDebugOverlayStandIn();
}
