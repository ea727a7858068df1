// What the equipment tasks share: their model sprites on the meshes of slot 14, the private
// one-item mesh copies of the shields' overlays, and the hit sphere in the run's root space.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "xgy/xgy_resources.h"

class MeshSprite;
class MeshPartSprite;
struct SpaceEntry;

// True when slot 14 holds mesh `item`.
bool HasEquipItem(int item);
// A mesh sprite of PG drawing mesh `item` of slot 14 (render mode 14, colour 0x12646464), linked
// at `layer` when the slot holds that mesh; hidden for kind 255. Stops when PG has no sprite left.
MeshSprite* NewItemModel(int kind, int item, int layer);
// Unlinks and frees the sprite; nothing for null.
void FreeItemModel(MeshSprite*& sprite);
void FreeItemPart(MeshPartSprite*& sprite);

// A one-item mesh file of PG holding a copy of mesh `item` of slot 14; an empty one when the
// slot has no such item.
MeshFileServicePG::ResourceHandle CopyItemMesh(int item);
void ReleaseItemMesh(MeshFileServicePG::ResourceHandle& hMesh);

// Attaches the sphere to the run's root space (category 5) with its owner; nothing before a run.
void AttachItemSphere(SpaceEntry& sphere, Handle hOwner, float radius);
