// The value packing: an entity's groups as numbers in thirteen arrays, read from its records on
// every query. Numbers are kept in the records as values, so a query copies them out without
// parsing texts; the drawing keeps no second copy of them.
#include "KwDxf.h"
#include "RecordGroups.h"
#include "RecordValues.h"
#include "Records.h"

#include "kw/MessageBox.h"
#include "kw/Text.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace kw::dxf;

namespace {

// A stated count beyond this is no drawing's: it is held here so that callers sizing their arrays
// by the count never ask for more memory than a real entity needs.
constexpr int kLargestStatedCount = 1 << 20;

int StatedCount(const GroupRecord& record, int code) {
    return std::clamp(TextToInteger(record.ValueOfCode(code)), 0, kLargestStatedCount);
}

// The count the record states, or the length of its list when it states none (some writers give no
// counts for a SPLINE's lists).
int CountOrList(const GroupRecord& record, int code, std::size_t listLength) {
    if (record.IsPresent(record.FindSlot(code)))
        return StatedCount(record, code);
    return static_cast<int>(std::min<std::size_t>(listLength, kLargestStatedCount));
}

// The weights (41) a record of a SPLINE holds, in the order they came, onto weights.
void AddWeights(const GroupRecord& record, std::vector<double>& weights) {
    if (!record.Layout()) {
        const int slot = record.FindSlot(41);
        if (slot >= 0 && record.IsPresent(slot))
            weights.push_back(record.RealValue(slot, 1.0));
        return;
    }
    for (const RecordGroup& group : RecordGroupsOf(record))
        if (group.HasValue() && group.code == 41)
            weights.push_back(TextToReal(group.text));
}

double RealOfCode(const GroupRecord& record, int code, double absent = 0.0) {
    int slot = record.FindSlot(code);
    return slot >= 0 ? record.RealValue(slot, absent) : absent;
}

} // namespace

std::span<const ValueCode> kw::dxf::OneRowCodes(unsigned int type) {
    using Line = kw::LineValues;
    using Arc = kw::ArcValues;
    using Point = kw::PointValues;
    using Ellipse = kw::EllipseValues;
    static constexpr ValueCode kLineCodes[] = {{Line::kStartX, 10}, {Line::kStartY, 20}, {Line::kStartZ, 30},
                                               {Line::kEndX, 11},   {Line::kEndY, 21},   {Line::kEndZ, 31}};
    // A CIRCLE is the first four of an ARC's.
    static constexpr ValueCode kArcCodes[] = {{Arc::kCentreX, 10},    {Arc::kCentreY, 20},
                                              {Arc::kCentreZ, 30},    {Arc::kRadius, 40},
                                              {Arc::kStartAngle, 50}, {Arc::kEndAngle, 51}};
    static constexpr ValueCode kPointCodes[] = {{Point::kX, 10}, {Point::kY, 20}, {Point::kZ, 30}};
    static constexpr ValueCode kEllipseCodes[] = {
        {Ellipse::kCentreX, 10}, {Ellipse::kCentreY, 20},        {Ellipse::kCentreZ, 30},
        {Ellipse::kMajorX, 11},  {Ellipse::kMajorY, 21},         {Ellipse::kMajorZ, 31},
        {Ellipse::kRatio, 40},   {Ellipse::kStartParameter, 41}, {Ellipse::kEndParameter, 42}};
    switch (type) {
    case kTypeLine:
    case kTypeRay:
        return kLineCodes;
    case kTypeArc:
        return kArcCodes;
    case kTypeCircle:
        return std::span<const ValueCode>(kArcCodes).first(4);
    case kTypePoint:
        return kPointCodes;
    case kTypeEllipse:
        return kEllipseCodes;
    default:
        return {};
    }
}

unsigned int CKwDxf::GetEntitiesTypeOf(const Entity& entity) {
    if (entity.m_type != Entity::kTypeUnknown)
        return entity.m_type;
    entity.m_type = static_cast<std::uint8_t>(TypeOfName(entity));
    return entity.m_type;
}

unsigned int CKwDxf::TypeOfName(const Entity& entity) {
    std::string_view name;
    if (!entity.m_common.FindValue(kCommonName, name))
        return kTypeOther;
    static constexpr struct {
        std::string_view name;
        unsigned int type;
    } kTypes[] = {{"LINE", kTypeLine},         {"ARC", kTypeArc},         {"CIRCLE", kTypeCircle},
                  {"POINT", kTypePoint},       {"ELLIPSE", kTypeEllipse}, {"LWPOLYLINE", kTypeLWPolyLine},
                  {"POLYLINE", kTypePolyLine}, {"SPLINE", kTypeSpline},   {"RAY", kTypeRay},
                  {"INSERT", kTypeInsert}};
    for (const auto& entry : kTypes)
        if (entry.name == name)
            return entry.type;
    return kTypeOther;
}

