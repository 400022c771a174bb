// The value layout of the entity queries: an entity's values travel in thirteen arrays of doubles
// (a0 to a12) and a table of texts, packed by its type. The drawing, the NC program, their queries'
// callers and the Draw control's callers all read and write the arrays by the names here.
//
// Per-row values hold one element for each of the entity's rows (its count): a LINE query may give
// several lines, a polyline one row per vertex. Single values sit in the first element. A spline's
// knots, control points and fit points are lists of their own lengths, stated in its single values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw {

// Entity type numbers of the query interface.
enum EntityType : unsigned int {
    kTypeOther = 0,
    kTypeLine = 1,
    kTypeArc = 2,
    kTypeCircle = 3,
    kTypePoint = 4,
    kTypeEllipse = 5,
    kTypeLWPolyLine = 6,
    kTypePolyLine = 7,
    kTypeSpline = 8,
    kTypeRay = 10,
    kTypeInsert = 11,
};
inline constexpr unsigned int kFirstEntityType = kTypeLine;
inline constexpr unsigned int kLastEntityType = kTypeInsert;

inline constexpr int kValueArrays = 13;

// LINE and RAY, per row: the start point, and the end point (a RAY: a point of its direction).
struct LineValues {
    static constexpr int kStartX = 0, kStartY = 1, kStartZ = 2;
    static constexpr int kEndX = 3, kEndY = 4, kEndZ = 5;
};

// ARC and CIRCLE, per row: the centre, the angles in degrees (a CIRCLE from 0 to 360) and the radius.
struct ArcValues {
    static constexpr int kCentreX = 0, kCentreY = 1, kCentreZ = 2;
    static constexpr int kStartAngle = 3, kEndAngle = 4;
    static constexpr int kRadius = 6;
};

// POINT, per row.
struct PointValues {
    static constexpr int kX = 0, kY = 1, kZ = 2;
};

// ELLIPSE, per row: the centre, the end of the major axis relative to it, the ratio of the minor axis
// to the major one and the start and end parameters in radians.
struct EllipseValues {
    static constexpr int kCentreX = 0, kCentreY = 1, kCentreZ = 2;
    static constexpr int kMajorX = 3, kMajorY = 4, kMajorZ = 5;
    static constexpr int kRatio = 6, kStartParameter = 7, kEndParameter = 8;
};

// LWPOLYLINE and POLYLINE: per vertex its position and the bulge of the segment it starts; single
// values the flags (group 70, bit 1 closed) and the number of vertices. A LWPOLYLINE's Z is zero.
struct PolylineValues {
    static constexpr int kX = 0, kY = 1, kZ = 2, kBulge = 3;
    static constexpr int kFlags = 4, kVertexCount = 5;
};

// SPLINE: single values the flags, the degree and the three list lengths; the lists are the knots
// with their weights, the control points and the fit points. Its count is its knot count.
struct SplineValues {
    static constexpr int kFlags = 0, kDegree = 1;
    static constexpr int kKnotCount = 2, kKnots = 3, kWeights = 4;
    static constexpr int kControlCount = 5, kControlX = 6, kControlY = 7, kControlZ = 8;
    static constexpr int kFitCount = 9, kFitX = 10, kFitY = 11, kFitZ = 12;
};

// INSERT: single values its insertion point; the first text is its block's name.
struct InsertValues {
    static constexpr int kX = 0, kY = 1, kZ = 2;
};

// The lengths of a spline's lists, each as the spline states it.
struct SplineCounts {
    std::uint32_t knots = 0, controls = 0, fits = 0;
};

// How many elements of each array an entity of a type fills: rows in its per-row arrays, one in its
// single values, a spline's lists each by its own length. Arrays the type does not use are 0 long.
struct ValueLengths {
    std::array<std::uint32_t, kValueArrays> of{};
};
ValueLengths FilledLengths(unsigned int type, std::uint32_t rows, const SplineCounts& spline = {});

