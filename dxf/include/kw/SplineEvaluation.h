// Points on a SPLINE entity's curve: a B-spline in the XY plane, plain or rational (weighted control
// points, evaluated in homogeneous coordinates), one knot span at a time with the Cox-de Boor
// recursion over a basis table.
//
// Files carry knot vectors of every shape: clamped ones (the usual case), uniform ones whose first
// spans lie below the degree, and broken ones whose counts disagree with each other. Every function
// here takes the lengths of the arrays it reads and never reads past them: where the recursion would
// need a knot or a control point that does not exist, that term is left out and the remaining basis
// values are normalised, so the point stays within the hull of the control points it did use.
#pragma once

#include <cstddef>
#include <vector>

namespace kw {

// Degrees above this are not evaluated: real drawings stay far below it, and a basis table grows with
// the square of the degree.
inline constexpr int kMaxSplineDegree = 64;

struct SplinePoint {
    double x = 0;
    double y = 0;
};

// The arrays of one spline as the query interface packs them, with the number of usable entries in
// each (the stated counts of a file may exceed what was read).
struct SplineCurve {
    int degree = 0;
    const double* knots = nullptr;
    std::size_t knotCount = 0;
    const double* controlX = nullptr;
    const double* controlY = nullptr;
    std::size_t controlCount = 0;
    // The control points' weights of a rational spline (RationalWeights gives them), the i-th the
    // weight of the i-th control point, a control point past weightCount weighing one; null for a
    // plain spline, whose points are then the exact sums of the plain basis.
    const double* weights = nullptr;
    std::size_t weightCount = 0;
};

// The weights to evaluate a spline with: weights when any of the first min(weightCount, controlCount)
// differs from one, else null (weights that are all one give the plain curve, and the plain evaluation
// gives it bit for bit as before). As other readers do, the weights count whatever the rational flag
// (70 bit 4) says.
const double* RationalWeights(const double* weights, std::size_t weightCount, std::size_t controlCount);

// A count stored as a double (group 72 and the like, as packed into the value arrays), truncated
// toward zero and limited to [0, limit]; NaN and negative values give 0.
std::size_t CountFromValue(double value, std::size_t limit);

// The span of t: the first i in 0 .. knotCount - 2 with knots[i] <= t < knots[i + 1]; -1 when none.
int FindKnotSpan(const double* knots, std::size_t knotCount, double t);
// The same for a vector known to be non-decreasing (std::is_sorted), in logarithmic time.
int FindKnotSpanSorted(const double* knots, std::size_t knotCount, double t);

// The basis table of one span: entry (row, column) is the value at the current parameter of the basis
// function of degree `column` that starts at knot `row`. Only the rows a span's evaluation can touch
// (span - degree .. span + 1) are stored, so the table costs (degree + 2) x (degree + 1) doubles
// whatever the number of knots. Prepare(span) before the first evaluation of a span; evaluations
// within the same span reuse it without preparing again.
class SplineBasisTable {
public:
    explicit SplineBasisTable(int degree);

    void Prepare(int span);
    int Span() const { return span_; }
    int Degree() const { return degree_; }

    // Rows outside the stored window read as 0; Set ignores them.
    double Get(int row, int column) const {
        const double* entry = Entry(row, column);
        return entry ? *entry : 0.0;
    }
    void Set(int row, int column, double value) {
        if (double* entry = const_cast<double*>(Entry(row, column)))
            *entry = value;
    }

private:
    const double* Entry(int row, int column) const {
        const int window = row - (span_ - degree_);
        if (window < 0 || window > degree_ + 1 || column < 0 || column > degree_)
            return nullptr;
        return &entries_[static_cast<std::size_t>(window) * static_cast<std::size_t>(degree_ + 1) +
                         static_cast<std::size_t>(column)];
    }

    int degree_;
    int span_ = -1;
    std::vector<double> entries_;
};

// The point of the polynomial piece of knot span `span` at parameter t (t may lie outside the span:
// callers evaluate a span's piece at its end parameter). The table must have been prepared for this
// span and built for the curve's degree. Returns false, leaving `point` untouched, when the curve has
// no control points, a negative degree or one above kMaxSplineDegree, a table built for another degree
// or prepared for another span, or a span outside 0 .. knotCount - 2.
bool EvaluateSplineSpan(const SplineCurve& curve, int span, double t, SplineBasisTable& basis,
                        SplinePoint& point);

// The same over a caller's full table: one row per knot (knotCount rows), degree + 1 columns, set to
// zero with entry (span, 0) = 1 before the span's first evaluation.
bool EvaluateSplineSpan(const SplineCurve& curve, int span, double t, double** basis, SplinePoint& point);

} // namespace kw
