// The drawing pass's queries: a view repaints every entity of the drawing on every frame, so what it
// reads of each is taken in as few walks over the entity's records as its drawing needs.
#include "KwDxf.h"
#include "RecordValues.h"
#include "Records.h"

using namespace kw::dxf;

namespace {

// One row of values: values[i] becomes the number of the group with codes[i], 0 when it is absent.
template <int Count>
void Row(const GroupRecord& record, const int (&codes)[Count], double* const* arrays,
         const int (&into)[Count]) {
    int slots[Count];
    double row[Count] = {};
    for (int i = 0; i < Count; ++i)
        slots[i] = FirstSlot(record, codes[i]);
    record.RealValues(slots, Count, row);
    for (int i = 0; i < Count; ++i)
        arrays[into[i]][0] = row[i];
}

} // namespace

int CKwDxf::GetDataDrawParams(DrawParams& params) {
    const Entity* entity = m_dataEntity;
    if (entity == nullptr)
        return -1;
    params.type = m_dataType;
    params.count = m_dataCount;
    params.id = entity->m_id;
    params.selected = entity->m_selected;
    params.color = DisplayColor(entity->m_common, PlacingColors{});
    return 0;
}

int CKwDxf::GetDataDrawValues(unsigned int type, unsigned int count, double* const* arrays) {
    Entity* entity = m_dataEntity;
    if (entity == nullptr || count == 0 || !entity->HasKind())
        return 0;
    const GroupRecord& kind = entity->m_kind;
    switch (type) {
    case kTypeLine:
    case kTypeArc:
    case kTypeCircle:
        // The kinds most drawings are made of, read as the general query reads them; their values
        // lie in the first seven arrays.
        if (double row[13]; OneRowValues(*entity, type, row))
            for (int index = 0; index < 7; ++index)
                arrays[index][0] = row[index];
        break;
    case kTypeRay:
        Row(kind, {10, 20, 30, 11, 21, 31}, arrays, {0, 1, 2, 3, 4, 5});
        break;
    case kTypePoint:
        Row(kind, {10, 20, 30}, arrays, {0, 1, 2});
        break;
    case kTypeEllipse:
        Row(kind, {10, 20, 30, 11, 21, 31, 40, 41, 42}, arrays, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        break;
    case kTypeLWPolyLine:
    case kTypePolyLine: {
        arrays[5][0] = static_cast<double>(
            PolylineVertexValues(kind, type == kTypeLWPolyLine, arrays[0], arrays[1], arrays[2], arrays[3]));
        const int flags = FirstSlot(kind, 70);
        arrays[4][0] = flags >= 0 ? kind.RealValue(flags) : 0.0;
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
