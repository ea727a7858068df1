// Test support for the game objects of the running game: the game-object registry's tasks,
// oldest first, the process a task runs, how many of them run a given process and the one of a name
// that runs it.
#pragma once

#include <vector>

#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task.h"

inline std::vector<Handle> RegisteredGameObjects() {
    std::vector<Handle> tasks;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) tasks.push_back(*h);
    it.End();
    return tasks;
}

// The process a task runs now; null for a task that has ended.
inline TaskProc ProcessOf(Handle h) {
    const TaskRecord* task = RESTCB::GetTask(h);
    return task != nullptr ? task->process : nullptr;
}

inline int CountGameObjects(TaskProc process) {
    int n = 0;
    for (Handle h : RegisteredGameObjects())
        if (ProcessOf(h) == process) ++n;
    return n;
}

// The registered object of that name that runs the process (a kind's ground state, say); null
// when none does.
inline Handle NamedGameObject(const char* name, TaskProc process) {
    for (Handle h : RegisteredGameObjects())
        if (ProcessOf(h) == process && MsgIsName.Send(h, name, Handle()) == 1) return h;
    return Handle();
}
