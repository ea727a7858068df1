// What the hero's states call in modules that come later, held at their quiet answers: the hit test
// (finds no hit), footsteps, item use (nothing used) and the script talk (a talk
// that is over at once). Each keeps the signature its module will have.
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

// The script talk: no talk task runs, so a talk is done as soon as it starts.
inline Handle StartScriptTalk(const char* label, GameRun* run, int value) { return Handle(); }
struct ScriptTalk {
    static void RunNow(Handle hTalk) {}
    static bool IsScriptDone(Handle hTalk) { return true; }
};