// One past the last array a type fills: the arrays a caller has to carry for it.
int ArraysSpanned(unsigned int type);

// A position among an entity's values: the arrays of its X, Y and Z, and which of the type's lengths
// it has (the array of its X in FilledLengths).
struct PositionArrays {
    int x, y, z;
};
// The positions a type holds, which move when the entity moves (vectors, angles and radii do not);
// count is set to how many there are. An INSERT's insertion point is not listed: its block moves.
const PositionArrays* PositionsOf(unsigned int type, std::size_t& count);

// A count carried in a value array (a spline's list length, a polyline's flags): truncated; negative
// or NaN gives 0; bounded so that a wild value cannot overflow the conversion.
std::uint32_t CountOfValue(double value);

// Room for the values of one query: thirteen arrays and a table of texts, all of one capacity, reused
// for every entity and grown (never shrunk) when an entity needs more.
class ValueBuffers {
public:
    static constexpr std::size_t kTextSize = 260;

    ValueBuffers();

    // At least count + 1 elements in every array (a closed polyline's spare element included); the
    // old contents are not kept when they grow.
    void Fit(std::size_t count);
    // Fit, and the first count + 1 elements of every array and the first text emptied, for callers
    // that read back arrays a query may leave as they were.
    void Clear(std::size_t count);

    double* a(int index) { return arrays_[static_cast<std::size_t>(index)].data(); }
    const double* a(int index) const { return arrays_[static_cast<std::size_t>(index)].data(); }
    // The thirteen arrays, as queries that take them as one array of pointers want them.
    double* const* Arrays() { return pointers_.data(); }
    char** Texts() { return textPointers_.data(); }
    char* Text() { return texts_[0].data(); }
    std::size_t Capacity() const { return capacity_; }

private:
    void Reserve(std::size_t size);

    std::array<std::vector<double>, kValueArrays> arrays_;
    std::array<double*, kValueArrays> pointers_{};
    std::vector<std::array<char, kTextSize>> texts_;
    std::vector<char*> textPointers_;
    std::size_t capacity_ = 0;
};

// The form of the queries that fill the thirteen arrays one by one (GetDataValue and its kin).
template <class Source>
using ValueQuery = int (Source::*)(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                                   double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                                   double* a9, double* a10, double* a11, double* a12, char** texts);

// Asks such a query for the values of an entity of type; the buffers were fitted to its count.
template <class Source>
int QueryValues(Source& source, ValueQuery<Source> query, unsigned int type, unsigned int* color,
                ValueBuffers& b) {
    return (source.*query)(type, color, b.a(0), b.a(1), b.a(2), b.a(3), b.a(4), b.a(5), b.a(6), b.a(7),
                           b.a(8), b.a(9), b.a(10), b.a(11), b.a(12), b.Texts());
}

// The form of the creator that makes an entity from values packed as the queries give them
// (CKwDxf::CreateData): its type, colour number and identifier, the thirteen arrays and the texts.
template <class Target>
using ValueCreator = int (Target::*)(unsigned int type, unsigned int color, unsigned long id, double* a0,
                                     double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                                     double* a7, double* a8, double* a9, double* a10, double* a11,
                                     double* a12, char** texts, bool recordHistory, bool clearHistory);

// Asks such a creator for an entity of type made from the values in the buffers (the first text an
// INSERT's block name).
template <class Target>
int CreateValues(Target& target, ValueCreator<Target> create, unsigned int type, unsigned int color,
                 unsigned long id, ValueBuffers& b, bool recordHistory, bool clearHistory) {
    return (target.*create)(type, color, id, b.a(0), b.a(1), b.a(2), b.a(3), b.a(4), b.a(5), b.a(6), b.a(7),
                            b.a(8), b.a(9), b.a(10), b.a(11), b.a(12), b.Texts(), recordHistory,
                            clearHistory);
}

} // namespace kw
