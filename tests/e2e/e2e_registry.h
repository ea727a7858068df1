// Test support for the game objects of the running game: the game-object registry's tasks,
// oldest first, and how many of them run a given process.
#pragma once

#include <vector>

#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/task.h"

inline std::vector<Handle> RegisteredGameObjects() {
    std::vector<Handle> tasks;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) tasks.push_back(*h);
    it.End();
    return tasks;
}

inline int CountGameObjects(TaskProc process) {
    int n = 0;
    for (Handle h : RegisteredGameObjects()) {
        const TaskRecord* task = RESTCB::GetTask(h);
        if (task != nullptr && task->process == process) ++n;
    }
    return n;
}
