// The resident mesh file of field objects and effects, "common/object.mgy" (mesh-file slot 11 of
// the global script): 28 items, of which these are the effects' (field_models.h fills the field
// objects' items):
//   item 2   a large piece of debris: a rough, flat-faced chunk of grey-brown stone about 0.3 across
//   item 10  a small piece: the same chunk at 0.12 across
//   item 19  the light column: an open tube of radius 0.5 from y 0 to 1 whose vertex colours fade
//            from white at its foot to black at its top (drawn added, so the top vanishes); every
//            vertex samples the bright middle of the blob-shadow disc of texture slot 9
#pragma once

#include <filesystem>

constexpr const char* OBJECT_MESH_FILE = "common/object.mgy";
constexpr int OBJECT_MESH_ITEM_NUM = 28;  // the field objects' items too (field_models.h)

// False (after a message) when the file cannot be written.
bool WriteEffectModels(const std::filesystem::path& folder);
