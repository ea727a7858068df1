// Meshes (`.mgy`): vertex and triangle lists held in a caller's memory control block.
//
// File layout, little-endian: int32 item count; per item an int32 vertex count v, v vertices of
// 36 bytes (position, normal, ARGB colour, u, v), an int32 triangle count t and 3t uint16
// vertex indices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/structset.h"
#include "xgy/xgy_io.h"

// The fixed-function vertex: position, normal, diffuse colour, one texture coordinate set.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    std::uint32_t color = 0;  // ARGB, 8 bits each
    float u = 0.0f;
    float v = 0.0f;
};
constexpr std::size_t MESH_VERTEX_FILE_SIZE = 36;
static_assert(sizeof(MeshVertex) == MESH_VERTEX_FILE_SIZE, "a vertex is 36 bytes in memory and in files");

struct MeshItem;
void ReleaseMeshItem(MeshItem& item, MCB& mcb);

// One mesh: a triangle list over its own vertices.
//
// `stamp` tells the mesh's contents apart from every other content any mesh had during the run:
// it is new when the item is made and after every change of its vertices or indices
// (`MeshItemChanged`; every vertex service of xservice.h and the skinning call it). The device's
// kept copy of a mesh (render_mesh_geometry.h) is drawn only while the stamp stays as it was.
struct MeshItem {
    std::int32_t nVerticesNum = 0;
    MeshVertex* pVertices = nullptr;
    std::int32_t nFacesNum = 0;
    std::uint16_t* pIndices = nullptr;  // 3 × nFacesNum
    std::uint32_t stamp = 0;

    int GetFaceIndexNum() const { return 3 * nFacesNum; }
    // Lets `StructSet::Release` give the arrays back.
    void Release(MCB& mcb) { ReleaseMeshItem(*this, mcb); }
};

using MeshFile = StructSet<MeshItem>;

// Gives the item a new stamp: whoever changes a mesh's vertices or indices after it was made calls
// this before the mesh is drawn again.
void MeshItemChanged(MeshItem& item);
// Called with each item whose arrays are given back (the device's kept copy goes with them); null
// for none.
using MeshReleaseHook = void (*)(const MeshItem& item);
void SetMeshReleaseHook(MeshReleaseHook hook);

// Takes zeroed vertex and index arrays for the counts from mcb. 1 on success; 0 (item left
// empty) for a negative count or when mcb has no room (the control block reports that).
int CreateMeshItem(MeshItem& item, int vertexCount, int faceCount, MCB& mcb);
// Gives both arrays back and sets the counts to 0.
void ReleaseMeshItem(MeshItem& item, MCB& mcb);
// Sets the counts, pointers and stamp to 0 without giving anything back.
void ClearMeshItem(MeshItem& item);
// Releases the destination, creates it with the source's counts and copies vertices and indices.
// 1 on success, 0 when the memory ran out (destination left empty).
int CopyMeshItem(MeshItem& dst, MeshItem& src, MCB& mcb);
// Stops on "cSrc.GetNum()" when the source is empty; otherwise recreates the destination with the
// source's item count, copies every item and returns the count (0 when the memory ran out, with
// the destination left empty).
int CopyMeshFile(MeshFile& dst, MeshFile& cSrc, MCB& mcb);

// Reads a `.mgy` image into the set, releasing its old items first. 1 on success; on a malformed
// image 0, reported with the file, the field and the offset, and the set left empty.
int ParseMeshFile(MeshFile& set, XgyBytes bytes, MCB& mcb, const char* name);
// The file form: a file that cannot be opened stops on "fp && \"LoadMeshFile err\"" after a
// report naming it; otherwise as ParseMeshFile.
int LoadMeshFile(MeshFile& set, const char* path, MCB& mcb);
std::vector<unsigned char> EncodeMeshFile(MeshFile& set);
// Stops on "fp" when the file cannot be created; 1 when written, 0 when a write failed.
int SaveMeshFile(MeshFile& set, const char* path);
