/*
 * Reduces 2D hit tests to three primitives: the side test, the convex point-in-polygon test and
 * the segment crossing test. Rectangles become a five-point outline so the polygon routines can
 * take them. PolygonsOverlap rejects on bounding boxes, then tests each vertex for containment,
 * then tests every edge pair. PointInPolygon and PolygonsOverlap wrap the last point to the first;
 * the circle and segment polygon tests walk only edges i→i+1.
 */
#include "system/tools/geometry_hit2d.h"

#include <algorithm>

#include "system/tools/geometry_vector.h"

namespace {

// Strict at both ends and in either order of a and b. A value equal to an end, or a equal to b,
// gives false.
bool StrictlyBetween(float v, float a, float b) { return (a < v && v < b) || (b < v && v < a); }

// The rectangle as a polygon of five points, the first repeated at the end.
struct RectOutline {
    Vector2 points[5];
    explicit RectOutline(const Rect& r)
        : points{{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}, {r.minX, r.minY}} {}
    Polygon AsPolygon() const { return {5, points}; }
};

bool BoundsOf(const Polygon& polygon, Rect& bounds) {
    if (polygon.count <= 0) return false;
    bounds = {polygon.points[0].x, polygon.points[0].y, polygon.points[0].x, polygon.points[0].y};
    for (std::int32_t i = 1; i < polygon.count; ++i) {
        bounds.minX = std::min(bounds.minX, polygon.points[i].x);
        bounds.minY = std::min(bounds.minY, polygon.points[i].y);
        bounds.maxX = std::max(bounds.maxX, polygon.points[i].x);
        bounds.maxY = std::max(bounds.maxY, polygon.points[i].y);
    }
    return true;
}

Segment2D ClosedEdge(const Polygon& polygon, std::int32_t i) {
    // The modulo wraps the last index to point 0, which closes the polygon.
    return {polygon.points[i], polygon.points[(i + 1) % polygon.count]};
}

}  // namespace

bool PointInRect(Vector2 p, const Rect& rect) {
    return rect.minX <= p.x && p.x <= rect.maxX && rect.minY <= p.y && p.y <= rect.maxY;
}

bool PointInCircle(Vector2 p, const Circle& circle) {
    return LengthSquared2D(p - circle.centre) <= circle.radius * circle.radius;
}

bool CirclesOverlap(const Circle& a, const Circle& b) {
    float reach = a.radius + b.radius;
    return reach * reach > LengthSquared2D(a.centre - b.centre);
}

bool PointsNear(Vector2 p, Vector2 q) { return CirclesOverlap({p, 1.0f}, {q, 1.0f}); }

bool RectsOverlap(const Rect& a, const Rect& b) {
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}

