#include "system/tools/bspline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/report.h"

namespace {

TEST(BSpline, ConstantPointsGiveAConstantCurve) {
    // The basis functions sum to 1 over the parameter range, for every order, open and closed.
    for (int order = 1; order <= 5; ++order)
        for (bool closed : {false, true}) {
            BSpline curve;
            const int count = 8;
            for (int i = 0; i < count; ++i) curve.SetPoint(i, 3.0, -2.0, 7.0);
            ASSERT_TRUE(curve.Setup(0, 0, 0, count, order, closed, true));
            const double start = curve.GetStart();
            const double end = closed ? count + order / 2 : count - 1 - 0.001;
            for (double t = start; t < end; t += 0.125) {
                double x = 0, y = 0, z = 0;
                curve.Evaluate(t, &x, &y, &z);
                EXPECT_NEAR(3.0, x, 1e-9) << "order " << order << (closed ? " closed" : " open") << " t " << t;
                EXPECT_NEAR(-2.0, y, 1e-9);
                EXPECT_NEAR(7.0, z, 1e-9);
            }
        }
}

TEST(BSpline, PointsOnALineStayOnItAndOffsetsShiftThem) {
    BSpline curve;
    for (int i = 0; i < 6; ++i) curve.SetPoint(i, i, 2.0 * i, 0.0);
    ASSERT_TRUE(curve.Setup(10, 20, 0, 6, 3, false, false));
    EXPECT_EQ(0.0, curve.GetStart());
    double previous = -1e9;
    for (double t = 0.0; t < 4.999; t += 0.25) {
        double x = 0, y = 0, z = 42.0;
        curve.Evaluate(t, &x, &y, &z);
        EXPECT_NEAR(2.0 * (x - 10.0), y - 20.0, 1e-9) << t;  // the shifted line y − 20 = 2 (x − 10)
        EXPECT_GE(x, previous);                              // and along it in order
        previous = x;
        EXPECT_EQ(42.0, z);  // z is left alone without the use-z flag
    }
}

TEST(BSpline, ClosedCurveStartsAtHalfTheOrder) {
    BSpline curve;
    for (int i = 0; i < 4; ++i) curve.SetPoint(i, std::cos(i * M_PI / 2), std::sin(i * M_PI / 2), 0.0);
    ASSERT_TRUE(curve.Setup(0, 0, 0, 4, 4, true, false));
    EXPECT_EQ(2.0, curve.GetStart());
    // The parameter runs from 2 to 6 and the curve ends where it began.
    double x0, y0, x1, y1;
    curve.Evaluate(2.0, &x0, &y0, nullptr);
    curve.Evaluate(6.0 - 1e-9, &x1, &y1, nullptr);
    EXPECT_NEAR(x0, x1, 1e-6);
    EXPECT_NEAR(y0, y1, 1e-6);
    // At a knot a uniform cubic curve stands at (p1 + 4 p2 + p3) / 6.
    EXPECT_NEAR((0.0 + 4 * -1.0 + 0.0) / 6, x0, 1e-9);
    EXPECT_NEAR((1.0 + 0.0 - 1.0) / 6, y0, 1e-9);
}

TEST(BSpline, TablesAreNeverOverrun) {
    ReportCapture capture;
    BSpline curve;
    curve.SetPoint(200, 1.0, 1.0, 1.0);
    curve.SetPoint(-1, 1.0, 1.0, 1.0);
    EXPECT_EQ(2u, capture.Count());
    capture.Clear();
    EXPECT_FALSE(curve.Setup(0, 0, 0, 198, 3, true, false));  // 198 + 3 repeated points > 200
    EXPECT_FALSE(curve.Setup(0, 0, 0, 5, 0, false, false));   // no order
    EXPECT_FALSE(curve.Setup(0, 0, 0, 3, 4, false, false));   // fewer points than the order
    EXPECT_FALSE(curve.Setup(0, 0, 0, 201, 3, false, false));
    EXPECT_EQ(4u, capture.Count());
    EXPECT_TRUE(curve.Setup(0, 0, 0, 197, 3, true, false));
    EXPECT_TRUE(curve.Setup(0, 0, 0, 200, 3, false, false));
    double x = 0, y = 0;
    curve.Evaluate(1e30, &x, &y, nullptr);  // far outside the range: no index runs away
    curve.Evaluate(std::nan(""), &x, &y, nullptr);
}

}  // namespace
