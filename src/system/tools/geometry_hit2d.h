// 2D hit tests: circles, rectangles, segments and convex polygons.
//
// "Touching" means sharing at least a point. Circles overlap only strictly (two radius-1 circles
// whose centres are exactly 2 apart do not), while points on a rectangle's or polygon's edge count
// as inside and rectangles sharing an edge overlap.
#pragma once

#include <cstdint>

#include "common/math3d.h"

struct Circle {
    Vector2 centre;
    float radius = 0.0f;
};

struct Rect {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

struct Segment2D {
    Vector2 a;
    Vector2 b;
};

// `count` points at `points`, the caller's array. Where a test says so the polygon is closed
// implicitly (the last point connects to the first); elsewhere pass the first point again at the end.
struct Polygon {
    std::int32_t count = 0;
    const Vector2* points = nullptr;
};

// min x ≤ p.x ≤ max x and min y ≤ p.y ≤ max y.
bool PointInRect(Vector2 p, const Rect& rect);
// (p − c)² ≤ r².
bool PointInCircle(Vector2 p, const Circle& circle);
// (ra + rb)² > squared centre distance.
bool CirclesOverlap(const Circle& a, const Circle& b);
// Radius-1 circles around both overlap: the points are less than 2 apart.
bool PointsNear(Vector2 p, Vector2 q);
// Not separated on x or on y (edges touching count).
bool RectsOverlap(const Rect& a, const Rect& b);
// Convex polygon of either winding, closed implicitly; points on an edge count as inside.
bool PointInPolygon(Vector2 p, const Polygon& polygon);
// (a.x − p.x)(b.y − p.y) − (a.y − p.y)(b.x − p.x): the sign tells the side of the segment's line.
float SideOfSegment(Vector2 point, const Segment2D& segment);
// The segments share at least a point (touching counts).
bool SegmentsCross(const Segment2D& s, const Segment2D& t);
bool CircleTouchesSegment(const Circle& circle, const Segment2D& segment);
// CircleTouchesSegment with a circle of radius 0.1 around p.
bool PointNearSegment(Vector2 p, const Segment2D& segment);
// Centre in the polygon, or the circle touches an edge i→i+1 for i < count − 1 (the closing edge
// is not tested: pass the first point again at the end).
bool CircleTouchesPolygon(const Circle& circle, const Polygon& polygon);
bool CircleTouchesRect(const Rect& rect, const Circle& circle);
// The segment crosses one of the rectangle's four edges (a segment wholly inside does not).
bool SegmentTouchesRect(const Rect& rect, const Segment2D& segment);
// An end point in the polygon, or the segment crosses an edge i→i+1 for i < count − 1.
bool SegmentTouchesPolygon(const Segment2D& segment, const Polygon& polygon);
bool PolygonTouchesRect(const Rect& rect, const Polygon& polygon);
// Bounding boxes apart → false; a point of either inside the other → true; else true when an
// edge of one crosses an edge of the other (both closed). Empty polygons overlap nothing.
bool PolygonsOverlap(const Polygon& p, const Polygon& q);
