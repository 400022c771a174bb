// Boxes of entities and of the whole drawing: computed over every entity once a file has been read,
// and widened (never shrunk) by every entity created later.
#include "KwDxf.h"
#include "RecordValues.h"
#include "Records.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "kw/ExtentsGeometry.h"

using kw::dxf::Entity;

namespace {

using kw::ArcValues;
using kw::EllipseValues;
using kw::LineValues;
using kw::PolylineValues;
using kw::SplineValues;

// The scratch array after the value arrays stays zero: it stands in for the arrays an entity's kind
// does not have.
constexpr int kZeroScratchRow = kw::kValueArrays;

// A box that is flat in one axis after a point is opened by this much, so that a point or an axis
// parallel line still has an area to test against the visible range.
constexpr double kFlatBoxMargin = 0.01;

void WidenEntityBox(Entity& entity, double x, double y) {
    if (x < entity.m_minimum[0])
        entity.m_minimum[0] = x;
    if (x > entity.m_maximum[0])
        entity.m_maximum[0] = x;
    if (y < entity.m_minimum[1])
        entity.m_minimum[1] = y;
    if (y > entity.m_maximum[1])
        entity.m_maximum[1] = y;
    entity.m_minimum[2] = 0;
    entity.m_maximum[2] = 0;
    if (entity.m_maximum[0] == entity.m_minimum[0])
        entity.m_maximum[0] = entity.m_minimum[0] + kFlatBoxMargin;
    if (entity.m_maximum[1] == entity.m_minimum[1])
        entity.m_maximum[1] = entity.m_minimum[1] + kFlatBoxMargin;
}

// The drawing extents keep only X and Y; Z is set to 0 with the first point so that a fit rectangle
// never reports the empty markers for Z once X and Y hold real values.
void WidenDrawingExtents(double* extents, double x, double y) {
    if (x < extents[0])
        extents[0] = x;
    if (x > extents[3])
        extents[3] = x;
    if (y < extents[1])
        extents[1] = y;
    if (y > extents[4])
        extents[4] = y;
    extents[2] = 0;
    extents[5] = 0;
}

// Sends the bounding points of a curve to the drawing extents and to one entity's box.
class BoxesSink final : public kw::ExtentsSink {
public:
    BoxesSink(double* extents, Entity* entity) : extents_(extents), entity_(entity) {}
    void AddPoint(double x, double y) override {
        WidenDrawingExtents(extents_, x, y);
        if (entity_)
            WidenEntityBox(*entity_, x, y);
    }

private:
    double* extents_;
    Entity* entity_;
};

// The box of a LINE, ARC or CIRCLE, moved by the offsets, from its record's values directly: the same
// points as the general measuring of the entity's packed values, without packing them. False for any
// other entity, which is measured the general way.
bool AddOneRowExtents(double* extents, Entity& entity, unsigned int type, double offsetX, double offsetY) {
    double a[kw::kValueArrays];
    if (!kw::dxf::OneRowValues(entity, type, a))
        return false;
    BoxesSink sink(extents, &entity);
    if (type == kw::dxf::kTypeLine) {
        using L = LineValues;
        sink.AddPoint(a[L::kStartX] + offsetX, a[L::kStartY] + offsetY);
        sink.AddPoint(a[L::kEndX] + offsetX, a[L::kEndY] + offsetY);
    } else {
        using A = ArcValues;
        kw::AddArcExtents(sink, a[A::kCentreX] + offsetX, a[A::kCentreY] + offsetY, a[A::kStartAngle],
                          a[A::kEndAngle], a[A::kRadius]);
    }
    return true;
}

} // namespace

int CKwDxf::Alloc_MinMaxArray(unsigned int count) {
    if (m_minMaxCapacity >= count)
        return 0;
    Release_MinMaxArray();
    for (std::vector<double>& array : m_minMaxArrays)
        array.assign(count, 0.0);
    // Only the first text is ever written (an INSERT's block name): a text buffer per entry would cost
    // 260 bytes for every vertex of the longest polyline and serve nothing.
    m_minMaxTexts.assign(1, {});
    m_minMaxCapacity = count;
    return 0;
}

int CKwDxf::Release_MinMaxArray() {
    for (std::vector<double>& array : m_minMaxArrays) {
        array.clear();
        array.shrink_to_fit();
    }
    m_minMaxTexts.clear();
    m_minMaxTexts.shrink_to_fit();
    m_minMaxCapacity = 0;
    return 0;
}

int CKwDxf::SetMinMax_CurrentEntities(Entity* entity, double x, double y, double /*z*/) {
    if (entity)
        WidenEntityBox(*entity, x, y);
    return 0;
}

int CKwDxf::GetMinMax_POINT(Entity* entity, double x, double y, double z) {
    WidenDrawingExtents(m_extents, x, y);
    return SetMinMax_CurrentEntities(entity, x, y, z);
}

