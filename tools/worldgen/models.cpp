/*
 * Writes the common mesh file, then hands one MCB over a fixed 8 MiB block to the hero's model
 * writer and then the hero's motion writer. Each step runs only if the one before it succeeded.
 */
#include "models.h"

#include <cstddef>
#include <string>

#include "file_written.h"
#include "models_build.h"
#include "models_hero.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

// The memory the generator builds its sets in before writing them.
alignas(MCB_UNIT_SIZE) std::byte g_modelMemory[8u << 20];

bool WriteCommonMesh(const std::filesystem::path& folder, MCB& mcb) {
    std::filesystem::create_directories(folder / "common");
    ModelBuilder sphere;
    sphere.BeginPart("sphere", 0xFFFFFFFF);
    sphere.AddSphere({0, 0, 0}, 0.5f, 0, 16, 12);
    MeshFile mesh;
    const std::string path = (folder / "common" / "common.mgy").string();
    const bool ok = Written(sphere.StoreMesh(mesh, mcb) && SaveMeshFile(mesh, path.c_str()) == 1, path);
    // Released on both the success and failure paths, before the hero writers take the same MCB.
    mesh.Release(mcb);
    return ok;
}

}  // namespace

bool WriteModels(const std::filesystem::path& folder) {
    MCB mcb;
    mcb.Init(g_modelMemory, g_modelMemory + sizeof g_modelMemory, 5, 5, 5, 5);
    return WriteCommonMesh(folder, mcb) && WriteHeroModel(folder, mcb) && WriteHeroMotions(folder, mcb);
}
