// What the hero's states call in modules that come later, held at their quiet answers: item use
// (nothing used). Each keeps the signature its module will have.
#pragma once

#include "task/game/objpchar/pchar_view.h"
#include "typesafeprocess/p_system/handle.h"

class GameRun;
struct MoveRecord;
struct PlayerWork;

// Item use: 0, nothing was used.
inline int UseItem(PlayerWork& work, GameRun* run, Handle hSender) { return 0; }