int CKwDxf::GetMinMax_ARC(Entity* entity, double centreX, double centreY, double /*centreZ*/,
                          double startAngle, double endAngle, double radius) {
    BoxesSink sink(m_extents, entity);
    kw::AddArcExtents(sink, centreX, centreY, startAngle, endAngle, radius);
    return 0;
}

int CKwDxf::GetMinMax_Ellipse(Entity* entity, double centreX, double centreY, double /*centreZ*/,
                              double majorX, double majorY, double /*majorZ*/, double ratio,
                              double startParameter, double endParameter) {
    BoxesSink sink(m_extents, entity);
    kw::AddEllipseExtents(sink, centreX, centreY, majorX, majorY, ratio, startParameter, endParameter);
    return 0;
}

int CKwDxf::GetMinMax_LWPolyLine(Entity* entity, double* x, double* y, double* /*z*/, double* bulge,
                                 unsigned long closed, unsigned long count) {
    kw::PolylineVertices vertices;
    vertices.x = x;
    vertices.y = y;
    vertices.bulge = bulge;
    vertices.count = count;
    vertices.closed = (closed & 1u) != 0;
    BoxesSink sink(m_extents, entity);
    kw::AddPolylineExtents(sink, vertices);
    return 0;
}

int CKwDxf::GetMinMax_NURBS(Entity* entity, double* /*flags*/, double* degree, double* knotCount,
                            double* knots, double* weights, double* controlCount, double* controlX,
                            double* controlY, double* /*controlZ*/, double* fitCount, double* fitX,
                            double* fitY, double* /*fitZ*/, std::size_t capacity) {
    kw::SplineCurve curve;
    // The degree is a small count; anything outside the evaluable range skips the curve points.
    const double statedDegree = degree ? degree[0] : 0.0;
    curve.degree =
        (statedDegree >= 0 && statedDegree <= kw::kMaxSplineDegree) ? static_cast<int>(statedDegree) : -1;
    curve.knots = knots;
    curve.knotCount = (knotCount && knots) ? kw::CountFromValue(knotCount[0], capacity) : 0;
    curve.controlX = controlX;
    curve.controlY = controlY;
    curve.controlCount =
        (controlCount && controlX && controlY) ? kw::CountFromValue(controlCount[0], capacity) : 0;
    // The weights are laid out with the knots, one entry per knot.
    curve.weightCount = curve.knotCount;
    curve.weights = kw::RationalWeights(weights, curve.weightCount, curve.controlCount);
    kw::SplineFitPoints fit;
    fit.x = fitX;
    fit.y = fitY;
    fit.count = (fitCount && fitX && fitY) ? kw::CountFromValue(fitCount[0], capacity) : 0;
    BoxesSink sink(m_extents, entity);
    kw::AddSplineExtents(sink, curve, fit);
    return 0;
}

void CKwDxf::StartExtentsWalk() {
    m_explodePlacement = kw::Placement{};
    m_blockMemberVisits = 0;
    const unsigned long entityCount = static_cast<unsigned long>(std::max(GetDataCount(), 0));
    m_blockMemberVisitLimit = std::max(kMinBlockMemberVisits, kBlockMemberVisitsPerEntity * entityCount);
}

int CKwDxf::GetMinMax_Entities(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                               double& maxZ) {
    if (m_listEntities.IsEmpty()) {
        minX = minY = minZ = 0;
        maxX = maxY = maxZ = kEmptyDrawingSize;
        return 0;
    }
    StartExtentsWalk();
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        Entity* entity = m_listEntities.GetNext(position);
        unsigned int type = 0, count = 0;
        GetEntitiesComnInfo(type, count, entity);
        AddEntityExtents(entity, type, count, kw::Placement{});
    }
    return 1;
}

void CKwDxf::AddReadEntityExtents(Entity* entity) {
    const unsigned int type = GetEntitiesTypeOf(*entity);
    if (type == kw::dxf::kTypeInsert) {
        m_readInserts.push_back(entity);
        return;
    }
    // An entity without its kind record has no rows and no box.
    if (entity->HasKind() && AddOneRowExtents(m_extents, *entity, type, 0.0, 0.0))
        return;
    unsigned int kindType = 0, count = 0;
    GetEntitiesComnInfo(kindType, count, entity);
    AddEntityExtents(entity, kindType, count, kw::Placement{});
}

int CKwDxf::FinishReadExtents() {
    std::vector<Entity*> inserts;
    inserts.swap(m_readInserts);
    if (m_listEntities.IsEmpty()) {
        m_extents[0] = m_extents[1] = m_extents[2] = 0;
        m_extents[3] = m_extents[4] = m_extents[5] = kEmptyDrawingSize;
        return 0;
    }
    StartExtentsWalk();
    for (Entity* insert : inserts) {
        unsigned int type = 0, count = 0;
        GetEntitiesComnInfo(type, count, insert);
        AddEntityExtents(insert, type, count, kw::Placement{});
    }
    return 1;
}

