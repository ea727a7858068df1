// What the hero's states call in modules that come later, held at their quiet answers: the hit test
// (finds no hit), footsteps and item use (nothing used). Each keeps the signature its module will
// have.
#pragma once

#include "task/game/objpchar/pchar_view.h"
#include "typesafeprocess/p_system/handle.h"

class GameRun;
struct MoveRecord;
struct PlayerWork;


// The damage and footsteps.
inline int DamageTest(PlayerWork& work, MoveRecord& record, int ignoreFloor) { return 0; }
inline int ApplyDamage(PlayerWork& work, MoveRecord& record) { return 0; }
inline void FootstepEffects(int counter, int running) {}

// Item use: 0, nothing was used.
inline int UseItem(PlayerWork& work, GameRun* run, Handle hSender) { return 0; }
