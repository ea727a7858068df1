// Test support: the hit flashes the game makes, seen in the game-object registry. Every flash is
// one registered task of `HitFlashProc` with a handle of its own, so a flash that was not there at
// the last look is a new one.
//
//   HitFlashWatch flashes;            // the flashes standing now are old
//   Frames(1);
//   EXPECT_EQ(1, flashes.Made());     // made since the last look
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "task/game/sub_game.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/servicelink.h"
#include "typesafeprocess/p_system/task.h"

class HitFlashWatch {
public:
    HitFlashWatch() { Made(); }

    // The flashes made since the watch began or was last asked.
    int Made() {
        std::vector<Handle> now;
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) {
            const TaskRecord* task = RESTCB::GetTask(*h);
            if (task != nullptr && task->process == &HitFlashProc) now.push_back(*h);
        }
        it.End();
        const auto made = std::count_if(now.begin(), now.end(), [this](Handle h) { return std::find(seen_.begin(), seen_.end(), h) == seen_.end(); });
        seen_ = std::move(now);
        return static_cast<int>(made);
    }

private:
    std::vector<Handle> seen_;
};