int CKwDxf::GetCommonEntitiesCount(const Entity* entity) {
    if (entity == nullptr)
        return 0;
    const GroupRecord& kind = entity->m_kind;
    switch (GetEntitiesTypeOf(*entity)) {
    case kTypeLine:
    case kTypeArc:
    case kTypeCircle:
    case kTypePoint:
    case kTypeEllipse:
    case kTypeRay:
        return entity->HasKind() ? 1 : 0;
    case kTypeLWPolyLine:
    case kTypePolyLine:
        return static_cast<int>(kind.Children(kVertexList).size());
    case kTypeSpline:
        return entity->HasKind() ? CountOrList(kind, 72, kind.Children(kKnotList).size()) : 0;
    case kTypeInsert:
        return 1;
    default:
        return 0;
    }
}

ValueLayout CKwDxf::GetValueLayout(const Entity& entity, unsigned int type) {
    ValueLayout layout;
    const auto rows = static_cast<std::uint32_t>(GetCommonEntitiesCount(&entity));
    // Each list of a spline by its own length, so control or fit points that outnumber the knots still
    // fit; the INSERT's point is read by GetEntitiesInsert, not from here.
    kw::SplineCounts spline;
    if (type == kTypeSpline) {
        const GroupRecord& kind = entity.m_kind;
        spline = {static_cast<std::uint32_t>(kind.Children(kKnotList).size()),
                  static_cast<std::uint32_t>(kind.Children(kControlList).size()),
                  static_cast<std::uint32_t>(kind.Children(kFitList).size())};
    }
    if (type != kTypeInsert) {
        const kw::ValueLengths lengths = kw::FilledLengths(type, rows, spline);
        std::copy(lengths.of.begin(), lengths.of.end(), layout.length);
    }
    // A lightweight polyline has no Z: its Z is all zeros and needs no room.
    if (type == kTypeLWPolyLine)
        layout.length[kw::PolylineValues::kZ] = 0;
    for (int array = 0; array < kw::kValueArrays; ++array) {
        layout.offset[array] = layout.total;
        layout.total += layout.length[array];
    }
    return layout;
}

