// The field objects' models of the sample world, simple shapes coloured by their vertices (each
// face shaded by a fixed light), every vertex sampling the white patch of texture slot 2:
//   "common/object.mgy" (mesh-file slot 11), beside the effects' items 2, 10 and 19:
//     0 wooden box, 1 signboard, 3 and 4 treasure chest (body, lid; see chest_door_models.h), 5 pot, 6 grass tuft (seven
//     blades about 0.5 high; 7 and 8 the same blades bent by the wind to either side), 9 rock
//     (13, 14 worn down), 11 and 12 the rock's and the stone's variants, 15 and 18 floor-switch
//     buttons, 16 the switch base, 17 gravestone (a grey slab 0.55 wide and 0.9 high on a plinth,
//     its face toward -z), 20 and 21 door leaves, 22 crater (a brown mound 0.45 high with a glowing
//     mouth), 23 the attack switch's glow, 24 to 26 door B (see chest_door_models.h), 27 hole;
//   "common/tree.mgy" (mesh-file slot 13): item 4 a fir about 3.2 high (a brown trunk under three
//     green cones), 5 and 6 the same bent by the wind to either side; items 0 to 3 stay empty.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

constexpr const char* TREE_MESH_FILE_NAME = "common/tree.mgy";
constexpr int TREE_MESH_ITEM_NUM = 7;

// Fills every field object's item of the slot-11 file (28 items); false when memory ran out.
bool StoreFieldModels(MeshFile& objects, MCB& mcb);
// Writes the tree file; false (after a message) when it cannot be written.
bool WriteTreeModels(const std::filesystem::path& folder);
