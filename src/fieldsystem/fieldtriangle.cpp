/*
 * Builds a triangle's unit normal and centroid from its vertices, tests a point against its x-z
 * outline, and solves its plane for y.
 */
#include "fieldsystem/fieldtriangle.h"

#include "common/report.h"
#include "system/tools/geometry_hit2d.h"
#include "system/tools/geometry_vector.h"

void FieldTriangle::Set(Vector3 p, Vector3 q, Vector3 r) {
    vP = p;
    vQ = q;
    vR = r;
    attributes.ClearAll();
    dwSurface = 0;
    vNml = Normalized(Cross3(q - p, r - p));
    vCenter = {(p.x + q.x + r.x) / 3.0f, (p.y + q.y + r.y) / 3.0f, (p.z + q.z + r.z) / 3.0f};
}

bool FieldTriangle::ContainsXZ(float x, float z) const {
    const Vector2 points[3] = {{vP.x, vP.z}, {vQ.x, vQ.z}, {vR.x, vR.z}};
    return PointInPolygon({x, z}, Polygon{3, points});
}

// Solves n·(X − P) = 0 for y. For example, normal (0, 1, 0) gives vP.y everywhere.
float FieldTriangle::HeightAt(float x, float z) const {
    VM_VERIFY(0!=vNml.y);
    return vP.y - ((x - vP.x) * vNml.x + (z - vP.z) * vNml.z) / vNml.y;
}
