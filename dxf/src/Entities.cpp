// ENTITIES (and block bodies): the section loop, the common part and the simple kinds.
#include "KwDxf.h"
#include "LineReaderPair.h"

#include <algorithm>

using namespace kw::dxf;

int CKwDxf::HandOverStartCode(const GroupTemplate& kind, int startCode, int firstSlot, int slotCount) const {
    if (ReadingVersion() >= 5 || m_code == 0 || m_code == startCode)
        return startCode;
    int last = slotCount < 0 ? kind.count : std::min(kind.count, firstSlot + slotCount);
    for (int slot = firstSlot; slot < last; ++slot)
        if (kind.codes[slot] == m_code)
            return m_code;
    return startCode;
}

int CKwDxf::ReadEntities_Common(GroupRecord& common, LineReader& file) {
    if (ReadingVersion() < 5)
        return ReadCommonFormat(common, file, true, 0, {10, 100, 39, 66, 2, 90, 210});
    return ReadCommonFormat(common, file, true, 0, {100, 170, 340, -2, 0});
}

int CKwDxf::ReadEntities_Simple(Entity& entity, const GroupTemplate& kind, LineReader& file, int startCode,
                                std::initializer_list<int> stopCodes) {
    entity.m_kind = GroupRecord(kind);
    return ReadCommonFormat(entity.m_kind, file, true, HandOverStartCode(kind, startCode), stopCodes);
}

int CKwDxf::ReadEntities_LINE(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kLine, file, CoordinateStartCode());
}
int CKwDxf::ReadEntities_ARC(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kArc, file, CoordinateStartCode());
}
int CKwDxf::ReadEntities_CIRCLE(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kCircle, file, CoordinateStartCode());
}
int CKwDxf::ReadEntities_POINT(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kPoint, file, CoordinateStartCode());
}
int CKwDxf::ReadEntities_ELLIPSE(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kEllipse, file, CoordinateStartCode());
}
int CKwDxf::ReadEntities_RAY(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kRay, file, CoordinateStartCode());
}
int CKwDxf::ReadEntities_INSERT(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kInsert, file, 100);
}
int CKwDxf::ReadEntities_TEXT(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kText, file, 100);
}
int CKwDxf::ReadEntities_MTEXT(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kMText, file, 100);
}
int CKwDxf::ReadEntities_SOLID(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, kSolid, file, 100);
}
int CKwDxf::ReadEntities_3DFACE(Entity& entity, LineReader& file) {
    return ReadEntities_Simple(entity, k3DFace, file, 100);
}

namespace {

using KindReader = int (CKwDxf::*)(Entity&, LineReader&);

struct KindEntry {
    std::string_view name;
    KindReader reader;
};

} // namespace

int CKwDxf::ReadEntities(EntityList& target, LineReader& file) {
    // The kinds that are kept; every other entity is read past and dropped.
    static const KindEntry kKinds[] = {
        {"LINE", &CKwDxf::ReadEntities_LINE},         {"ARC", &CKwDxf::ReadEntities_ARC},
        {"CIRCLE", &CKwDxf::ReadEntities_CIRCLE},     {"LWPOLYLINE", &CKwDxf::ReadEntities_LWPOLYLINE},
        {"SPLINE", &CKwDxf::ReadEntities_SPLINE},     {"INSERT", &CKwDxf::ReadEntities_INSERT},
        {"POINT", &CKwDxf::ReadEntities_POINT},       {"ELLIPSE", &CKwDxf::ReadEntities_ELLIPSE},
        {"POLYLINE", &CKwDxf::ReadEntities_POLYLINE}, {"RAY", &CKwDxf::ReadEntities_RAY},
        {"TEXT", &CKwDxf::ReadEntities_TEXT},         {"MTEXT", &CKwDxf::ReadEntities_MTEXT},
        {"SOLID", &CKwDxf::ReadEntities_SOLID},       {"3DFACE", &CKwDxf::ReadEntities_3DFACE},
        {"MLINE", &CKwDxf::ReadEntities_MLINE},
    };
    RemoveListEntities(target);
    std::uint32_t number = 0;
    for (;;) {
        if (m_code != 0 && GetGroupValueCode(file) != 0)
            break;
        if (CurrentIs(0, "ENDSEC") || CurrentIs(0, "ENDBLK") || CurrentIs(0, "EOF"))
            break;
        auto entity = NewEntity();
        entity->m_id = ++number;
        ReadEntities_Common(entity->m_common, file);
        std::string_view name;
        const bool named = entity->m_common.FindValue(kCommonName, name);
        const KindEntry* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                             [name](const KindEntry& entry) { return entry.name == name; });
        if (kind == std::end(kKinds) || !named) {
            // Not kept: the rest of its groups are read and dropped.
            while (m_code != 0)
                if (GetGroupValueCode(file) != 0)
                    break;
        } else {
            (this->*kind->reader)(*entity, file);
            Entity* kept = entity.get();
            target.AddTail(std::move(entity));
            if (m_extentsWhileReading)
                AddReadEntityExtents(kept);
        }
        if (CurrentIs(0, "ENDSEC") || CurrentIs(0, "EOF"))
            break;
    }
    m_entityNumber = number;
    m_handleCounter = number + 10000;
    return 0;
}
