// The six asset sets of a model as resources: each kind names its data record, holds it in a
// control block of its pool (`CcbClass`), reads it with its format's reader and frees its arrays
// into the pool's memory. The monsters' and people's sets live in P2, the hero's in P1; P0 keeps
// the mesh files and material sets of the engine's slot tables; PG keeps one private mesh file
// per character, item or effect instance, made by `Allocate` or `Copy` rather than read.
#pragma once

#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/resourceservice.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

// A kind of asset set: held in a control block of its pool, read by its format's reader, and its
// arrays (every item's, then the set's own) given back by the set's `Release`, which leaves it
// empty (a tree's root -1, a motion's length 0).
template <class D, int (*LoadFile)(D&, const char*, MCB&)>
struct XgyKind {
    using Data = D;
    template <class W, class Pool>
    using Holder = CcbClass<W, Pool>;
    static int Load(D& data, const char* path, MCB& mcb) { return LoadFile(data, path, mcb); }
    static void Release(D& data, MCB& mcb) { data.Release(mcb); }
};

using MeshFileKind = XgyKind<MeshFile, LoadMeshFile>;
using MotionTreeKind = XgyKind<MotionTree, LoadMotionTree>;
using BoneDataSetKind = XgyKind<BoneDataSet, LoadBoneDataSet>;
using AttachSetKind = XgyKind<AttachSet, LoadAttachFile>;
using MaterialSetKind = XgyKind<MaterialSet, LoadMaterialSet>;
using KeyFileKind = XgyKind<KeyFile, LoadKeyFile>;

// The hero's set (P1).
using MeshFileServiceP1 = ResourceService<P1, MeshFileKind>;
using MotionTreeServiceP1 = ResourceService<P1, MotionTreeKind>;
using BoneDataSetServiceP1 = ResourceService<P1, BoneDataSetKind>;
using AttachSetServiceP1 = ResourceService<P1, AttachSetKind>;
using MaterialSetServiceP1 = ResourceService<P1, MaterialSetKind>;
using KeyFileServiceP1 = ResourceService<P1, KeyFileKind>;

// The monsters' and people's sets (P2).
using MeshFileServiceP2 = ResourceService<P2, MeshFileKind>;
using MotionTreeServiceP2 = ResourceService<P2, MotionTreeKind>;
using BoneDataSetServiceP2 = ResourceService<P2, BoneDataSetKind>;
using AttachSetServiceP2 = ResourceService<P2, AttachSetKind>;
using MaterialSetServiceP2 = ResourceService<P2, MaterialSetKind>;
using KeyFileServiceP2 = ResourceService<P2, KeyFileKind>;

// The mesh-file and material-set slots of the engine (P0).
using MeshFileServiceP0 = ResourceService<P0, MeshFileKind>;
using MaterialSetServiceP0 = ResourceService<P0, MaterialSetKind>;

// Private mesh files of game objects (PG): filled by the caller or copied from a loaded set.
class MeshFileServicePG : public ResourceService<PG, MeshFileKind> {
public:
    // Gives the resource a set of `itemCount` empty mesh items in PG's memory (its old items
    // released first), for the caller to fill with `CreateMeshItem`. The count; 0 when the count
    // is negative or the memory is full (reported), with the set left empty.
    static int Allocate(const ResourceHandle& hResource, int itemCount);
    // A deep copy of the mesh file into the resource, in PG's memory (`CopyMeshFile`: an empty
    // source stops on "cSrc.GetNum()"). The item count; 0 when the memory ran out.
    static int Copy(const ResourceHandle& hResource, MeshFile& source);
};
