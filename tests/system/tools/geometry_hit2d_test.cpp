#include "system/tools/geometry_hit2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Rect kUnit{0.0f, 0.0f, 1.0f, 1.0f};

TEST(Hit2D, PointRectAndCircleBoundariesTouch) {
    struct Case {
        Vector2 p;
        bool inRect;
    } cases[] = {
        {{0.5f, 0.5f}, true}, {{0.0f, 0.0f}, true},  {{1.0f, 0.5f}, true},
        {{0.5f, 1.0f}, true}, {{std::nextafter(1.0f, 2.0f), 0.5f}, false}, {{-0.001f, 0.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inRect, PointInRect(c.p, kUnit)) << c.p.x << "," << c.p.y;

    const Circle unit{{0.0f, 0.0f}, 1.0f};
    EXPECT_TRUE(PointInCircle({1.0f, 0.0f}, unit));  // on the circle counts
    EXPECT_TRUE(PointInCircle({0.6f, 0.8f}, unit));
    EXPECT_FALSE(PointInCircle({1.0f, 0.001f}, unit));
}

TEST(Hit2D, CirclesOverlapStrictlyWhileRectsTouch) {
    const Circle a{{0.0f, 0.0f}, 1.0f};
    EXPECT_FALSE(CirclesOverlap(a, {{2.0f, 0.0f}, 1.0f}));  // centres exactly 2 apart
    EXPECT_TRUE(CirclesOverlap(a, {{1.999f, 0.0f}, 1.0f}));
    EXPECT_FALSE(PointsNear({0.0f, 0.0f}, {0.0f, 2.0f}));
    EXPECT_TRUE(PointsNear({0.0f, 0.0f}, {1.0f, 1.0f}));

    struct Case {
        Rect other;
        bool overlaps;
    } cases[] = {
        {{1.0f, 0.0f, 2.0f, 1.0f}, true},      // sharing an edge
        {{1.0f, 1.0f, 2.0f, 2.0f}, true},      // sharing a corner
        {{0.25f, 0.25f, 0.5f, 0.5f}, true},    // inside
        {{1.001f, 0.0f, 2.0f, 1.0f}, false},   // a gap on x
        {{0.0f, -2.0f, 1.0f, -0.001f}, false}, // a gap on y
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.overlaps, RectsOverlap(kUnit, c.other)) << c.other.minX << "," << c.other.minY;
        EXPECT_EQ(c.overlaps, RectsOverlap(c.other, kUnit));
    }
}

// The unit square in both windings, closed implicitly.
const Vector2 kCounterClockwise[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
const Vector2 kClockwise[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};

TEST(Hit2D, PointInPolygonCountsEdgesForEitherWinding) {
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{0.5f, 0.5f}, true},  {{0.5f, 0.0f}, true},  {{1.0f, 0.5f}, true},   {{0.0f, 0.0f}, true},
        {{1.0f, 1.0f}, true},  {{1.5f, 0.5f}, false}, {{0.5f, -0.1f}, false}, {{2.0f, 0.0f}, false},
    };
    for (const Polygon polygon : {Polygon{4, kCounterClockwise}, Polygon{4, kClockwise}})
        for (const Case& c : cases)
            EXPECT_EQ(c.inside, PointInPolygon(c.p, polygon))
                << c.p.x << "," << c.p.y << (polygon.points == kClockwise ? " clockwise" : " counter-clockwise");
}

TEST(Hit2D, SegmentsCrossWhenTheyShareAPoint) {
    const Segment2D s{{0.0f, 0.0f}, {2.0f, 0.0f}};
    struct Case {
        Segment2D t;
        bool crosses;
    } cases[] = {
        {{{1.0f, -1.0f}, {1.0f, 1.0f}}, true},    // a plain crossing
        {{{1.0f, 0.0f}, {1.0f, 1.0f}}, true},     // an end on the other segment
        {{{2.0f, 0.0f}, {3.0f, 1.0f}}, true},     // ends meeting
        {{{3.0f, -1.0f}, {3.0f, 1.0f}}, false},   // beyond the end
        {{{0.0f, 1.0f}, {2.0f, 1.0f}}, false},    // parallel
        {{{1.0f, 0.0f}, {3.0f, 0.0f}}, true},     // on one line, overlapping
        {{{2.0f, 0.0f}, {3.0f, 0.0f}}, true},     // on one line, touching at an end
        {{{2.5f, 0.0f}, {3.0f, 0.0f}}, false},    // on one line, apart
        {{{-3.0f, 0.0f}, {-1.0f, 0.0f}}, false},  // on one line, apart on the other side
        {{{2.5f, 0.0f}, {2.5f, 0.0f}}, false},    // a point on the line beyond the end
        {{{1.5f, 0.0f}, {1.5f, 0.0f}}, true},     // a point on the segment
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.crosses, SegmentsCross(s, c.t)) << c.t.a.x << "," << c.t.a.y << " " << c.t.b.x << "," << c.t.b.y;
        EXPECT_EQ(c.crosses, SegmentsCross(c.t, s));
    }
    EXPECT_EQ(-2.0f, SideOfSegment({1.0f, -1.0f}, s));
    EXPECT_EQ(2.0f, SideOfSegment({1.0f, 1.0f}, s));
    EXPECT_EQ(0.0f, SideOfSegment({5.0f, 0.0f}, s));
}

