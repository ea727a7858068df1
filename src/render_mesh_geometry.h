// Meshes kept on the device: a mesh item drawn twice with the same contents (the same stamp, see
// xgy/mesh.h) is handed to the device once (`CreateGeometry`) and drawn from there until its
// arrays are given back, it changes, or the device goes. A mesh that changes between draws (one
// whose texture coordinates follow the screen, a skinned one) is sent with each draw instead.
//
// The table is fixed (no heap): an item is looked for in a window of slots after its hash; when
// the window is full, the entry drawn longest ago gives way and its kept copy is released.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "xgy/mesh.h"

constexpr int MESH_GEOMETRY_MAX = 512;   // entries of the table (a power of two)
constexpr int MESH_GEOMETRY_WINDOW = 8;  // slots an item may take, from its hash on
static_assert((MESH_GEOMETRY_MAX & (MESH_GEOMETRY_MAX - 1)) == 0, "the table's size is a power of two");

// The device's copy of the item to draw with, made now when the item was drawn unchanged before;
// none when the item is to be drawn from memory this time.
GeometryId MeshGeometryFor(GraphicsDevice& device, const MeshItem& item);
// The item's kept copy (if any) is released: its arrays are given back or the copy was refused.
void ForgetMeshGeometry(const MeshItem& item);
// Every kept copy is released (the device is about to go) and the table emptied.
void ReleaseMeshGeometries();
// Installs ForgetMeshGeometry as the mesh release hook.
void InstallMeshGeometryHook();
// Entries holding a kept copy now (for tests).
int KeptMeshGeometryCount();
