// Skinned models of the sample world: a skeleton given as bones with parents and rest offsets,
// the model's five files (mesh, bones, motion tree, materials, attachment set) written from a
// ModelBuilder, and motions sampled from a pose function, all through the engine's asset writers.
#pragma once

#include <string>
#include <vector>

#include "common/math3d.h"
#include "models_build.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

struct BoneSpec {
    const char* name;
    int parent;
    Vector3 position;  // rest position relative to the parent
};

// The bone's rest position in model space.
Vector3 ModelPosition(const std::vector<BoneSpec>& bones, int bone);

// Reshapes the stored mesh before it is written (the model's parts as built are at hand).
using MeshShaper = void (*)(MeshFile& mesh, const ModelBuilder& model);

// Writes the model's five files under base (base + ".mgy", ".bgy", ".tgy", ".matgy", ".avbgy"),
// the mesh reshaped first when a shaper is given.
bool WriteModelFiles(const std::string& base, const ModelBuilder& model, const std::vector<BoneSpec>& spec, MCB& mcb,
                     MeshShaper shape = nullptr);

// A pose: rotations of every bone and an offset of the root.
struct Pose {
    std::vector<Vector3> rotation;
    Vector3 rootOffset;
};
using PoseFunction = void (*)(float frame, float length, Pose& pose);

// A motion of `length` frames with a key every second frame.
bool WriteMotion(const std::string& path, const std::vector<BoneSpec>& spec, int length, PoseFunction pose, MCB& mcb);
