/*
 * Skips recomputing sphere-mapped texture coordinates when an item's vertex range carries the same
 * stamp and the same 3 × 3 part of world × view as its record from the last mapping. Otherwise it
 * recomputes and rewrites that record. When no record matches, the least recently used record is
 * overwritten. The records form a fixed table searched from start to end.
 */
#include "render_sphere_map.h"

#include <cstdint>

#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"

namespace {

struct SphereMapRecord {
    const MeshVertex* vertices = nullptr;  // null: a free record
    int first = 0;
    int count = 0;
    std::uint32_t stamp = 0;  // the item's stamp after the mapping
    float r[3][3] = {};       // world × view's 3 × 3 part it was made from
    std::uint64_t used = 0;
};

SphereMapRecord gRecords[SPHERE_MAP_RECORD_MAX];
std::uint64_t gMappings = 0;

// Only the 3 × 3 part is compared, so a pure move of the mesh does not force a recompute. Equality
// is exact, so any change of turn does.
bool SameTurn(const float a[3][3], const Matrix4& m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(a[i][j] == m.m[i][j])) return false;
    return true;
}

}  // namespace

void SphereMapWhereChanged(MeshItem& item, const Matrix4& world, const Matrix4& view, const Material* range) {
    const int first = range != nullptr ? range->nStartVertex : 0;
    // With no range, the whole item from vertex 0 is mapped.
    const int count = range != nullptr ? range->nVertexCount : item.nVerticesNum;
    const Matrix4 r = MultiplyMatrix(world, view);
    ++gMappings;
    SphereMapRecord* record = nullptr;
    // Free records have used 0, below every live record's stamp, so a free record is taken before
    // any live one is evicted.
    SphereMapRecord* oldest = &gRecords[0];
    for (SphereMapRecord& candidate : gRecords) {
        if (candidate.vertices == item.pVertices && candidate.first == first && candidate.count == count) {
            record = &candidate;
            break;
        }
        if (candidate.used < oldest->used) oldest = &candidate;
    }
    // A record matches only when its vertices, first and count all agree. It is then skipped only
    // when the stamp and the turn are also unchanged.
    if (record != nullptr && record->stamp == item.stamp && SameTurn(record->r, r)) {
        record->used = gMappings;
        return;
    }
    if (range != nullptr)
        SphereMapTexCoordsInRange(item, world, view, *range);
    else
        SphereMapTexCoords(item, world, view);
    // When nothing matched, the oldest record seen is overwritten.
    if (record == nullptr) record = oldest;
    record->vertices = item.pVertices;
    record->first = first;
    record->count = count;
    // The stamp is read after the mapping, so it is the one the item carries once its coordinates
    // are written.
    record->stamp = item.stamp;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) record->r[i][j] = r.m[i][j];
    record->used = gMappings;
}

void ResetSphereMapRecords() {
    // gMappings is left running; records start again from used 0, below any later mapping.
    for (SphereMapRecord& record : gRecords) record = SphereMapRecord{};
}
