#include "xgy/skeleton.h"

#include <cstring>

#include "common/report.h"
#include "platform/debug_output.h"
#include "xgy/motion_matrix.h"
#include "xgy/motion_sampling.h"

namespace {

// Bone j adopts bone c: c becomes its child, or the last sibling of its children. A bone never
// adopts itself.
int Adopt(Bone* parent, Bone* child) {
    if (parent == child) return 0;
    child->pParent = parent;
    if (parent->pChild == nullptr) {
        parent->pChild = child;
        return 1;
    }
    Bone* last = parent->pChild;
    while (last->pSibling != nullptr) last = last->pSibling;
    last->pSibling = child;
    return 1;
}

// Calls f (bone, root) on every bone the walk from the root meets, each after its parent.
template <class F>
void ForEachBoneFromRoot(Skeleton& skeleton, F f) {
    if (skeleton.nRoot < 0 || skeleton.nRoot >= skeleton.cBones.GetNum()) return;
    struct Visit {
        F& f;
        const Bone& root;
    } visit{f, *skeleton.cBones.Get(skeleton.nRoot)};
    WalkBones(
        skeleton.cBones.Get(skeleton.nRoot),
        [](Bone* bone, void* argument) {
            Visit& v = *static_cast<Visit*>(argument);
            v.f(*bone, v.root);
            return 1;
        },
        &visit);
}

// The parent world of a bone met by the walk from the root: the identity for the root and for
// the siblings after it (a root listed in another node's children has that node as its parent,
// but the walk starts below it), else the parent's world.
const Matrix4& ParentWorld(const Bone& bone, const Bone& root, const Matrix4& identity, bool rest) {
    if (bone.pParent == nullptr || bone.pParent == root.pParent) return identity;
    return rest ? bone.pParent->restWorld : bone.pParent->world;
}

// Rz(z) × Rx(x) × Ry(y) × S with the position as translation.
Matrix4 BoneLocal(Vector3 rotation, Vector3 scale, Vector3 position) {
    Matrix4 r = MultiplyMatrix(MultiplyMatrix(RotationZMatrix(rotation.z), RotationXMatrix(rotation.x)),
                               RotationYMatrix(rotation.y));
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] *= scale.x;
        r.m[i][1] *= scale.y;
        r.m[i][2] *= scale.z;
    }
    r.m[3][0] = position.x;
    r.m[3][1] = position.y;
    r.m[3][2] = position.z;
    return r;
}

}  // namespace

int BuildSkeleton(Skeleton* pSkeleton, MotionTree& tree, BoneDataSet& bones, MCB& mcb) {
    ReleaseSkeleton(pSkeleton, mcb);
    int faultNode = 0;
    const char* fault = FindMotionTreeFault(tree, &faultNode);
    if (fault != nullptr) {
        DebugPrintf("bone hierarchy is not a tree: %s (node %d)\n", fault, faultNode);
        VM_ASSERT(fault == nullptr);
        return 0;
    }
    const int count = bones.GetNum();
    if (count > 0 && pSkeleton->cBones.Create(count, mcb) != count) return 0;

    // A bounded length: a name that fills its field is caught without reading past it.
    auto strlen = [](const char* text) { return strnlen(text, BONE_NAME_SZ); };
    for (int i = 0; i < count; ++i) {
        const BoneData& record = *bones.Get(i);
        Bone& bone = *pSkeleton->cBones.Get(i);
        const char* name = record.name;
        VM_VERIFY(strlen(name)<BONE_NAME_SZ);
        std::memcpy(bone.name, record.name, BONE_NAME_SZ);
        bone.restPosition = record.position;
        bone.restRotation = record.rotation;
        bone.value = record.value;
        bone.position = record.position;
        bone.rotation = record.rotation;
    }
    pSkeleton->nRoot = tree.nItemNum > 0 ? tree.nTopItem : -1;

    for (int j = 0; j < tree.nItemNum; ++j) {
        Bone* parent = pSkeleton->cBones.Get(j);
        for (int i = 0; i < tree.GetChildNum(j); ++i) {
            const int cidx = tree.GetChildIndex(j, i);
            VM_VERIFY(cidx < (int)pSkeleton->cBones.GetNum());
            Adopt(parent, pSkeleton->cBones.Get(cidx));
        }
    }

    const Matrix4 identity = Matrix4::Identity();
    ForEachBoneFromRoot(*pSkeleton, [&](Bone& bone, const Bone& root) {
        bone.restLocal = BoneLocal(bone.restRotation, {1.0f, 1.0f, 1.0f}, bone.restPosition);
        bone.restWorld = MultiplyMatrix(bone.restLocal, ParentWorld(bone, root, identity, true));
        bone.restWorldInverse = RigidInverse(bone.restWorld);
    });
    return 1;
}

void ReleaseSkeleton(Skeleton* pSkeleton, MCB& mcb) {
    pSkeleton->nRoot = -1;
    pSkeleton->cBones.Release(mcb);
}

void ApplyKeyFrame(Skeleton* pSkeleton, KeyFile& keys, float time) {
    for (int i = 0; i < pSkeleton->cBones.GetNum(); ++i) {
        Bone& bone = *pSkeleton->cBones.Get(i);
        SampleKeyTrackValues(&bone.rotation, &bone.scale, &bone.position, *keys.GetKeyTrack(i), time);
    }
}

void UpdateSkeleton(Skeleton* pSkeleton) {
    const Matrix4 identity = Matrix4::Identity();
    ForEachBoneFromRoot(*pSkeleton, [&](Bone& bone, const Bone& root) {
        bone.local = BoneLocal(bone.rotation, bone.scale, bone.position);
        bone.world = MultiplyMatrix(bone.local, ParentWorld(bone, root, identity, false));
        bone.skin = MultiplyMatrix(bone.restWorldInverse, bone.world);
    });
}

void PoseSkeleton(Skeleton* pSkeleton, KeyFile& keys, float time) {
    ApplyKeyFrame(pSkeleton, keys, time);
    UpdateSkeleton(pSkeleton);
}

int WalkBones(Bone* bone, BoneVisitor visitor, void* argument) {
    if (bone == nullptr) return 1;
    Bone* const start = bone;
    Bone* const above = start->pParent;  // the walk never climbs to here
    while (bone != nullptr) {
        const int answer = visitor(bone, argument);
        if (answer == 0 && bone == start) return 0;
        if (answer != 0 && bone->pChild != nullptr) {
            bone = bone->pChild;
            continue;
        }
        if (answer != 0 && bone->pSibling != nullptr) {
            bone = bone->pSibling;
            continue;
        }
        // This branch is done (a refused bone ends its later siblings too): go on after the
        // nearest ancestor below the start's parent that has a sibling.
        do {
            bone = bone->pParent;
            if (bone == above) return 1;
        } while (bone->pSibling == nullptr);
        bone = bone->pSibling;
    }
    return 1;
}

int FindBone(Skeleton& skeleton, const char* name) {
    for (int i = 0; i < skeleton.cBones.GetNum(); ++i)
        if (std::strncmp(skeleton.cBones.Get(i)->name, name, BONE_NAME_SZ) == 0) return i;
    return -1;
}
