// The treasure chest's and the door of type B's models in "common/object.mgy" (mesh-file slot 11),
// built around the points the game turns them about:
//   3 the chest's body and 4 its lid, with the lid's hinge (the body's top back edge) at the
//     origin, the front toward +z: the body reaches 0.532 down to the ground and 0.363 forward,
//     brown wood with gold bands and a lock plate; the lid lies on top and swings up about x;
//   24 and 25 the two leaves of door B, 1.8 high, leaf 24 from x = -0.6 (its hinge) to 0 and leaf
//     25 from 0 to x = 0.6, planks with iron bands and a ring handle at the inner edge;
//   26 the door's stone frame, posts beyond the hinges and a lintel over them.
#pragma once

#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

constexpr int CHEST_BODY_MESH_ITEM = 3;
constexpr int CHEST_LID_MESH_ITEM = 4;
constexpr int DOORB_LEAF_A_MESH_ITEM = 24;
constexpr int DOORB_LEAF_B_MESH_ITEM = 25;
constexpr int DOORB_FRAME_MESH_ITEM = 26;

// Fills the five items; false when memory ran out.
bool StoreChestAndDoorModels(MeshFile& objects, MCB& mcb);
