// The drawing pass's queries: a view repaints every entity of the drawing on every frame, so what it
// reads of each is taken in as few walks over the entity's records as its drawing needs.
#include "KwDxf.h"
#include "OneRowValues.h"

using namespace kw::dxf;

namespace {

// The first slot with the code in the record's template, or -1.
int FirstSlot(const GroupRecord& record, int code) {
    const GroupTemplate* kind = record.Template();
    return kind ? kind->FindSlotFrom(code, 0) : -1;
}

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

// The vertices of a polyline: x, y, z (zero for a lightweight one) and bulge, then the closing flags
// and the vertex count in the first elements of arrays 4 and 5.
void PolylineValues(const GroupRecord& kind, bool lightweight, double* const* arrays) {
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
        arrays[0][i] = row[0];
        arrays[1][i] = row[1];
        arrays[2][i] = row[2];
        arrays[3][i] = row[3];
    }
    const int flags = FirstSlot(kind, 70);
    arrays[4][0] = flags >= 0 ? kind.RealValue(flags) : 0.0;
    arrays[5][0] = static_cast<double>(vertices.size());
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
    params.color = PackedColor(entity->m_common);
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
    case kTypePolyLine:
        PolylineValues(kind, type == kTypeLWPolyLine, arrays);
        break;
    case kTypeSpline:
        // Splines are few, and their stated counts are checked (and a mismatch reported) as every
        // query of them does.
        return GetCommonEntitiesParam(entity, type, nullptr, arrays, nullptr);
    default:
        break;
    }
    return 0;
}
