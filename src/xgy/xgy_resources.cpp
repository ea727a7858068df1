/*
 * Fills PG's private mesh files in PG's memory block: Allocate releases the old items before
 * creating the new ones, and Copy deep-copies a loaded set.
 */
#include "xgy/xgy_resources.h"

int MeshFileServicePG::Allocate(const ResourceHandle& hResource, int itemCount) {
    MeshFile* mesh = GetData(hResource);
    MCB& mcb = *PG::GetMcb();
    mesh->Release(mcb);
    return mesh->Create(itemCount, mcb);
}

int MeshFileServicePG::Copy(const ResourceHandle& hResource, MeshFile& source) {
    return CopyMeshFile(*GetData(hResource), source, *PG::GetMcb());
}
