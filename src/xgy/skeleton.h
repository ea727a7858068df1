// The skeleton: bones built from a bone hierarchy and a bone data set, posed from a key-frame
// motion, whose skin matrices then deform a mesh on the processor.
//
// Bones compose their local matrix as Rz × Rx × Ry × S (scale after rotation) with the position
// as translation, unlike key-frame world matrices (S × Rz × Rx × Ry × T); the two agree for
// uniform scales.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/structset.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xskin_attach.h"

struct Bone {
    char name[BONE_NAME_SZ] = {};
    Vector3 restPosition;
    Vector3 restRotation;  // Euler radians
    std::uint32_t value = 0;  // carried from the bone record, not used
    // Animated values: start as the rest values; each ApplyKeyFrame overwrites them.
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Matrix4 restLocal = Matrix4::Identity();
    Matrix4 restWorld = Matrix4::Identity();
    Matrix4 restWorldInverse = Matrix4::Identity();  // the bind offset
    Matrix4 local = Matrix4::Identity();
    Matrix4 world = Matrix4::Identity();
    Matrix4 skin = Matrix4::Identity();
    Bone* pChild = nullptr;    // first child
    Bone* pSibling = nullptr;  // next bone with the same parent
    Bone* pParent = nullptr;   // lets the walks climb back without recursion or a stack
};

struct Skeleton {
    std::int32_t nRoot = -1;  // -1 when released
    StructSet<Bone> cBones;   // one per bone record, in the bone data set's order
};

// Builds the bones from the records and links them along the tree (a bone listing itself adopts
// nothing), then computes the rest pose from the root: the root and the siblings after it with
// the identity as parent world, every other bone met with its parent's. Bones the walk from the
// root does not meet keep identity matrices. Stops as the records demand: "strlen(name)<BONE_NAME_SZ"
// for a name without its terminator, "no< nNum_" for a tree with more nodes than there are bones,
// "cidx < (int)pSkeleton->cBones.GetNum()" for a child index not below the bone count. Child
// lists that would loop (a child listed twice, a cycle) are reported and leave the skeleton
// empty: 0. Otherwise 1.
int BuildSkeleton(Skeleton* pSkeleton, MotionTree& tree, BoneDataSet& bones, MCB& mcb);
// Root -1, bones given back into mcb.
void ReleaseSkeleton(Skeleton* pSkeleton, MCB& mcb);
// Samples track i of the motion at time t into bone i's animated values, for every bone; a
// motion with fewer tracks than bones stops on "no < nItemNum".
void ApplyKeyFrame(Skeleton* pSkeleton, KeyFile& keys, float time);
// Recomputes the local, world and skin matrix of every bone the walk from the root meets,
// parents before children.
void UpdateSkeleton(Skeleton* pSkeleton);
// ApplyKeyFrame, then UpdateSkeleton.
void PoseSkeleton(Skeleton* pSkeleton, KeyFile& keys, float time);

// Answers 0 to end the walk of the bone's branch.
using BoneVisitor = int (*)(Bone* bone, void* argument);
// Visits the bone; when the visitor answers 0 the walk of this branch (the bone's children and
// its later siblings) stops and 0 is returned. Otherwise the child's branch and then the
// sibling's branch are walked and 1 is returned.
int WalkBones(Bone* bone, BoneVisitor visitor, void* argument);
// The index of the bone with exactly this name, or -1.
int FindBone(Skeleton& skeleton, const char* name);

// Deforms the source item's positions into the destination with the skin matrices: each
// vertex becomes w0 × (p × skin[b0]) + w1 × (p × skin[b1]) + w2 × (p × skin[b2]). A vertex whose
// first weight is not a number keeps its position and turns opaque white. Stops on
// "pDst->nVerticesNum==cSrc.nVerticesNum", "cAttachVtoB.GetNum()==cSrc.nVerticesNum" and, for a
// bone index not below the bone count, "no< nNum_". Returns the source item.
MeshItem& SkinVertices(MeshItem* pDst, MeshItem& cSrc, AttachSet& cAttachVtoB, Skeleton& skeleton);
