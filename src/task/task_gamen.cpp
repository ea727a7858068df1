#include "task/task_gamen.h"

#include <cstring>

#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

// Until the screen flow exists the manager only answers to its name.
Handle CreateGamenManagerTask() { return P0::CreateTask(&GamenManagerTaskProc, 9, nullptr); }

Param GamenManagerTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    if (message.GetType() == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        return asked != nullptr && std::strcmp(asked, "GAMENMGR") == 0 ? 1 : 0;
    }
    return 0;
}
