/*
 * Answers hit questions between spheres, segments, triangles and frusta with the Vector3 helpers.
 * Point and segment tests reduce to sphere tests, with a radius-1 sphere around the point. The
 * triangle test turns the segment into a ray whose direction spans its whole length, so a hit
 * parameter must lie in 0..1.
 */
#include "system/tools/geometry_hit3d.h"

#include "system/tools/geometry_vector.h"

namespace {

// Strict at both ends and order-free: 2 lies between 1 and 3 or between 3 and 1, but nothing lies
// between 2 and 2, so an axis on which the end points agree never passes.
bool StrictlyBetween(float v, float a, float b) { return (a < v && v < b) || (b < v && v < a); }

}  // namespace

void Sphere::Set(float cx, float cy, float cz, float r) {
    x = cx;
    y = cy;
    z = cz;
    radius = r;
}

bool Sphere::ContainsPoint(float px, float py, float pz) const {
    float dx = px - x, dy = py - y, dz = pz - z;
    return dx * dx + dy * dy + dz * dz < radius * radius;
}

bool Sphere::Overlaps(const Sphere& other) const {
    float dx = other.x - x, dy = other.y - y, dz = other.z - z;
    float reach = radius + other.radius;
    return reach * reach > dx * dx + dy * dy + dz * dz;
}

bool PointInSphere(Vector3 p, const Sphere& sphere) { return sphere.ContainsPoint(p.x, p.y, p.z); }

bool SpheresOverlap(const Sphere& a, const Sphere& b) { return a.Overlaps(b); }

bool SphereTouchesSegment(const Sphere& sphere, const Segment3D& segment) {
    if (PointInSphere(segment.a, sphere) || PointInSphere(segment.b, sphere)) return true;
    const Vector3 c{sphere.x, sphere.y, sphere.z};
    const Vector3 d = segment.b - segment.a;
    const Vector3 w = c - segment.a;
    // Unit normal of the segment's line in the plane through the centre, pointing towards the line.
    const Vector3 n = Normalized(Cross3(d, Cross3(d, w)));
    // e is the distance from the centre to the line. When the centre lies on the line, both cross
    // products are zero, n is zero, e is 0 and the foot is the centre itself.
    const float e = Dot3(n, segment.a - c);
    if (sphere.radius < e) return false;
    const Vector3 foot = c + n * e;
    // One axis passing is enough. A segment with equal end points passes on none, so it can only
    // hit through the end point test above.
    return StrictlyBetween(foot.x, segment.a.x, segment.b.x) || StrictlyBetween(foot.y, segment.a.y, segment.b.y) ||
           StrictlyBetween(foot.z, segment.a.z, segment.b.z);
}

bool PointNearSegment3D(Vector3 p, const Segment3D& segment) {
    Sphere around;
    around.Set(p.x, p.y, p.z, 1.0f);
    return SphereTouchesSegment(around, segment);
}

Ray SegmentToRay(const Segment3D& segment) { return {segment.a, segment.b - segment.a}; }

bool SegmentCrossesTriangle(const Segment3D& segment, const Triangle& triangle) {
    const Vector3& t0 = triangle.p[0];
    const Vector3& t1 = triangle.p[1];
    const Vector3& t2 = triangle.p[2];
    const Ray ray = SegmentToRay(segment);
    const Vector3 n = Normalized(Cross3(t1 - t0, t2 - t1));
    // A segment parallel to the plane gives an infinite or undefined s and is refused here.
    const float s = -Dot3(n, ray.origin - t2) / Dot3(n, ray.direction);
    // The negated test also refuses a NaN s. A degenerate triangle gives one, since its normal
    // normalises to zero and the division is 0/0.
    if (!(s >= 0.0f && s <= 1.0f)) return false;
    const Vector3 h = ray.origin + ray.direction * s;
    const Vector3 u = t0 - t2, v = t1 - t2, w = h - t2;
    const float wu = Dot3(w, u), wv = Dot3(w, v), uu = Dot3(u, u), uv = Dot3(u, v), vv = Dot3(v, v);
    // By Cramer's rule alpha and beta are the weights in w = alpha·u + beta·v, both still
    // multiplied by m, the Gram determinant. Comparing alpha + beta with m avoids dividing. A
    // point on an edge or corner gives 0 or equality and is refused.
    const float alpha = wu * vv - wv * uv;
    const float beta = wv * uu - wu * uv;
    const float m = vv * uu - uv * uv;
    return alpha > 0.0f && beta > 0.0f && alpha + beta - m < 0.0f;
}

bool PointInFrustum(Vector3 p, const Frustum& frustum) {
    for (const Plane& plane : frustum.planes)
        if (!(plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d >= 0.0f)) return false;
    return true;
}

bool SegmentInFrustum(const Segment3D& segment, const Frustum& frustum) {
    return PointInFrustum(segment.a, frustum) || PointInFrustum(segment.b, frustum);
}

bool FrustaOverlap(const Frustum& a, const Frustum& b) {
    for (const Vector3& corner : a.corners)
        if (PointInFrustum(corner, b)) return true;
    for (const Vector3& corner : b.corners)
        if (PointInFrustum(corner, a)) return true;
    return false;
}
