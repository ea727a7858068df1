// BigEye's resource set and script command. The set is one mesh file, "mons/BigEye/BigEye.mgy":
// item 0 the floating eye, item 1 the small eye that the SmallEyes circling a partner draw
// directly from the set (no copy of their own), so "@BIGEYE DOC CREATE" comes before the first
// "@SMALLEYE VIEW".
//
//   @BIGEYE DOC CREATE
//   @BIGEYE DOC RELEASE
//
// "@BIGEYE VIEW" places nothing yet (the floating eye itself is still to come): it answers 0.
#pragma once

#include "system/script/script_command.h"
#include "xgy/mesh.h"
#include "xgy/xgy_resources.h"

namespace bigeye {

constexpr const char* MESH_FILE = "mons/BigEye/BigEye.mgy";
constexpr int EYE_ITEM = 0;        // the floating eye
constexpr int SMALL_EYE_ITEM = 1;  // the SmallEye's model

struct Doc {
    MeshFileServiceP2::ResourceHandle hMesh;
};
inline Doc doc;

// The mesh file in a new P2 resource (the old one released first); a file that cannot be read is
// named and leaves the handle null.
void LoadDoc();
void ReleaseDoc();
// The loaded mesh file; null while the set is released or empty.
MeshFile* DocMesh();
// True while the set's mesh holds the item (a sprite may draw it).
bool HasItem(int item);

// "@BIGEYE": "DOC CREATE", "DOC RELEASE": 1; anything else 0.
ScriptCommand* CommandObject();

}  // namespace bigeye
