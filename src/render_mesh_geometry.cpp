#include "render_mesh_geometry.h"

#include <cstddef>

#include "d3dservice.h"

namespace {

struct MeshGeometryEntry {
    const MeshVertex* vertices = nullptr;  // the item's arrays: null for a free entry
    const std::uint16_t* indices = nullptr;
    std::int32_t vertexCount = 0;
    std::int32_t faceCount = 0;
    std::uint32_t stamp = 0;
    GeometryId geometry = GeometryId::None;  // none: seen once, not kept yet (or refused)
    bool refused = false;                    // the device would not keep it: drawn from memory
    std::uint64_t used = 0;
};

MeshGeometryEntry gEntries[MESH_GEOMETRY_MAX];
GraphicsDevice* gDevice = nullptr;  // the device the kept copies belong to
std::uint64_t gDraws = 0;

int HashOf(const MeshVertex* vertices) {
    auto bits = reinterpret_cast<std::uintptr_t>(vertices) >> 4;
    bits ^= bits >> 15;
    bits *= 0x9E3779B1u;
    return static_cast<int>((bits >> 7) & (MESH_GEOMETRY_MAX - 1));
}

MeshGeometryEntry& Slot(int hash, int step) { return gEntries[(hash + step) & (MESH_GEOMETRY_MAX - 1)]; }

// Releases the entry's copy on its device while that device is still the installed one (a device
// that went without telling may be gone; its copies went with it).
void Drop(MeshGeometryEntry& entry) {
    if (entry.geometry != GeometryId::None && gDevice != nullptr && gDevice == GetD3DDevice())
        gDevice->ReleaseGeometry(entry.geometry);
    entry = MeshGeometryEntry{};
}

MeshGeometryEntry* Find(const MeshItem& item) {
    const int hash = HashOf(item.pVertices);
    for (int step = 0; step < MESH_GEOMETRY_WINDOW; ++step) {
        MeshGeometryEntry& entry = Slot(hash, step);
        if (entry.vertices == item.pVertices) return &entry;
    }
    return nullptr;
}

// A free entry of the item's window, or the one drawn longest ago, emptied.
MeshGeometryEntry& Claim(const MeshItem& item) {
    const int hash = HashOf(item.pVertices);
    MeshGeometryEntry* oldest = &Slot(hash, 0);
    for (int step = 0; step < MESH_GEOMETRY_WINDOW; ++step) {
        MeshGeometryEntry& entry = Slot(hash, step);
        if (entry.vertices == nullptr) return entry;
        if (entry.used < oldest->used) oldest = &entry;
    }
    Drop(*oldest);
    return *oldest;
}

}  // namespace

GeometryId MeshGeometryFor(GraphicsDevice& device, const MeshItem& item) {
    if (item.pVertices == nullptr || item.pIndices == nullptr || item.nVerticesNum <= 0 || item.nFacesNum <= 0)
        return GeometryId::None;
    if (gDevice != &device) {
        ReleaseMeshGeometries();
        gDevice = &device;
    }
    ++gDraws;
    MeshGeometryEntry* entry = Find(item);
    const bool same = entry != nullptr && entry->stamp == item.stamp && entry->indices == item.pIndices &&
                      entry->vertexCount == item.nVerticesNum && entry->faceCount == item.nFacesNum;
    if (!same) {
        // First seen, or changed since: drawn from memory this time.
        if (entry != nullptr) Drop(*entry);
        MeshGeometryEntry& fresh = Claim(item);
        fresh.vertices = item.pVertices;
        fresh.indices = item.pIndices;
        fresh.vertexCount = item.nVerticesNum;
        fresh.faceCount = item.nFacesNum;
        fresh.stamp = item.stamp;
        fresh.used = gDraws;
        return GeometryId::None;
    }
    entry->used = gDraws;
    if (entry->geometry == GeometryId::None && !entry->refused) {
        static_assert(sizeof(MeshVertex) == sizeof(GfxMeshVertex), "mesh items are kept as they are");
        entry->geometry = device.CreateGeometry(reinterpret_cast<const GfxMeshVertex*>(item.pVertices),
                                                item.nVerticesNum, item.pIndices, 3 * item.nFacesNum);
        entry->refused = entry->geometry == GeometryId::None;
    }
    return entry->geometry;
}

void ForgetMeshGeometry(const MeshItem& item) {
    if (item.pVertices == nullptr) return;
    if (MeshGeometryEntry* entry = Find(item)) Drop(*entry);
}

void ReleaseMeshGeometries() {
    for (MeshGeometryEntry& entry : gEntries) Drop(entry);
    gDevice = nullptr;
}

void InstallMeshGeometryHook() { SetMeshReleaseHook(&ForgetMeshGeometry); }

int KeptMeshGeometryCount() {
    int n = 0;
    for (const MeshGeometryEntry& entry : gEntries) n += entry.geometry != GeometryId::None ? 1 : 0;
    return n;
}
