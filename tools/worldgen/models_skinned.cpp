/*
 * Turns a skeleton, given as bones with parent indices and parent-relative offsets, into the
 * engine's model files and keyframed motions. WriteModelFiles takes the mesh, materials and
 * attachments a ModelBuilder stores and fills bone data from the spec. It builds a motion tree of
 * child lists, optionally reshapes the mesh, saves five files and releases the stored sets through
 * the same MCB. WriteMotion samples a pose function every second frame into one key track per
 * bone. Both return false once an allocation or save fails.
 */
#include "models_skinned.h"

#include <cstddef>
#include <cstring>

#include "file_written.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

// Walks up the parent chain, summing offsets until a negative parent ends it; with the snail's
// unit skeleton, stalkl gives (0,0.08,0)+(0,0.06,0.2)+(0.04,0.06,0.02) = (0.04,0.2,0.22).
Vector3 ModelPosition(const std::vector<BoneSpec>& bones, int bone) {
    Vector3 p;
    for (int b = bone; b >= 0; b = bones[static_cast<std::size_t>(b)].parent) p = p + bones[static_cast<std::size_t>(b)].position;
    return p;
}

// Writes the model's five files under base.
bool WriteModelFiles(const std::string& base, const ModelBuilder& model, const std::vector<BoneSpec>& spec, MCB& mcb,
                     MeshShaper shape) {
    const int count = static_cast<int>(spec.size());
    MeshFile mesh;
    MaterialSet materials;
    AttachSet attach;
    BoneDataSet bones;
    MotionTree tree;
    // Bone data must be created for exactly one entry per spec bone; a failed step short-circuits
    // the rest, but the releases below still run.
    bool ok = model.StoreMesh(mesh, mcb) && model.StoreMaterials(materials, mcb) && model.StoreAttachments(attach, mcb) &&
              bones.Create(count, mcb) == count;
    std::vector<std::int32_t> children;
    std::vector<MotionTreeNode> nodes(spec.size());
    children.reserve(spec.size());
    // Children are collected grouped by parent index, so each bone's children form one contiguous
    // run; each bone has one parent, so there are at most count entries.
    for (int j = 0; j < count; ++j)
        for (int c = 0; c < count; ++c)
            if (spec[static_cast<std::size_t>(c)].parent == j) children.push_back(c);
    std::size_t used = 0;
    // Counts with the same test in the same order as the fill above, so used lands on the start of
    // the next run. For the snail, children = [1,2,3,4]: foot gets data+0 with 2, shell data+2
    // with 0, head data+2 with 2, each stalk data+4 with 0.
    for (int j = 0; j < count; ++j) {
        nodes[static_cast<std::size_t>(j)].pChildren = children.data() + used;
        std::int32_t n = 0;
        for (int c = 0; c < count; ++c)
            if (spec[static_cast<std::size_t>(c)].parent == j) ++n;
        nodes[static_cast<std::size_t>(j)].nChildNum = n;
        used += static_cast<std::size_t>(n);
    }
    tree.pNodes = nodes.data();
    tree.nItemNum = count;
    // Bone 0 is taken as the root.
    tree.nTopItem = 0;
    if (ok) {
        // The shaper edits the mesh already stored from the builder, before anything is saved.
        if (shape != nullptr) shape(mesh, model);
        for (int i = 0; i < count; ++i) {
            BoneData& b = *bones.Get(i);
            // At most BONE_NAME_SZ - 1 characters are copied; longer names are cut.
            std::strncpy(b.name, spec[static_cast<std::size_t>(i)].name, BONE_NAME_SZ - 1);
            b.position = spec[static_cast<std::size_t>(i)].position;
        }
        const auto file = [&](const char* suffix) { return base + suffix; };
        // Saves in this order and stops at the first failure.
        ok = Saved(SaveMeshFile(mesh, file(".mgy").c_str()), file(".mgy")) &&
             Saved(SaveBoneDataSet(bones, file(".bgy").c_str()), file(".bgy")) &&
             Saved(SaveMotionTree(tree, file(".tgy").c_str()), file(".tgy")) &&
             Saved(SaveMaterialSet(materials, file(".matgy").c_str()), file(".matgy")) &&
             Saved(SaveAttachFile(attach, file(".avbgy").c_str()), file(".avbgy"));
    }
    // The tree points into the local nodes vector, so the pointer is cleared before that vector
    // goes away.
    tree.pNodes = nullptr;
    bones.Release(mcb);
    attach.Release(mcb);
    materials.Release(mcb);
    mesh.Release(mcb);
    return ok;
}

// A motion of `length` frames with a key every second frame.
bool WriteMotion(const std::string& path, const std::vector<BoneSpec>& spec, int length, PoseFunction pose, MCB& mcb) {
    const int bones = static_cast<int>(spec.size());
    // Keys fall on even frames plus the end: length 40 gives 21 keys at frames 0, 2, ..., 40;
    // length 5 gives 3 keys at 0, 2 and 4.
    const int keyCount = length / 2 + 1;
    KeyFile keys;
    bool ok = CreateKeyFile(keys, bones, length, mcb) == 1;
    for (int b = 0; ok && b < bones; ++b) ok = keys.pTracks[b].Create(keyCount, mcb) == keyCount;
    for (int k = 0; ok && k < keyCount; ++k) {
        const int frame = k * 2 < length ? k * 2 : length;
        // Each bone's rotation starts default-constructed and the root offset value-initialized,
        // so the pose function sets only what it moves; it indexes rotation by bone, and the
        // vector holds one entry per spec bone.
        Pose p{std::vector<Vector3>(spec.size()), {}};
        pose(static_cast<float>(frame), static_cast<float>(length), p);
        for (int b = 0; b < bones; ++b) {
            MotionKey& key = *keys.pTracks[b].Get(k);
            key.time = static_cast<float>(frame);
            // Only bone 0 takes the pose's root offset; every other bone keeps its rest offset.
            key.translation = spec[static_cast<std::size_t>(b)].position + (b == 0 ? p.rootOffset : Vector3{});
            key.rotation = p.rotation[static_cast<std::size_t>(b)];
            key.scale = {1, 1, 1};
        }
    }
    ok = ok && Saved(SaveKeyFile(keys, path.c_str()), path);
    // Runs whether or not creation or saving succeeded.
    ReleaseKeyFile(keys, mcb);
    return ok;
}