namespace {

// The values of an entity of that type into values (layout.total entries, zero on entry); false for
// a SPLINE whose stated counts disagree with its lists, which is reported when report is set.
bool DecodeValues(const Entity& entity, unsigned int type, const ValueLayout& layout, double* values,
                  bool report) {
    auto array = [&](int index) { return values + layout.offset[index]; };
    const GroupRecord& kind = entity.m_kind;
    auto simpleRow = [&](std::span<const ValueCode> codes) {
        if (!entity.HasKind())
            return;
        // Asked in the template's slot order, so the record is walked once.
        constexpr int kMostRow = 9;
        int slots[kMostRow];
        double row[kMostRow] = {};
        int count = 0;
        for (const ValueCode& value : codes)
            slots[count++] = FirstSlot(kind, value.code);
        kind.RealValues(slots, count, row);
        count = 0;
        for (const ValueCode& value : codes)
            array(value.array)[0] = row[count++];
    };
    switch (type) {
    case kTypeLine:
    case kTypeRay:
    case kTypeArc:
    case kTypePoint:
    case kTypeEllipse:
        simpleRow(OneRowCodes(type));
        break;
    case kTypeCircle:
        simpleRow(OneRowCodes(type));
        if (entity.HasKind())
            array(kw::ArcValues::kEndAngle)[0] = 360.0;
        break;
    case kTypeLWPolyLine:
    case kTypePolyLine: {
        using V = kw::PolylineValues;
        const bool lightweight = type == kTypeLWPolyLine;
        // A lightweight polyline's Z has no room: it is all zeros.
        const std::size_t vertices =
            PolylineVertexValues(kind, lightweight, array(V::kX), array(V::kY),
                                 lightweight ? nullptr : array(V::kZ), array(V::kBulge));
        array(V::kFlags)[0] = RealOfCode(kind, 70);
        array(V::kVertexCount)[0] = static_cast<double>(vertices);
        break;
    }
    case kTypeSpline: {
        using V = kw::SplineValues;
        const auto& knotRecords = kind.Children(kKnotList);
        const auto& controlRecords = kind.Children(kControlList);
        const auto& fitRecords = kind.Children(kFitList);
        int knots = CountOrList(kind, 72, knotRecords.size());
        int controls = CountOrList(kind, 73, controlRecords.size());
        int fits = CountOrList(kind, 74, fitRecords.size());
        array(V::kFlags)[0] = RealOfCode(kind, 70);
        array(V::kDegree)[0] = RealOfCode(kind, 71);
        array(V::kKnotCount)[0] = knots;
        array(V::kControlCount)[0] = controls;
        array(V::kFitCount)[0] = fits;
        if (static_cast<int>(knotRecords.size()) != knots) {
            if (report)
                kw::ShowMessage("Error Spline Knots number");
            return false;
        }
        // The weights belong to the control points, the i-th to the i-th, wherever the file put them:
        // as a block after the knots (kept with the last knot), or one beside each control point
        // (kept with the control point before it). A control point without one weighs one.
        std::vector<double> weights;
        for (const GroupRecord& knot : knotRecords) {
            array(V::kKnots)[&knot - knotRecords.data()] = knot.RealValue(0, 0.0);
            AddWeights(knot, weights);
        }
        for (const GroupRecord& control : controlRecords)
            if (control.Layout())
                AddWeights(control, weights);
        if (kind.Layout())
            AddWeights(kind, weights);
        for (std::size_t i = 0; i < knotRecords.size(); ++i)
            array(V::kWeights)[i] = i < weights.size() && i < controlRecords.size() ? weights[i] : 1.0;
        if (static_cast<int>(controlRecords.size()) != controls) {
            if (report)
                kw::ShowMessage("Error Spline Control number");
            return false;
        }
        static constexpr int kPointSlots[3] = {0, 1, 2};
        for (std::size_t i = 0; i < controlRecords.size(); ++i) {
            double point[3] = {};
            controlRecords[i].RealValues(kPointSlots, 3, point);
            for (int axis = 0; axis < 3; ++axis)
                array(V::kControlX + axis)[i] = point[axis];
        }
        if (static_cast<int>(fitRecords.size()) != fits) {
            if (report)
                kw::ShowMessage("Error Spline Fit number");
            return false;
        }
        for (std::size_t i = 0; i < fitRecords.size(); ++i) {
            double point[3] = {};
            fitRecords[i].RealValues(kPointSlots, 3, point);
            for (int axis = 0; axis < 3; ++axis)
                array(V::kFitX + axis)[i] = point[axis];
        }
        break;
    }
    default:
        break;
    }
    ValuesToWorld(entity, type, layout.length[0],
                  [&array](int index, std::size_t row) -> double& { return array(index)[row]; });
    return true;
}

} // namespace

bool kw::dxf::OneRowValues(const Entity& entity, unsigned int type, double (&values)[kw::kValueArrays]) {
    // Per kind: its template and the slots of its values in the template, found once.
    struct Row {
        const GroupTemplate* kind;
        unsigned int type;
        std::span<const ValueCode> codes;
        std::array<int, 6> slots{};
    };
    struct Rows {
        Row of[3] = {{&kLine, kTypeLine, OneRowCodes(kTypeLine)},
                     {&kArc, kTypeArc, OneRowCodes(kTypeArc)},
                     {&kCircle, kTypeCircle, OneRowCodes(kTypeCircle)}};
        Rows() {
            for (Row& row : of)
                for (std::size_t i = 0; i < row.codes.size(); ++i)
                    row.slots[i] = row.kind->FindSlotFrom(row.codes[i].code, 0);
        }
    };
    static const Rows rows;
    const Row* row = std::find_if(std::begin(rows.of), std::end(rows.of),
                                  [type](const Row& candidate) { return candidate.type == type; });
    if (row == std::end(rows.of))
        return false;
    const GroupRecord& kind = entity.m_kind;
    if (kind.Template() != row->kind)
        return false;
    const int count = static_cast<int>(row->codes.size());
    double read[6] = {};
    kind.RealValues(row->slots.data(), count, read);
    std::fill(std::begin(values), std::end(values), 0.0);
    for (int i = 0; i < count; ++i)
        values[row->codes[static_cast<std::size_t>(i)].array] = read[i];
    if (type == kTypeCircle)
        values[kw::ArcValues::kEndAngle] = 360.0;
    ValuesToWorld(entity, type, 1, [&values](int array, std::size_t) -> double& { return values[array]; });
    return true;
}