bool PointInPolygon(Vector2 p, const Polygon& polygon) {
    // Inside a convex polygon every edge sees the point on the same side; a zero (the point on the
    // edge's line) agrees with either side, so edge points are inside for both windings.
    bool anyNegative = false, anyPositive = false;
    for (std::int32_t i = 0; i < polygon.count; ++i) {
        const Vector2 a = polygon.points[i];
        const Vector2 b = polygon.points[(i + 1) % polygon.count];
        // Example: for the square (0,0),(1,0),(1,1),(0,1) and p = (0.5,0.5), the first edge gives
        // 0.5·0 − 0.5·1 = −0.5, and the second gives −0.5·1 − 0.5·0 = −0.5.
        float s = (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
        if (s < 0.0f) anyNegative = true;
        if (s > 0.0f) anyPositive = true;
    }
    return !(anyNegative && anyPositive);
}

float SideOfSegment(Vector2 point, const Segment2D& segment) {
    const Vector2 a = segment.a, b = segment.b;
    return (a.x - point.x) * (b.y - point.y) - (a.y - point.y) * (b.x - point.x);
}

bool SegmentsCross(const Segment2D& s, const Segment2D& t) {
    const float ta = SideOfSegment(t.a, s), tb = SideOfSegment(t.b, s);
    const float sa = SideOfSegment(s.a, t), sb = SideOfSegment(s.b, t);
    // Each segment's ends must lie on opposite sides of the other's line, or on it; a product of 0
    // or less shows that.
    if (!(ta * tb <= 0.0f && sa * sb <= 0.0f)) return false;
    // Any non-zero side value means the two segments are not on one line, so the straddle result
    // stands.
    if (ta != 0.0f || tb != 0.0f || sa != 0.0f || sb != 0.0f) return true;
    // All four on one line: the straddle test cannot tell, so the segments meet only when their
    // extents overlap (touching ends count).
    return std::max(s.a.x, s.b.x) >= std::min(t.a.x, t.b.x) && std::max(t.a.x, t.b.x) >= std::min(s.a.x, s.b.x) &&
           std::max(s.a.y, s.b.y) >= std::min(t.a.y, t.b.y) && std::max(t.a.y, t.b.y) >= std::min(s.a.y, s.b.y);
}

bool CircleTouchesSegment(const Circle& circle, const Segment2D& segment) {
    // An end point inside the circle settles the test without the distance step.
    if (PointInCircle(segment.a, circle) || PointInCircle(segment.b, circle)) return true;
    const Vector2 c = circle.centre;
    const Vector2 d = segment.b - segment.a;
    const Vector2 w = c - segment.a;
    // When k is 0 the foot stays at the centre, and only the between test below decides.
    const float k = Cross2D(d, w);
    Vector2 foot = c;
    if (k != 0.0f) {
        // Unit normal from the centre towards the segment's line.
        const Vector2 n = Normalize2D({k * d.y, -k * d.x});
        const float dist = Dot2D(n, segment.a - c);
        if (dist > circle.radius) return false;
        // Moving the centre dist along the unit normal gives the point of the segment's line
        // nearest the centre.
        foot = c + n * dist;
    }
    // The foot must fall strictly between the end points on x or on y. Touching exactly at an end
    // was already caught by the end-point test.
    return StrictlyBetween(foot.x, segment.a.x, segment.b.x) || StrictlyBetween(foot.y, segment.a.y, segment.b.y);
}

bool PointNearSegment(Vector2 p, const Segment2D& segment) { return CircleTouchesSegment({p, 0.1f}, segment); }

bool CircleTouchesPolygon(const Circle& circle, const Polygon& polygon) {
    if (PointInPolygon(circle.centre, polygon)) return true;
    for (std::int32_t i = 0; i + 1 < polygon.count; ++i)
        if (CircleTouchesSegment(circle, {polygon.points[i], polygon.points[i + 1]})) return true;
    return false;
}

bool CircleTouchesRect(const Rect& rect, const Circle& circle) {
    RectOutline outline(rect);
    // The outline's repeated first point supplies the closing edge, which CircleTouchesPolygon
    // would otherwise skip.
    return CircleTouchesPolygon(circle, outline.AsPolygon());
}

bool SegmentTouchesRect(const Rect& rect, const Segment2D& segment) {
    RectOutline outline(rect);
    for (int i = 0; i < 4; ++i)
        if (SegmentsCross(segment, {outline.points[i], outline.points[i + 1]})) return true;
    return false;
}

bool SegmentTouchesPolygon(const Segment2D& segment, const Polygon& polygon) {
    if (PointInPolygon(segment.a, polygon) || PointInPolygon(segment.b, polygon)) return true;
    for (std::int32_t i = 0; i + 1 < polygon.count; ++i)
        if (SegmentsCross(segment, {polygon.points[i], polygon.points[i + 1]})) return true;
    return false;
}

bool PolygonTouchesRect(const Rect& rect, const Polygon& polygon) {
    RectOutline outline(rect);
    return PolygonsOverlap(outline.AsPolygon(), polygon);
}

bool PolygonsOverlap(const Polygon& p, const Polygon& q) {
    Rect bp, bq;
    if (!BoundsOf(p, bp) || !BoundsOf(q, bq)) return false;
    // A cheap rejection before the vertex tests and the p × q edge pairs.
    if (!RectsOverlap(bp, bq)) return false;
    for (std::int32_t i = 0; i < p.count; ++i)
        if (PointInPolygon(p.points[i], q)) return true;
    for (std::int32_t i = 0; i < q.count; ++i)
        if (PointInPolygon(q.points[i], p)) return true;
    // Crossing edges catch overlaps where no vertex of either lies inside the other, such as two
    // thin rectangles laid crosswise.
    for (std::int32_t i = 0; i < p.count; ++i)
        for (std::int32_t j = 0; j < q.count; ++j)
            if (SegmentsCross(ClosedEdge(p, i), ClosedEdge(q, j))) return true;
    return false;
}