int CKwDxf::AddEntityExtents(Entity* entity, unsigned int type, unsigned int count,
                             const kw::Placement& placement) {
    if (type < kw::dxf::kTypeLine || type > kw::dxf::kTypeInsert || type == 9)
        return 0;
    if (type == kw::dxf::kTypeInsert) {
        Alloc_MinMaxArray(1);
        char* texts[1] = {m_minMaxTexts[0].data()};
        texts[0][0] = '\0';
        GetEntitiesInsert(entity, nullptr, nullptr, nullptr, texts);
        return GetMinMax_Insert(*entity, placement);
    }
    const bool placed = !placement.IsTranslation();
    // A placed entity's values hold its offset already.
    const double offsetX = placed ? 0.0 : placement.offset.x, offsetY = placed ? 0.0 : placement.offset.y;
    if (!placed && count >= 1 && AddOneRowExtents(m_extents, *entity, type, offsetX, offsetY))
        return 0;
    // The rows come from the entity's values by their layout, each array as long as what was read: counts
    // stated in the file (a SPLINE's knots) never size anything here.
    kw::dxf::ValueLayout layout;
    const double* entityValues = GetEntityValues(*entity, type, layout);
    if (entityValues == nullptr)
        return 0;
    if (placed) {
        // Placed where the block reference puts it: the placed values are measured as they are, by the
        // type they have there (an arc a reference does not keep round is an ellipse).
        std::uint32_t longest = 1;
        for (std::uint32_t length : layout.length)
            longest = std::max(longest, length);
        kw::ValueBuffers& b = m_placedValues;
        b.Clear(longest);
        for (int i = 0; i < kw::kValueArrays; ++i)
            std::copy(entityValues + layout.offset[i], entityValues + layout.offset[i] + layout.length[i],
                      b.a(i));
        unsigned int rows = std::min<unsigned int>(count, layout.length[0]);
        type = kw::PlaceValues(placement, type, rows, b);
        const kw::ValueLengths lengths =
            kw::FilledLengths(type, rows,
                              {layout.length[SplineValues::kKnots], layout.length[SplineValues::kControlX],
                               layout.length[SplineValues::kFitX]});
        for (int i = 0; i < kw::kValueArrays; ++i)
            layout.length[i] = lengths.of[static_cast<std::size_t>(i)];
        layout.total = 0;
        for (int i = 0; i < kw::kValueArrays; ++i) {
            layout.offset[i] = layout.total;
            layout.total += layout.length[i];
        }
        m_placedScratch.assign(layout.total, 0.0);
        for (int i = 0; i < kw::kValueArrays; ++i)
            std::copy(b.a(i), b.a(i) + layout.length[i], m_placedScratch.begin() + layout.offset[i]);
        entityValues = m_placedScratch.data();
        count = rows;
    }
    std::uint32_t longest = 1;
    for (std::uint32_t length : layout.length)
        longest = std::max(longest, length);
    const bool moved = !placed && (offsetX != 0 || offsetY != 0);
    // Arrays are read in place from the values when they are long enough and nothing moves them;
    // the others are copied into the scratch arrays, zero beyond what the values hold.
    Alloc_MinMaxArray(longest + 1);
    double* a[kw::kValueArrays];
    for (int i = 0; i < kw::kValueArrays; ++i) {
        const double* values = entityValues + layout.offset[i];
        if (!moved && layout.length[i] >= longest) {
            // Unmoved arrays are only read by the measuring functions.
            a[i] = const_cast<double*>(values);
            continue;
        }
        // An array the kind does not have reads as zeros from the row that is never written.
        if (layout.length[i] == 0) {
            a[i] = m_minMaxArrays[kZeroScratchRow].data();
            continue;
        }
        a[i] = m_minMaxArrays[i].data();
        std::copy(values, values + layout.length[i], a[i]);
        std::fill(a[i] + layout.length[i], a[i] + longest + 1, 0.0);
    }

    auto move = [&](double* x, double* y, std::size_t rows) {
        if (!moved)
            return;
        for (std::size_t i = 0; i < rows; ++i) {
            x[i] += offsetX;
            y[i] += offsetY;
        }
    };
    const std::size_t capacity = m_minMaxCapacity;
    // Every per-row type has its first row in array 0.
    const std::size_t rows = std::min<std::size_t>(count, layout.length[0]);
    switch (type) {
    case kw::dxf::kTypeLine: {
        using L = LineValues;
        for (std::size_t i = 0; i < rows; ++i) {
            GetMinMax_POINT(entity, a[L::kStartX][i] + offsetX, a[L::kStartY][i] + offsetY, a[L::kStartZ][i]);
            GetMinMax_POINT(entity, a[L::kEndX][i] + offsetX, a[L::kEndY][i] + offsetY, a[L::kEndZ][i]);
        }
        break;
    }
    case kw::dxf::kTypeArc:
    case kw::dxf::kTypeCircle: {
        using A = ArcValues;
        for (std::size_t i = 0; i < rows; ++i)
            GetMinMax_ARC(entity, a[A::kCentreX][i] + offsetX, a[A::kCentreY][i] + offsetY, a[A::kCentreZ][i],
                          a[A::kStartAngle][i], a[A::kEndAngle][i], a[A::kRadius][i]);
        break;
    }
    case kw::dxf::kTypePoint:
    case kw::dxf::kTypeRay: {
        // A RAY widens by its base point only, which sits where a POINT's position does.
        using P = kw::PointValues;
        for (std::size_t i = 0; i < rows; ++i)
            GetMinMax_POINT(entity, a[P::kX][i] + offsetX, a[P::kY][i] + offsetY, a[P::kZ][i]);
        break;
    }
    case kw::dxf::kTypeEllipse: {
        using E = EllipseValues;
        for (std::size_t i = 0; i < rows; ++i)
            GetMinMax_Ellipse(entity, a[E::kCentreX][i] + offsetX, a[E::kCentreY][i] + offsetY,
                              a[E::kCentreZ][i], a[E::kMajorX][i], a[E::kMajorY][i], a[E::kMajorZ][i],
                              a[E::kRatio][i], a[E::kStartParameter][i], a[E::kEndParameter][i]);
        break;
    }
    case kw::dxf::kTypeLWPolyLine:
    case kw::dxf::kTypePolyLine: {
        using P = PolylineValues;
        move(a[P::kX], a[P::kY], rows);
        const double flags = a[P::kFlags][0];
        const unsigned long closed = kw::IsClosedPolyline(flags) ? 1 : 0;
        GetMinMax_LWPolyLine(entity, a[P::kX], a[P::kY], a[P::kZ], a[P::kBulge], closed, rows);
        break;
    }
    case kw::dxf::kTypeSpline: {
        using S = SplineValues;
        // Stated counts above the records read are cut to the records.
        double knotCount =
            static_cast<double>(kw::CountFromValue(a[S::kKnotCount][0], layout.length[S::kKnots]));
        double controlCount =
            static_cast<double>(kw::CountFromValue(a[S::kControlCount][0], layout.length[S::kControlX]));
        double fitCount =
            static_cast<double>(kw::CountFromValue(a[S::kFitCount][0], layout.length[S::kFitX]));
        move(a[S::kControlX], a[S::kControlY], layout.length[S::kControlX]);
        move(a[S::kFitX], a[S::kFitY], layout.length[S::kFitX]);
        GetMinMax_NURBS(entity, a[S::kFlags], a[S::kDegree], &knotCount, a[S::kKnots], a[S::kWeights],
                        &controlCount, a[S::kControlX], a[S::kControlY], a[S::kControlZ], &fitCount,
                        a[S::kFitX], a[S::kFitY], a[S::kFitZ], capacity);
        break;
    }
    default:
        break;
    }
    return 0;
}

