// What the end-to-end screen tests wait for: the main screen faded in, and the item and equipment
// screens standing still (their input tasks run once they have slid in).
#pragma once

#include "orvservice.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_outfitgamen.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/pools.h"

inline bool SceneFadedIn() {
    return (GetPostEffect(gServiceP0.FindSubTask("::MainScreen", true))->alpha & 0xFF) == 0;
}
inline bool ItemScreenStill() { return P1::EnableTaskHandle(GetItemScreenInputTask()); }
inline bool OutfitScreenStill() { return P1::EnableTaskHandle(GetOutfitScreenInputTask()); }
