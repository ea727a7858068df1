// The sample world's equipment: the resident mesh file of slot 14 (swords 0-4, shields 5-9, masks
// 10-14), the shields' material set, the texture sheet their parts take their colours from, and
// the sword's sound effects 32 to 35 (a swish, a clang and two cries of a cut).
#pragma once

#include <filesystem>

constexpr const char* EQUIPMENT_MESH = "common/equip.mgy";
constexpr const char* EQUIPMENT_MATERIALS = "common/equip.matgy";
constexpr const char* EQUIPMENT_SHEET = "common/equip.bmp";
constexpr int EQUIPMENT_ITEM_NUM = 15;
constexpr int EQUIPMENT_SOUND_FIRST = 32;
constexpr int EQUIPMENT_SOUND_NUM = 4;

// False (after naming the file) when a file cannot be written.
bool WriteEquipment(const std::filesystem::path& folder);
