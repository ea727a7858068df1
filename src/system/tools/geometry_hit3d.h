// 3D hit tests: spheres, segments, triangles and view frusta.
//
// Comparisons are strict where noted: touching spheres do not overlap, and a segment crosses a
// triangle only strictly inside it.
#pragma once

#include "common/math3d.h"

// A collision sphere; the space system's entries are made of these.
struct Sphere {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;

    void Set(float cx, float cy, float cz, float r);
    // Squared distance from the centre < radius² (strict).
    bool ContainsPoint(float px, float py, float pz) const;
    // (r1 + r2)² > squared centre distance (strict: touching spheres do not overlap).
    bool Overlaps(const Sphere& other) const;
};

struct Segment3D {
    Vector3 a;
    Vector3 b;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

struct Triangle {
    Vector3 p[3];
};

struct Plane {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

// A point is inside when a·x + b·y + c·z + d ≥ 0 for all six planes.
struct Frustum {
    Vector3 corners[8];
    Plane planes[6];
};

bool PointInSphere(Vector3 p, const Sphere& sphere);
bool SpheresOverlap(const Sphere& a, const Sphere& b);
// True when an end point lies strictly inside the sphere, or the foot of the perpendicular from
// the centre lies within the radius and strictly between the end points in x, y or z.
bool SphereTouchesSegment(const Sphere& sphere, const Segment3D& segment);
// SphereTouchesSegment with a sphere of radius 1 around p.
bool PointNearSegment3D(Vector3 p, const Segment3D& segment);
// origin = first point, direction = second − first.
Ray SegmentToRay(const Segment3D& segment);
// True when the segment meets the triangle's plane within its length, strictly inside the triangle.
bool SegmentCrossesTriangle(const Segment3D& segment, const Triangle& triangle);
bool PointInFrustum(Vector3 p, const Frustum& frustum);
// An end point inside the frustum; crossings of the planes are not tested.
bool SegmentInFrustum(const Segment3D& segment, const Frustum& frustum);
// A corner of either frustum inside the other.
bool FrustaOverlap(const Frustum& a, const Frustum& b);
