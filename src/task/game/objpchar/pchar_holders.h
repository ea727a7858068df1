// What the hero's states call in modules that come later, held at their quiet answers: the size
// pair and item use (nothing used). Each keeps the signature its module will have.
#pragma once

#include "task/game/objpchar/pchar_view.h"
#include "typesafeprocess/p_system/handle.h"

class GameRun;
struct MoveRecord;
struct PlayerWork;

// How high a ledge can be caught and how far below a bank top the hero hangs.
struct PlayerSize {
    float fReach = 1.0f;
    float fBodyHeight = 1.0f;
};
inline PlayerSize GetPlayerSize() { return {}; }

// Item use: 0, nothing was used.
inline int UseItem(PlayerWork& work, GameRun* run, Handle hSender) { return 0; }
