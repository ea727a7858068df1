// A B-spline curve through up to 200 control points, open or closed, in two or three dimensions.
#pragma once

#include <cstdint>

class BSpline {
public:
    static constexpr int POINT_MAX = 200;
    static constexpr int KNOT_MAX = 400;

    // Sets control point i (0..199); an index outside the table is reported and ignored.
    void SetPoint(int i, double x, double y, double z);
    // Adds the offsets to the first `count` points and builds the knot vector for `order` (k).
    // Closed: the first k points are repeated after the last, knots i − k/2, the parameter runs
    // from k/2 to count + k/2. Open: k knots at 0, then i − k/2, then k knots at count − 1; the
    // parameter runs from 0 to just below count − 1. A count or order that does not fit the
    // tables (1 ≤ k ≤ count, count plus the repeated points within 200) is reported and refused.
    bool Setup(int ox, int oy, int oz, int count, int order, bool closed, bool useZ);
    // The curve point at parameter t; z is written only when the curve uses z.
    void Evaluate(double t, double* x, double* y, double* z) const;
    double GetStart() const { return start_; }

private:
    double Basis(int d, int k, double t) const;
    double Sum(const double* values, double t) const;

    double x_[POINT_MAX] = {};
    double y_[POINT_MAX] = {};
    double z_[POINT_MAX] = {};
    double knots_[KNOT_MAX] = {};
    int count_ = 0;
    int order_ = 0;
    std::uint8_t closed_ = 0;
    bool useZ_ = false;
    double start_ = 0.0;
    double end_ = 0.0;
};