TEST(Hit2D, CircleTouchesSegmentWithinItsEnds) {
    const Segment2D s{{0.0f, 0.0f}, {4.0f, 0.0f}};
    struct Case {
        Circle c;
        bool touches;
    } cases[] = {
        {{{2.0f, 0.5f}, 1.0f}, true},    // the foot between the ends
        {{{2.0f, 1.0f}, 1.0f}, true},    // exactly at the radius
        {{{2.0f, 1.01f}, 1.0f}, false},  // just out of reach
        {{{2.0f, -0.5f}, 1.0f}, true},   // from the other side
        {{{-0.5f, 0.5f}, 1.0f}, true},   // an end inside the circle
        {{{-2.0f, 0.5f}, 1.0f}, false},  // beyond the end
        {{{2.0f, 0.0f}, 0.1f}, true},    // the centre on the segment
        {{{6.0f, 0.0f}, 0.1f}, false},   // the centre on the line beyond the end
    };
    for (const Case& c : cases) EXPECT_EQ(c.touches, CircleTouchesSegment(c.c, s)) << c.c.centre.x << "," << c.c.centre.y;

    const Segment2D vertical{{0.0f, 0.0f}, {0.0f, 4.0f}};
    EXPECT_TRUE(CircleTouchesSegment({{0.5f, 2.0f}, 1.0f}, vertical));
    EXPECT_FALSE(CircleTouchesSegment({{0.5f, 6.0f}, 1.0f}, vertical));
    EXPECT_TRUE(PointNearSegment({2.0f, 0.1f}, s));
    EXPECT_FALSE(PointNearSegment({2.0f, 0.11f}, s));
}

TEST(Hit2D, CircleAgainstPolygonTestsOnlyTheEdgesItIsGiven) {
    // A triangle without its closing point: the edge from (0, 2) back to (0, 0) is not tested.
    const Vector2 open[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}};
    const Vector2 closed[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}, {0.0f, 0.0f}};
    const Circle leftOfTheClosingEdge{{-0.5f, 1.0f}, 0.6f};
    EXPECT_FALSE(CircleTouchesPolygon(leftOfTheClosingEdge, {3, open}));
    EXPECT_TRUE(CircleTouchesPolygon(leftOfTheClosingEdge, {4, closed}));
    EXPECT_TRUE(CircleTouchesPolygon({{0.5f, 0.5f}, 0.01f}, {3, open}));  // centre inside

    EXPECT_TRUE(CircleTouchesRect(kUnit, {{1.5f, 0.5f}, 0.5f}));   // touching the right edge
    EXPECT_TRUE(CircleTouchesRect(kUnit, {{0.5f, -0.4f}, 0.5f}));  // crossing the bottom edge
    EXPECT_TRUE(CircleTouchesRect(kUnit, {{-0.4f, 0.5f}, 0.5f}));  // crossing the left (closing) edge
    EXPECT_FALSE(CircleTouchesRect(kUnit, {{1.6f, 0.5f}, 0.5f}));
}

TEST(Hit2D, SegmentsAgainstRectsAndPolygons) {
    EXPECT_TRUE(SegmentTouchesRect(kUnit, {{-1.0f, 0.5f}, {0.5f, 0.5f}}));
    EXPECT_TRUE(SegmentTouchesRect(kUnit, {{-1.0f, 1.0f}, {2.0f, 1.0f}}));   // along the top edge
    EXPECT_FALSE(SegmentTouchesRect(kUnit, {{0.2f, 0.2f}, {0.8f, 0.8f}}));   // wholly inside: no edge crossed
    EXPECT_FALSE(SegmentTouchesRect(kUnit, {{2.0f, 0.0f}, {3.0f, 1.0f}}));

    const Vector2 square[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    EXPECT_TRUE(SegmentTouchesPolygon({{0.2f, 0.2f}, {0.8f, 0.8f}}, {5, square}));  // ends inside
    EXPECT_TRUE(SegmentTouchesPolygon({{-1.0f, 0.5f}, {2.0f, 0.5f}}, {5, square}));
    EXPECT_FALSE(SegmentTouchesPolygon({{-1.0f, 2.0f}, {2.0f, 2.0f}}, {5, square}));
}

TEST(Hit2D, PolygonsOverlapByPointOrByCrossingEdges) {
    const Vector2 big[] = {{-2.0f, -2.0f}, {3.0f, -2.0f}, {3.0f, 3.0f}, {-2.0f, 3.0f}};
    const Vector2 farAway[] = {{5.0f, 5.0f}, {6.0f, 5.0f}, {6.0f, 6.0f}};
    // A thin horizontal bar through the unit square: no corner of either lies in the other.
    const Vector2 bar[] = {{-1.0f, 0.4f}, {2.0f, 0.4f}, {2.0f, 0.6f}, {-1.0f, 0.6f}};
    const Vector2 touching[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}};
    // Bounding boxes overlap but the triangles do not.
    const Vector2 lowerLeft[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    const Vector2 upperRight[] = {{1.0f, 0.6f}, {1.0f, 1.0f}, {0.6f, 1.0f}};
    const Polygon unit{4, kCounterClockwise};
    struct Case {
        Polygon other;
        bool overlaps;
    } cases[] = {
        {{4, big}, true}, {{3, farAway}, false}, {{4, bar}, true}, {{4, touching}, true}, {{0, big}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.overlaps, PolygonsOverlap(unit, c.other));
        EXPECT_EQ(c.overlaps, PolygonsOverlap(c.other, unit));
    }
    EXPECT_FALSE(PolygonsOverlap({3, lowerLeft}, {3, upperRight}));

    EXPECT_TRUE(PolygonTouchesRect(kUnit, {4, bar}));
    EXPECT_TRUE(PolygonTouchesRect(kUnit, {3, upperRight}));
    EXPECT_FALSE(PolygonTouchesRect(kUnit, {3, farAway}));
}

}  // namespace
