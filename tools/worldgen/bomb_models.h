// The bombs of the sample world: "common/bomb.mgy" (mesh-file slot 15), item 0 the bomb (a round
// dark-blue body 0.5 across standing on its origin, a grey cap and a short fuse whose tip is at
// (-0.08, 0.65, 0), where it sputters) and item 1 the long-fuse bomb (the same with a red band).
// They are drawn with texture slot 14 alone (no vertex colours), so their shading lies in the
// equipment sheet's free rows: three strips from shadow to highlight (body, cap, fuse and band).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

constexpr const char* BOMB_MESH_FILE_NAME = "common/bomb.mgy";
constexpr int BOMB_MESH_ITEM_NUM = 2;
// The strips' rows in the 64 × 64 equipment sheet (rows 48 to 63 are free there).
constexpr int BOMB_STRIP_FIRST_ROW = 48;
constexpr int BOMB_STRIP_ROWS = 4;
constexpr int BOMB_STRIP_NUM = 4;  // body, cap, fuse, band

// Draws the shading strips into the sheet's pixels (ARGB, `size` × `size`).
void DrawBombStrips(std::vector<std::uint32_t>& pixels, int size);
// Writes the mesh file; false (after a message) when it cannot be written.
bool WriteBombModels(const std::filesystem::path& folder);
