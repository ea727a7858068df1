// The sample world's GrassBug, Mimikku and Pibotto, coloured by their vertices (every vertex
// samples one white texel of the monsters' sheet, at (120, 248), so the sheet's cells stay with
// their kinds):
//   GrassBug "mons/grassBug/grassBug00.*": a green grasshopper with long hind legs and feelers;
//     its one motion "grassBug00.kgy" kicks the hind legs and nods the head.
//   Mimikku "mons/Mimikku/mimikku000.*": a wooden chest with a gold rim whose lid is a mouth of
//     teeth with two eyes under it; motion 0 "mimikku000.kgy" bites (the lid snaps open and
//     shut), motion 1 "mimikku001.kgy" walks on four stubby feet, its first pose closed: the
//     disguise.
//   Pibotto "mons/Pibotto/Pibotto000.*": a round violet digger with a pink snout and two paws;
//     motion 0 "Pibotto000.kgy" waddles, motion 1 "Pibotto001.kgy" sways and waves the paws.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

bool WriteLurkerModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteLurkers(const std::filesystem::path& folder);
