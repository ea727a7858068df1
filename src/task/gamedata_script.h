// The script words of the game data: the commands "@GAMEDATA", "@GFLG"nn, "@SFLG"nn, "@ITEM"nn,
// "@ITEMVAR"nn, "@GVAR"nn, "@SVAR"nn, "@SWORD"nn, "@SHIELD"nn, "@MASK"nn and the variables
// "GFLG"nn, "SFLG"nn, "ITEM"nn, "GVAR"nn, "SVAR"nn, "ITEMVAR"nn, "SWORD"nn, "SHIELD"nn, "MASK"nn,
// "OUTFIT_SWORD", "OUTFIT_SHIELD", "OUTFIT_MASK", "GOLDVAR", "MAGICVAR", "BOMVAR" and
// "BOTTLEVAR"d.
//
// One static object per word. An indexed object keeps the index its IsMatch read from the word
// (the decimal value of the up to two characters after the keyword; none reads as 0), and the
// Execute, Get or Set that follows uses it, so a lookup and the use of its result belong together.
#pragma once

#include "system/script/script_command.h"

// The index nn of a word: the decimal value of the up to two characters at `text`; a negative
// value ("-1") is returned as it is, for the caller to refuse.
int GameDataWordIndex(const char* text);

// The first command object that accepts the line, asked in the order @GAMEDATA, @SHIELD, @SWORD,
// @GFLG, @SFLG, @ITEMVAR, @ITEM, @GVAR, @SVAR, @MASK; null when none does.
ScriptCommand* FindGameDataCommand(ScriptContext& context);
// The first variable object that accepts the name, in the order SWORD, GFLG, SFLG, ITEMVAR, ITEM,
// SVAR, GVAR, SHIELD, MASK, OUTFIT_*, GOLDVAR, MAGICVAR, BOMVAR, BOTTLEVAR; null when none does.
ScriptVariable* FindGameDataFlag(const char* name);
