// The drawing pass's queries: a view repaints every entity of the drawing on every frame, so what it
// reads of each is taken in as few walks over the entity's records as its drawing needs.
#include "KwDxf.h"
#include "RecordValues.h"
#include "Records.h"

#include <algorithm>

using namespace kw::dxf;

namespace {

// One row of values: each group's number into the first element of its array, 0 when it is absent.
void Row(const GroupRecord& record, std::span<const ValueCode> codes, double* const* arrays) {
    constexpr std::size_t kMostRow = 9;
    int slots[kMostRow];
    double row[kMostRow] = {};
    const std::size_t count = std::min(codes.size(), kMostRow);
    for (std::size_t i = 0; i < count; ++i)
        slots[i] = FirstSlot(record, codes[i].code);
    record.RealValues(slots, static_cast<int>(count), row);
    for (std::size_t i = 0; i < count; ++i)
        arrays[codes[i].array][0] = row[i];
}

} // namespace

int CKwDxf::GetDataDrawParams(DrawParams& params) {
    const Entity* entity = m_data.entity;
    if (entity == nullptr)
        return -1;
    params.type = m_data.type;
    params.count = m_data.count;
    params.id = entity->m_id;
    params.selected = entity->m_selected;
    params.color = DisplayColor(entity->m_common, PlacingColors{});
    return 0;
}

int CKwDxf::GetDataDrawValues(unsigned int type, unsigned int count, double* const* arrays) {
    Entity* entity = m_data.entity;
    if (entity == nullptr || count == 0 || !entity->HasKind())
        return 0;
    const GroupRecord& kind = entity->m_kind;
    switch (type) {
    case kTypeLine:
    case kTypeArc:
    case kTypeCircle:
        // The kinds most drawings are made of, read as the general query reads them; their values
        // lie in the arrays up to an ARC's radius.
        if (double row[kw::kValueArrays]; OneRowValues(*entity, type, row))
            for (int index = 0; index <= kw::ArcValues::kRadius; ++index)
                arrays[index][0] = row[index];
        break;
    case kTypeRay:
    case kTypePoint:
    case kTypeEllipse:
        Row(kind, OneRowCodes(type), arrays);
        ValuesToWorld(*entity, type, 1,
                      [arrays](int index, std::size_t row) -> double& { return arrays[index][row]; });
        break;
    case kTypeLWPolyLine:
    case kTypePolyLine: {
        using V = kw::PolylineValues;
        const std::size_t vertices = PolylineVertexValues(kind, type == kTypeLWPolyLine, arrays[V::kX],
                                                          arrays[V::kY], arrays[V::kZ], arrays[V::kBulge]);
        arrays[V::kVertexCount][0] = static_cast<double>(vertices);
        const int flags = FirstSlot(kind, 70);
        arrays[V::kFlags][0] = flags >= 0 ? kind.RealValue(flags) : 0.0;
        ValuesToWorld(*entity, type, vertices,
                      [arrays](int index, std::size_t row) -> double& { return arrays[index][row]; });
        break;
    }
    case kTypeSpline:
        // Splines are few, and their stated counts are checked (and a mismatch reported) as every
        // query of them does.
        return GetCommonEntitiesParam(entity, type, nullptr, arrays, nullptr);
    default:
        break;
    }
    return 0;
}
