// The script sprites' assets of the meadow's east field, placed by the stage's "@3DMAP" lines:
//   "common/scrmesh.mgy" (mesh-file slot 0 of the global script, the script mesh sprites' slot):
//     item 0  a waymark stone: a grey tapering post 1.6 high with a blue band near its top
//     item 1  a brook: a flat strip 2 wide and 10 long along x, its u running along the strip
//             over the blue stripes of the picture sheet (the stage scrolls its u)
//   "common/scrsprite.bmp" (texture slot 18): a signboard "EAST FIELD" at (0, 0, 128, 48), blue
//   stripes at (128, 0, 128, 64) and a white square at (0, 128, 16, 16) that the vertex-coloured
//   stone samples.
#pragma once

#include <filesystem>

constexpr const char* SCRIPT_MESH_FILE = "common/scrmesh.mgy";
constexpr const char* SCRIPT_SPRITE_PICTURE = "common/scrsprite.bmp";

// False (after a message) when a file cannot be written.
bool WriteMapDressing(const std::filesystem::path& folder);
