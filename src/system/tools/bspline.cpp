#include "system/tools/bspline.h"

#include <algorithm>

#include "common/report.h"

void BSpline::SetPoint(int i, double x, double y, double z) {
    VM_ASSERT(0 <= i && i < POINT_MAX);
    if (i < 0 || i >= POINT_MAX) return;
    x_[i] = x;
    y_[i] = y;
    z_[i] = z;
}

bool BSpline::Setup(int ox, int oy, int oz, int count, int order, bool closed, bool useZ) {
    const int k = order;
    // A closed curve repeats k points after the last and needs 2k + count knots; an open one
    // needs count + k knots.
    const bool fits = 1 <= k && k <= count && (closed ? count + k <= POINT_MAX && 2 * k + count <= KNOT_MAX
                                                      : count <= POINT_MAX && count + k <= KNOT_MAX);
    VM_ASSERT(fits);
    if (!fits) return false;

    count_ = count;
    order_ = k;
    closed_ = closed ? 1 : 0;
    useZ_ = useZ;
    for (int i = 0; i < count; ++i) {
        x_[i] += ox;
        y_[i] += oy;
        z_[i] += oz;
    }
    if (closed) {
        for (int i = 0; i < k; ++i) {
            x_[count + i] = x_[i];
            y_[count + i] = y_[i];
            z_[count + i] = z_[i];
        }
        for (int i = 0; i < 2 * k + count; ++i) knots_[i] = i - k / 2;
        count_ = count + k;
        start_ = k / 2;
        end_ = count + k / 2;
    } else {
        for (int i = 0; i < count + k; ++i) {
            if (i < k)
                knots_[i] = 0;
            else if (i < count)
                knots_[i] = i - k / 2;
            else
                knots_[i] = count - 1;
        }
        start_ = 0;
        end_ = count - 1 - 0.001;
    }
    return true;
}

// Cox–de Boor recursion; a fraction whose denominator is 0 counts as 0.
double BSpline::Basis(int d, int k, double t) const {
    if (k == 1) return (knots_[d] <= t && t < knots_[d + 1]) ? 1.0 : 0.0;
    double result = 0.0;
    const double left = knots_[d + k - 1] - knots_[d];
    if (left != 0.0) result += (t - knots_[d]) / left * Basis(d, k - 1, t);
    const double right = knots_[d + k] - knots_[d + 1];
    if (right != 0.0) result += (knots_[d + k] - t) / right * Basis(d + 1, k - 1, t);
    return result;
}

// Only the k or so basis functions around t are non-zero: sums over that window of points.
double BSpline::Sum(const double* values, double t) const {
    const int k = order_;
    // trunc(t), kept within the knot table's range so that any t (even NaN) is a safe index base.
    const int whole = (t >= -KNOT_MAX && t <= KNOT_MAX) ? static_cast<int>(t) : (t > 0 ? KNOT_MAX : -KNOT_MAX);
    int first = whole - k / 2;
    if (k % 2 == 0) first += 1;
    first = std::max(first, 0);
    first = std::min(first, count_ - k);
    int last = (k % 2 != 0) ? first + k + 1 : first + k;
    last = std::min(last, count_);
    last = std::max(last, k);
    double sum = 0.0;
    for (int d = first; d < last; ++d) sum += Basis(d, k, t) * values[d];
    return sum;
}

void BSpline::Evaluate(double t, double* x, double* y, double* z) const {
    if (order_ < 1) return;  // never set up
    if (x != nullptr) *x = Sum(x_, t);
    if (y != nullptr) *y = Sum(y_, t);
    if (useZ_ && z != nullptr) *z = Sum(z_, t);
}
