/*
 * Finds the knot span that holds a parameter and computes points of plain and rational B-splines
 * with the Cox-de Boor recursion. Both EvaluateSplineSpan overloads end in the template Evaluate
 * and differ in the table that holds the intermediate basis values: a compact one for a single
 * span, or a caller's table with a row per knot. Either table needs its degree 0 column filled
 * before the first evaluation, which Prepare does for the compact one. Each evaluation overwrites
 * the higher columns, so a table cannot serve two evaluations at the same time.
 */
#include "kw/SplineEvaluation.h"

#include <algorithm>
#include <cmath>

namespace kw {

std::size_t CountFromValue(double value, std::size_t limit) {
    // Written as a negation so that NaN also gives 0, as do negative values and fractions below 1.
    if (!(value >= 1))
        return 0;
    // Tested before the cast, because converting a double beyond the integer's range is undefined.
    // With a limit of 10, 12.0 gives 10 and 3.9 gives 3.
    if (value >= static_cast<double>(limit))
        return limit;
    return static_cast<std::size_t>(value);
}

// Returns null when the weights that have a control point are all exactly 1, which sends Evaluate
// down its plain, undivided path. Otherwise the caller's own pointer comes back, not a copy.
const double* RationalWeights(const double* weights, std::size_t weightCount, std::size_t controlCount) {
    if (!weights)
        return nullptr;
    const std::size_t count = std::min(weightCount, controlCount);
    for (std::size_t i = 0; i < count; ++i)
        if (weights[i] != 1.0)
            return weights;
    return nullptr;
}

int FindKnotSpanSorted(const double* knots, std::size_t knotCount, double t) {
    // In a non-decreasing vector the first span holding t ends at the first knot above t.
    const double* above = std::upper_bound(knots, knots + knotCount, t);
    // No knot above t means t is at or past the last knot; the first knot being above means t lies
    // before the range. For knots 0 0 0 1 2 2 2, t = 1 gives span 3 and t = 2 gives -1.
    if (above == knots || above == knots + knotCount)
        return -1;
    return static_cast<int>(above - knots - 1);
}

// Scans from the front and so needs no sorted knots. Spans are half open: an empty one never
// matches, and neither does the last knot of a sorted vector.
int FindKnotSpan(const double* knots, std::size_t knotCount, double t) {
    for (std::size_t i = 0; i + 1 < knotCount; ++i) {
        if (knots[i] <= t && t < knots[i + 1])
            return static_cast<int>(i);
    }
    return -1;
}

// Evaluating a span touches rows span - degree to span + 1 and columns 0 to degree, hence degree +
// 2 rows by degree + 1 columns: 5 by 4 for a cubic.
SplineBasisTable::SplineBasisTable(int degree) : degree_(std::clamp(degree, 0, kMaxSplineDegree)) {
    entries_.assign(static_cast<std::size_t>(degree_ + 2) * static_cast<std::size_t>(degree_ + 1), 0.0);
}

// Sets the degree 0 basis, 1 for this span and 0 elsewhere. Evaluate leaves that column alone, so
// one call serves any number of parameters in the span.
void SplineBasisTable::Prepare(int span) {
    span_ = span;
    std::fill(entries_.begin(), entries_.end(), 0.0);
    Set(span, 0, 1.0);
}

namespace {

// A caller's table with one row per knot, bounded by the number of knots.
class FullBasisTable {
public:
    FullBasisTable(double** rows, std::size_t rowCount, int degree)
        : rows_(rows), rowCount_(rowCount), degree_(degree) {}
    double Get(int row, int column) const {
        if (!Holds(row, column))
            return 0.0;
        return rows_[row][column];
    }
    void Set(int row, int column, double value) {
        if (Holds(row, column))
            rows_[row][column] = value;
    }

private:
    // The sign is tested before the cast, which would turn a negative row into a huge one.
    bool Holds(int row, int column) const {
        return row >= 0 && static_cast<std::size_t>(row) < rowCount_ && column >= 0 && column <= degree_;
    }
    double** rows_;
    std::size_t rowCount_;
    int degree_;
};

// The bound of 2^30 on the span keeps sums such as span + degree + 1 within int.
bool CanEvaluate(const SplineCurve& curve, int span) {
    return curve.controlCount > 0 && curve.knots && curve.controlX && curve.controlY && curve.degree >= 0 &&
           curve.degree <= kMaxSplineDegree && span >= 0 && span < (1 << 30) &&
           static_cast<std::size_t>(span) + 1 < curve.knotCount;
}

// One basis term: (numerator / (knots[to] - knots[from])) x lower, left out where a knot is missing or
// the knots coincide.
double BasisTerm(const SplineCurve& curve, double numerator, int from, int to, double lower) {
    // Returning early on a zero lower value also keeps 0 times infinity from bringing NaN into the
    // sum.
    if (lower == 0.0 || from < 0 || static_cast<std::size_t>(to) >= curve.knotCount)
        return 0.0;
    const double width = curve.knots[to] - curve.knots[from];
    if (width == 0.0)
        return 0.0;
    return numerator * lower / width;
}

template <class Table>
bool Evaluate(const SplineCurve& curve, int span, double t, Table& basis, SplinePoint& point) {
    if (!CanEvaluate(curve, span))
        return false;
    const int p = curve.degree;
    const int i = span;
    const int knotCount = static_cast<int>(std::min<std::size_t>(curve.knotCount, 1u << 30));
    // Column k is built from column k - 1 alone. For degree 1, knots 0 0 1 1, span 1 and t = 0.25,
    // the basis values are 0.75 and 0.25, so control points at x = 0 and 10 give 2.5. Nothing
    // limits t to the span, so its end knot is still evaluated on this span's own polynomial.
    for (int k = 1; k <= p; ++k) {
        for (int j = std::max(i - k, 0); j <= i; ++j) {
            const double left = (j + k < knotCount)
                                    ? BasisTerm(curve, t - curve.knots[j], j, j + k, basis.Get(j, k - 1))
                                    : 0.0;
            const double right = (j + k + 1 < knotCount) ? BasisTerm(curve, curve.knots[j + k + 1] - t, j + 1,
                                                                     j + k + 1, basis.Get(j + 1, k - 1))
                                                         : 0.0;
            basis.Set(j, k, left + right);
        }
    }

    const int controlCount = static_cast<int>(std::min<std::size_t>(curve.controlCount, 1u << 30));
    if (curve.weights) {
        // Homogeneous coordinates: the weighted sums over the sum of the weighted basis, which also
        // normalises a span whose knots or control points run short.
        double wx = 0, wy = 0, total = 0;
        for (int j = std::max(i - p, 0); j <= i && j < controlCount; ++j) {
            const double weight = static_cast<std::size_t>(j) < curve.weightCount ? curve.weights[j] : 1.0;
            // With basis values 0.75 and 0.25, weights 1 and 3 and x = 0 and 10, the sums are 7.5
            // over 1.5, so x is 5.
            const double weighted = basis.Get(j, p) * weight;
            wx += curve.controlX[j] * weighted;
            wy += curve.controlY[j] * weighted;
            total += weighted;
        }
        if (total != 0.0 && std::isfinite(total)) {
            point = {wx / total, wy / total};
        } else {
            const int nearest = std::clamp(i, 0, controlCount - 1);
            point = {curve.controlX[nearest], curve.controlY[nearest]};
        }
        return true;
    }
    // With all knots and control points present the basis values sum to 1 and need no division. A
    // span cut short at either end sums to less and is normalised below.
    const bool complete = i - p >= 0 && i + p + 1 < knotCount && i < controlCount;
    double x = 0, y = 0, total = 0;
    for (int j = std::max(i - p, 0); j <= i && j < controlCount; ++j) {
        const double weight = basis.Get(j, p);
        x += curve.controlX[j] * weight;
        y += curve.controlY[j] * weight;
        total += weight;
    }
    if (complete) {
        point = {x, y};
    } else if (total != 0.0 && std::isfinite(total)) {
        point = {x / total, y / total};
    } else {
        // Without a usable sum the point falls back to a control point; the count is at least 1
        // here, so the clamp has a valid range.
        const int nearest = std::clamp(i, 0, controlCount - 1);
        point = {curve.controlX[nearest], curve.controlY[nearest]};
    }
    return true;
}

} // namespace

bool EvaluateSplineSpan(const SplineCurve& curve, int span, double t, SplineBasisTable& basis,
                        SplinePoint& point) {
    if (basis.Degree() != curve.degree || basis.Span() != span)
        return false;
    return Evaluate(curve, span, t, basis, point);
}

// Here nothing checks that the table matches the span: the caller must supply a row of degree + 1
// values per knot, with column 0 set to 1 at the span and 0 elsewhere.
bool EvaluateSplineSpan(const SplineCurve& curve, int span, double t, double** basis, SplinePoint& point) {
    if (!basis)
        return false;
    FullBasisTable table(basis, curve.knotCount, curve.degree);
    return Evaluate(curve, span, t, table, point);
}

} // namespace kw