int CKwDxf::GetDrawFit(double& minX, double& minY, double& minZ, double& maxX, double& maxY, double& maxZ) {
    if (m_extents[0] == DBL_MAX || m_extents[1] == DBL_MAX)
        return -1;
    minX = m_extents[0];
    minY = m_extents[1];
    minZ = m_extents[2];
    maxX = m_extents[3];
    maxY = m_extents[4];
    maxZ = m_extents[5];
    return 0;
}

int CKwDxf::GetDrawingSize(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                           double& maxZ) {
    bool minimumSeen = false, maximumSeen = false;
    for (auto position = m_listHeader.GetHeadPosition(); position;) {
        const kw::dxf::HeaderRecord* variable = m_listHeader.GetNext(position);
        const bool isMinimum = variable->name == "$EXTMIN";
        if (!isMinimum && variable->name != "$EXTMAX")
            continue;
        if (!variable->present)
            return -1;
        double& x = isMinimum ? minX : maxX;
        double& y = isMinimum ? minY : maxY;
        double& z = isMinimum ? minZ : maxZ;
        x = kw::dxf::TextToReal(variable->Value(0));
        y = kw::dxf::TextToReal(variable->Value(1));
        z = kw::dxf::TextToReal(variable->Value(2));
        (isMinimum ? minimumSeen : maximumSeen) = true;
        if (minimumSeen && maximumSeen)
            return 0;
    }
    return -1;
}
