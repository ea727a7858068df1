// The state task of a game run (P1, priority 1): its first frame starts play, its main state
// opens the end-game menu and the in-game screens and carries out the stage, scene and event
// changes that scripts requested; the menus, the game-over screen and the screens are states of
// their own. Each state is a process; a change replaces it (leave, then enter).
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

Param GameStateStart(Handle self);
Param GameStateMain(Handle self);
Param GameStatePause(Handle self);
Param GameStateGameOver(Handle self);
Param GameStateItemScreen(Handle self);
Param GameStateOutfitScreen(Handle self);
Param GameStateOptionScreen(Handle self);

// The state the task is in (the start state until it first switches).
TaskProc CurrentGameState();

// The game data's life after a game-over choice (not the maximum).
constexpr int GAME_OVER_LIFE = 6;