std::size_t kw::dxf::PolylineVertexValues(const GroupRecord& kind, bool lightweight, double* x, double* y,
                                          double* z, double* bulge) {
    const std::vector<GroupRecord>& vertices = kind.Children(kVertexList);
    // The vertices of a polyline share one template: its slots are looked up once per template.
    const GroupTemplate* slotsOf = nullptr;
    int slots[4] = {-1, -1, -1, -1};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const GroupRecord& vertex = vertices[i];
        if (i == 0 || vertex.Template() != slotsOf) {
            slotsOf = vertex.Template();
            slots[0] = FirstSlot(vertex, 10);
            slots[1] = FirstSlot(vertex, 20);
            slots[2] = lightweight ? -1 : FirstSlot(vertex, 30);
            slots[3] = FirstSlot(vertex, 42);
        }
        double row[4] = {};
        vertex.RealValues(slots, 4, row);
        x[i] = row[0];
        y[i] = row[1];
        if (z != nullptr)
            z[i] = row[2];
        bulge[i] = row[3];
    }
    return vertices.size();
}

const double* CKwDxf::GetEntityValues(Entity& entity, unsigned int type, ValueLayout& layout) {
    if (type < 1 || type > 10 || type == 9)
        return nullptr;
    layout = GetValueLayout(entity, type);
    if (layout.total == 0)
        return nullptr;
    m_valueScratch.assign(layout.total, 0.0);
    bool& reported = entity.m_mismatchReported;
    if (!DecodeValues(entity, type, layout, m_valueScratch.data(), !reported))
        reported = true;
    return m_valueScratch.data();
}

int CKwDxf::GetEntitiesInsert(const Entity* entity, double* a0, double* a1, double* a2, char** texts) {
    if (entity == nullptr || entity->m_kind.Template() != &kInsert)
        return 0;
    const GroupRecord& insert = entity->m_kind;
    if (a0)
        a0[0] = RealOfCode(insert, 10);
    if (a1)
        a1[0] = RealOfCode(insert, 20);
    if (a2)
        a2[0] = RealOfCode(insert, 30);
    if (texts && texts[0])
        kw::CopyText(texts[0], kMaxValueLength + 1, insert.ValueOfCode(2));
    return 0;
}

int CKwDxf::GetCommonEntitiesParam(Entity* entity, unsigned int type, unsigned int* color,
                                   double* const* arrays, char** texts) {
    if (entity == nullptr)
        return 0;
    // An absent colour reads as an empty text, which is 0.
    if (color)
        *color = static_cast<unsigned int>(TextToInteger(entity->m_common.Value(kCommonColor)));
    if (type == kTypeInsert)
        return GetEntitiesInsert(entity, arrays[kw::InsertValues::kX], arrays[kw::InsertValues::kY],
                                 arrays[kw::InsertValues::kZ], texts);
    // Most entities are one row of a LINE, ARC or CIRCLE: read into the arrays without the packing.
    if (double row[kw::kValueArrays];
        OneRowValues(*entity, type, row) && GetCommonEntitiesCount(entity) == 1) {
        for (int index = 0; index < kw::kValueArrays; ++index)
            if (arrays[index] != nullptr)
                arrays[index][0] = row[index];
        return 0;
    }
    ValueLayout layout;
    const double* values = GetEntityValues(*entity, type, layout);
    if (values == nullptr)
        return 0;
    std::uint32_t count = static_cast<std::uint32_t>(GetCommonEntitiesCount(entity));
    for (int index = 0; index < kw::kValueArrays; ++index) {
        double* out = arrays[index];
        if (out == nullptr)
            continue;
        std::uint32_t kept = std::min(count, layout.length[index]);
        // Most entities have one row: its value is set directly, without the calls of a block copy.
        if (count == 1) {
            out[0] = kept == 1 ? values[layout.offset[index]] : 0.0;
            continue;
        }
        std::copy(values + layout.offset[index], values + layout.offset[index] + kept, out);
        std::fill(out + kept, out + count, 0.0);
    }
    return 0;
}

int CKwDxf::GetCommonEntitiesParam(Entity* entity, unsigned int type, unsigned int* color, double* a0,
                                   double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                                   double* a7, double* a8, double* a9, double* a10, double* a11, double* a12,
                                   char** texts) {
    double* const arrays[kw::kValueArrays] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
    return GetCommonEntitiesParam(entity, type, color, arrays, texts);
}
