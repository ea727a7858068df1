// The mesh-file and material-set slots: 20 resources each of P0's mesh-file and material-set
// services, made empty at start-up and kept until shutdown; "@RES" MESHFILE LOAD and
// MATERIALSET LOAD fill them, and code takes models from fixed slot numbers (11 field objects and
// effects, 12 the sky dome, 13 trees, 14 equipment, 15 bombs, 0 the script mesh sprites; material
// set 14 the shields). The common mesh file is one more mesh-file resource outside the table.
//
// Slot numbers are unsigned here, so a negative number is caught by the same stop as one that is
// too large.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/resource/defresource.h"
#include "xgy/xgy_resources.h"

using ResMeshFileHandle = MeshFileServiceP0::ResourceHandle;
using ResMaterialSetHandle = MaterialSetServiceP0::ResourceHandle;

// ---- Mesh-file slots ----

// Makes the 20 empty resources (P0 must exist).
void InitMeshFileSlots();
// Reads the file into slot no with P0's memory (the old items freed first); the reader's result.
// Stops on "no<RESMESHFILE_MAX" beyond 19.
int LoadMeshFileSlot(unsigned no, const char* file);
// A copy of slot no's handle; stops on "no<RESMESHFILE_MAX" beyond 19.
ResMeshFileHandle GetResMeshFile(unsigned no);
// Item `item` of slot no's mesh file; stops on "no<RESMESHFILE_MAX" and, for an item not below
// the file's count, on "item < pMeshf->GetNum()".
MeshItem* GetResMeshItem(unsigned no, int item);
// Item `item` of the mesh file slot no holds now, or null when that file has no such item (a slot
// loaded again may hold fewer items than before). Stops on "no<RESMESHFILE_MAX".
MeshItem* FindResMeshItem(unsigned no, int item);
// Lights every item of slot no once, rewriting its vertex colours: base + lit × intensity per
// channel, opaque, with the intensity max(n · L, 0) to the power k (LightMeshRamp) for world =
// identity and the given view.
void LightMeshFileSlot(unsigned no, Vector3 light, const std::uint8_t base[3], const std::uint8_t lit[3], int k,
                       const Matrix4& view);
// Releases the 20 resources (those still live).
void ReleaseMeshFileSlots();

// Makes the common mesh file's resource and reads the file into it; the reader's result.
int LoadCommonMeshFile(const char* file);
ResMeshFileHandle GetCommonMeshFile();

// ---- Material-set slots ----

void InitMaterialSetSlots();
// Reads the file into slot no with P0's memory, the slot's old materials freed first; the
// reader's result. Stops on "no<RESMATERIALSET_MAX" beyond 19.
int LoadMaterialSetSlot(unsigned no, const char* file);
// A copy of slot no's handle; stops on "no<RESMATERIALSET_MAX" beyond 19.
ResMaterialSetHandle GetResMaterialSet(unsigned no);
// Material `item` of slot no's set; stops on "no<RESMATERIALSET_MAX" and, for an index not below
// the set's count, on "item < pMatSet->GetNum()".
Material* GetResMaterial(unsigned no, int item);
void ReleaseMaterialSetSlots();
