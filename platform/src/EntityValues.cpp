/*
 * Describes how the values of each entity type are laid out over a set of parallel number arrays,
 * and owns the buffers that hold them. FilledLengths is the central table, giving the length of
 * each array for a type; ArraysSpanned derives from it how many arrays a type reaches. PositionsOf
 * separately names the array triples that form coordinates, so a change of layout must be made in
 * both tables. ValueBuffers keeps numbers and texts at one common capacity, with pointer tables
 * that are rebuilt whenever it grows.
 */
#include "kw/EntityValues.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace kw {

namespace {

constexpr std::size_t kInitialCapacity = 64;

} // namespace

ValueLengths FilledLengths(unsigned int type, std::uint32_t rows, const SplineCounts& spline) {
    ValueLengths lengths;
    // Arrays first to last, each of that length.
    auto set = [&lengths](int first, int last, std::uint32_t length) {
        for (int array = first; array <= last; ++array)
            lengths.of[static_cast<std::size_t>(array)] = length;
    };
    switch (type) {
    case kTypeLine:
    case kTypeRay:
        set(LineValues::kStartX, LineValues::kEndZ, rows);
        break;
    case kTypeArc:
    case kTypeCircle:
        set(ArcValues::kCentreX, ArcValues::kEndAngle, rows);
        set(ArcValues::kRadius, ArcValues::kRadius, rows);
        break;
    case kTypePoint:
        set(PointValues::kX, PointValues::kZ, rows);
        break;
    case kTypeEllipse:
        set(EllipseValues::kCentreX, EllipseValues::kEndParameter, rows);
        break;
    // Coordinates and bulges have one element per row, the header values a single one: 5 rows give
    // lengths 5 and 1.
    case kTypeLWPolyLine:
    case kTypePolyLine:
        set(PolylineValues::kX, PolylineValues::kBulge, rows);
        set(PolylineValues::kFlags, PolylineValues::kVertexCount, 1);
        break;
    // Splines ignore rows and take their lengths from the counts. With 8 knots, 4 controls and no
    // fits, the arrays from knots to weights get 8, the control coordinates 4 and the fit
    // coordinates 0.
    case kTypeSpline:
        set(SplineValues::kFlags, SplineValues::kKnotCount, 1);
        set(SplineValues::kKnots, SplineValues::kWeights, spline.knots);
        set(SplineValues::kControlCount, SplineValues::kControlCount, 1);
        set(SplineValues::kControlX, SplineValues::kControlZ, spline.controls);
        set(SplineValues::kFitCount, SplineValues::kFitCount, 1);
        set(SplineValues::kFitX, SplineValues::kFitZ, spline.fits);
        break;
    case kTypeInsert:
        set(InsertValues::kX, InsertValues::kZ, 1);
        break;
    default:
        break;
    }
    return lengths;
}

// Counts of 1 make every array the type uses nonzero, so the scan from the top stops at the
// highest one. If that is array 6 the answer is 7, including any unused arrays below it; a type
// without arrays gives 0.
int ArraysSpanned(unsigned int type) {
    const ValueLengths lengths = FilledLengths(type, 1, SplineCounts{1, 1, 1});
    for (int array = kValueArrays; array > 0; --array)
        if (lengths.of[static_cast<std::size_t>(array - 1)] != 0)
            return array;
    return 0;
}

const PositionArrays* PositionsOf(unsigned int type, std::size_t& count) {
    static constexpr PositionArrays kLine[] = {
        {LineValues::kStartX, LineValues::kStartY, LineValues::kStartZ},
        {LineValues::kEndX, LineValues::kEndY, LineValues::kEndZ}};
    static constexpr PositionArrays kCentre[] = {
        {ArcValues::kCentreX, ArcValues::kCentreY, ArcValues::kCentreZ}};
    static constexpr PositionArrays kPoint[] = {{PointValues::kX, PointValues::kY, PointValues::kZ}};
    static constexpr PositionArrays kEllipse[] = {
        {EllipseValues::kCentreX, EllipseValues::kCentreY, EllipseValues::kCentreZ}};
    static constexpr PositionArrays kVertex[] = {
        {PolylineValues::kX, PolylineValues::kY, PolylineValues::kZ}};
    static constexpr PositionArrays kSpline[] = {
        {SplineValues::kControlX, SplineValues::kControlY, SplineValues::kControlZ},
        {SplineValues::kFitX, SplineValues::kFitY, SplineValues::kFitZ}};
    // Taking the table by reference keeps its array type, which std::size needs. The returned
    // pointer outlives the call because the tables are static.
    auto answer = [&count](const auto& positions) {
        count = std::size(positions);
        return positions;
    };
    switch (type) {
    case kTypeLine:
    case kTypeRay:
        return answer(kLine);
    case kTypeArc:
    case kTypeCircle:
        return answer(kCentre);
    case kTypePoint:
        return answer(kPoint);
    case kTypeEllipse:
        return answer(kEllipse);
    case kTypeLWPolyLine:
    case kTypePolyLine:
        return answer(kVertex);
    case kTypeSpline:
        return answer(kSpline);
    default:
        count = 0;
        return nullptr;
    }
}

std::uint32_t CountOfValue(double value) {
    // Written as a negation so that NaN, which fails every comparison, gives 0 just as negative
    // values do.
    if (!(value >= 0.0))
        return 0;
    // Clamping comes before the cast, as converting an out-of-range double is undefined. 3.9
    // becomes 3, and 1e12 becomes 2147483647.
    constexpr auto kLargest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (value >= kLargest)
        return static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::uint32_t>(value);
}

ValueBuffers::ValueBuffers() {
    Reserve(kInitialCapacity);
}

// One element beyond count is always kept: capacity 64 serves a count of 63, while 64 reserves 65.
// Growing discards the old contents, so call this before filling.
void ValueBuffers::Fit(std::size_t count) {
    if (capacity_ < count + 1)
        Reserve(count + 1);
}

// Zeroes only the first count + 1 elements; later ones keep old values, and of the texts only the
// first is emptied.
void ValueBuffers::Clear(std::size_t count) {
    Fit(count);
    for (auto& array : arrays_)
        std::fill(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(count + 1), 0.0);
    texts_[0][0] = '\0';
}

void ValueBuffers::Reserve(std::size_t size) {
    for (std::size_t i = 0; i < arrays_.size(); ++i) {
        // Assigning may move the storage, so each pointer is taken again afterwards; pointers
        // fetched before a growth must not be used.
        arrays_[i].assign(size, 0.0);
        pointers_[i] = arrays_[i].data();
    }
    texts_.assign(size, {});
    textPointers_.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        textPointers_[i] = texts_[i].data();
    capacity_ = size;
}

} // namespace kw
