// The value packing: an entity's groups as numbers in thirteen arrays, read from its records on
// every query. Numbers are kept in the records as values, so a query copies them out without
// parsing texts; the drawing keeps no second copy of them.
#include "KwDxf.h"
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

double RealOfCode(const GroupRecord& record, int code, double absent = 0.0) {
    int slot = record.FindSlot(code);
    return slot >= 0 ? record.RealValue(slot, absent) : absent;
}

} // namespace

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
        return entity->HasKind() ? StatedCount(kind, 72) : 0;
    case kTypeInsert:
        return 1;
    default:
        return 0;
    }
}

ValueLayout CKwDxf::GetValueLayout(const Entity& entity, unsigned int type) {
    ValueLayout layout;
    std::uint32_t rows = static_cast<std::uint32_t>(GetCommonEntitiesCount(&entity));
    auto set = [&layout](std::initializer_list<int> arrays, std::uint32_t length) {
        for (int array : arrays)
            layout.length[array] = length;
    };
    switch (type) {
    case kTypeLine:
    case kTypeRay:
        set({0, 1, 2, 3, 4, 5}, rows);
        break;
    case kTypeArc:
    case kTypeCircle:
        set({0, 1, 2, 3, 4, 6}, rows);
        break;
    case kTypePoint:
        set({0, 1, 2}, rows);
        break;
    case kTypeEllipse:
        set({0, 1, 2, 3, 4, 5, 6, 7, 8}, rows);
        break;
    case kTypeLWPolyLine:
        // A lightweight polyline has no Z: its a2 is all zeros and needs no room.
        set({0, 1, 3}, rows);
        set({4, 5}, 1);
        break;
    case kTypePolyLine:
        set({0, 1, 2, 3}, rows);
        set({4, 5}, 1);
        break;
    case kTypeSpline: {
        // Each list by its own length, so control or fit points that outnumber the knots still fit.
        const GroupRecord& spline = entity.m_kind;
        set({0, 1, 2, 5, 9}, 1);
        set({3, 4}, static_cast<std::uint32_t>(spline.Children(kKnotList).size()));
        set({6, 7, 8}, static_cast<std::uint32_t>(spline.Children(kControlList).size()));
        set({10, 11, 12}, static_cast<std::uint32_t>(spline.Children(kFitList).size()));
        break;
    }
    default:
        break;
    }
    for (int array = 0; array < 13; ++array) {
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
    auto simpleRow = [&](std::initializer_list<std::pair<int, int>> arraysAndCodes) {
        if (!entity.HasKind())
            return;
        // Asked in the template's slot order, so the record is walked once.
        constexpr int kMostRow = 9;
        int slots[kMostRow];
        double row[kMostRow] = {};
        int count = 0;
        for (auto [index, code] : arraysAndCodes)
            slots[count++] = FirstSlot(kind, code);
        kind.RealValues(slots, count, row);
        count = 0;
        for (auto [index, code] : arraysAndCodes)
            array(index)[0] = row[count++];
    };
    switch (type) {
    case kTypeLine:
    case kTypeRay:
        simpleRow({{0, 10}, {1, 20}, {2, 30}, {3, 11}, {4, 21}, {5, 31}});
        break;
    case kTypeArc:
        simpleRow({{0, 10}, {1, 20}, {2, 30}, {6, 40}, {3, 50}, {4, 51}});
        break;
    case kTypeCircle:
        simpleRow({{0, 10}, {1, 20}, {2, 30}, {6, 40}});
        if (entity.HasKind())
            array(4)[0] = 360.0;
        break;
    case kTypePoint:
        simpleRow({{0, 10}, {1, 20}, {2, 30}});
        break;
    case kTypeEllipse:
        simpleRow({{0, 10}, {1, 20}, {2, 30}, {3, 11}, {4, 21}, {5, 31}, {6, 40}, {7, 41}, {8, 42}});
        break;
    case kTypeLWPolyLine:
    case kTypePolyLine: {
        const bool lightweight = type == kTypeLWPolyLine;
        // A lightweight polyline's a2 has no room: its Z is all zeros.
        const std::size_t vertices = PolylineVertexValues(kind, lightweight, array(0), array(1),
                                                          lightweight ? nullptr : array(2), array(3));
        array(4)[0] = RealOfCode(kind, 70);
        array(5)[0] = static_cast<double>(vertices);
        break;
    }
    case kTypeSpline: {
        int knots = StatedCount(kind, 72), controls = StatedCount(kind, 73), fits = StatedCount(kind, 74);
        array(0)[0] = RealOfCode(kind, 70);
        array(1)[0] = RealOfCode(kind, 71);
        array(2)[0] = knots;
        array(5)[0] = controls;
        array(9)[0] = fits;
        const auto& knotRecords = kind.Children(kKnotList);
        if (static_cast<int>(knotRecords.size()) != knots) {
            if (report)
                kw::ShowMessage("Error Spline Knots number");
            return false;
        }
        // A knot without its weight weighs one.
        static constexpr int kKnotSlots[2] = {0, 1};
        for (std::size_t i = 0; i < knotRecords.size(); ++i) {
            double knot[2] = {0.0, 1.0};
            knotRecords[i].RealValues(kKnotSlots, 2, knot);
            array(3)[i] = knot[0];
            array(4)[i] = knot[1];
        }
        const auto& controlRecords = kind.Children(kControlList);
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
                array(6 + axis)[i] = point[axis];
        }
        const auto& fitRecords = kind.Children(kFitList);
        if (static_cast<int>(fitRecords.size()) != fits) {
            if (report)
                kw::ShowMessage("Error Spline Fit number");
            return false;
        }
        for (std::size_t i = 0; i < fitRecords.size(); ++i) {
            double point[3] = {};
            fitRecords[i].RealValues(kPointSlots, 3, point);
            for (int axis = 0; axis < 3; ++axis)
                array(10 + axis)[i] = point[axis];
        }
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace

bool kw::dxf::OneRowValues(const Entity& entity, unsigned int type, double (&values)[13]) {
    // Per kind: its template, and the array and code of each value, in the template's slot order.
    struct Row {
        const GroupTemplate* kind;
        int count;
        std::array<int, 6> arrays;
        std::array<int, 6> codes;
    };
    static const Row kRows[] = {
        {&kLine, 6, {0, 1, 2, 3, 4, 5}, {10, 20, 30, 11, 21, 31}},
        {&kArc, 6, {0, 1, 2, 6, 3, 4}, {10, 20, 30, 40, 50, 51}},
        {&kCircle, 4, {0, 1, 2, 6}, {10, 20, 30, 40}},
    };
    struct Slots {
        std::array<int, 6> of[std::size(kRows)];
        Slots() {
            for (std::size_t row = 0; row < std::size(kRows); ++row)
                for (int i = 0; i < kRows[row].count; ++i)
                    of[row][static_cast<std::size_t>(i)] =
                        kRows[row].kind->FindSlotFrom(kRows[row].codes[static_cast<std::size_t>(i)], 0);
        }
    };
    std::size_t row;
    if (type == kTypeLine)
        row = 0;
    else if (type == kTypeArc)
        row = 1;
    else if (type == kTypeCircle)
        row = 2;
    else
        return false;
    const GroupRecord& kind = entity.m_kind;
    if (kind.Template() != kRows[row].kind)
        return false;
    static const Slots slots;
    double read[6] = {};
    kind.RealValues(slots.of[row].data(), kRows[row].count, read);
    std::fill(std::begin(values), std::end(values), 0.0);
    for (int i = 0; i < kRows[row].count; ++i)
        values[kRows[row].arrays[static_cast<std::size_t>(i)]] = read[i];
    if (type == kTypeCircle)
        values[4] = 360.0;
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
        return GetEntitiesInsert(entity, arrays[0], arrays[1], arrays[2], texts);
    // Most entities are one row of a LINE, ARC or CIRCLE: read into the arrays without the packing.
    if (double row[13]; OneRowValues(*entity, type, row) && GetCommonEntitiesCount(entity) == 1) {
        for (int index = 0; index < 13; ++index)
            if (arrays[index] != nullptr)
                arrays[index][0] = row[index];
        return 0;
    }
    ValueLayout layout;
    const double* values = GetEntityValues(*entity, type, layout);
    if (values == nullptr)
        return 0;
    std::uint32_t count = static_cast<std::uint32_t>(GetCommonEntitiesCount(entity));
    for (int index = 0; index < 13; ++index) {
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
    double* const arrays[13] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
    return GetCommonEntitiesParam(entity, type, color, arrays, texts);
}
