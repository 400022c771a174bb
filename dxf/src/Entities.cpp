// ENTITIES (and block bodies): the section loop, the common part and the simple kinds.
#include "KwDxf.h"
#include "LineReader.h"
#include "LineReaderPair.h"
#include "PendingRecord.h"
#include "Records.h"

#include <algorithm>

using namespace kw::dxf;

// Hands the kind's own groups on while the common ones are read: m_handOver takes its template
// from m_openKind, so ReadEntities sets that pointer before it calls here.
int CKwDxf::ReadEntities_Common(GroupRecord& common, LineReader& file) {
    // The common part ends at the first group its kind takes and it cannot (the string of a TEXT
    // written before its colour), or at a stop code.
    m_handOver = m_openKind ? m_openKind->Template() : nullptr;
    // Below version 5 the common part is also ended by groups that open a kind's own data, such as
    // the coordinate 10 or the block name 2. From 5 on, the subclass marker 100 usually ends it.
    if (ReadingVersion() < 5)
        return ReadCommonFormat(common, file, true, 0, {10, 100, 39, 66, 2, 90, 210});
    return ReadCommonFormat(common, file, true, 0, {100, 170, 340, -2, 0});
}

int CKwDxf::ReadEntities_Simple(Entity& entity, const GroupTemplate&, LineReader& file, int startCode,
                                std::initializer_list<int> stopCodes) {
    return ReadCommonFormat(entity.m_kind, file, true, startCode, stopCodes);
}

int CKwDxf::ReadEntities_Other(Entity& entity, LineReader& file) {
    return ReadCommonFormat(entity.m_kind, file, true, 100);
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
    ReadEntities_Simple(entity, kInsert, file, 100);
    // The attributes (ATTRIB ... SEQEND) of a reference whose group 66 says they follow belong to it.
    if (TextToInteger(entity.m_kind.ValueOfCode(66)) != 1)
        return 0;
    std::vector<GroupRecord>& attributes = entity.m_kind.Children(kAttributeList);
    // Each read stops at the next group 0 and leaves it current, so the loop can test for another
    // ATTRIB without reading ahead. An INSERT followed directly by SEQEND keeps an empty list.
    while (CurrentIs(0, "ATTRIB")) {
        attributes.emplace_back(kNamedRecord);
        ReadCommonFormat(attributes.back(), file, true, 0);
    }
    // A missing SEQEND leaves its list empty here, whereas ReadEntities_SEQEND makes up a closing
    // record for a POLYLINE.
    if (CurrentIs(0, "SEQEND")) {
        GroupRecord seqend(kSeqend);
        ReadCommonFormat(seqend, file, true, 0);
        entity.m_kind.Children(kAttributeSeqendList).push_back(std::move(seqend));
    }
    return 0;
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

// Ties an entity name to its reader and template. The two must match, because the record is built
// from the template before the reader fills it.
struct KindEntry {
    std::string_view name;
    KindReader reader;
    const GroupTemplate* kind;
};

} // namespace

// Replaces the contents of target with the entities up to ENDSEC, ENDBLK or EOF. It returns 0
// however the loop ends; the number read is left in m_entityNumber.
int CKwDxf::ReadEntities(EntityList& target, LineReader& file) {
    // The kinds with queries; every other entity is kept with all its groups in a record of kOther.
    static const KindEntry kKinds[] = {
        {"LINE", &CKwDxf::ReadEntities_LINE, &kLine},
        {"ARC", &CKwDxf::ReadEntities_ARC, &kArc},
        {"CIRCLE", &CKwDxf::ReadEntities_CIRCLE, &kCircle},
        {"LWPOLYLINE", &CKwDxf::ReadEntities_LWPOLYLINE, &kLWPolyLine},
        {"SPLINE", &CKwDxf::ReadEntities_SPLINE, &kSpline},
        {"INSERT", &CKwDxf::ReadEntities_INSERT, &kInsert},
        {"POINT", &CKwDxf::ReadEntities_POINT, &kPoint},
        {"ELLIPSE", &CKwDxf::ReadEntities_ELLIPSE, &kEllipse},
        {"POLYLINE", &CKwDxf::ReadEntities_POLYLINE, &kPolyLine},
        {"RAY", &CKwDxf::ReadEntities_RAY, &kRay},
        {"TEXT", &CKwDxf::ReadEntities_TEXT, &kText},
        {"MTEXT", &CKwDxf::ReadEntities_MTEXT, &kMText},
        {"SOLID", &CKwDxf::ReadEntities_SOLID, &kSolid},
        {"3DFACE", &CKwDxf::ReadEntities_3DFACE, &k3DFace},
        {"MLINE", &CKwDxf::ReadEntities_MLINE, &kMLine},
    };
    static const KindEntry kOtherEntry = {{}, &CKwDxf::ReadEntities_Other, &kOther};
    RemoveListEntities(target);
    std::uint32_t number = 0;
    for (;;) {
        // The previous entity's reader normally stops on the next group 0, which is then used as
        // it stands. A new pair is fetched only when the current one is something else, as it is
        // on entry after a section's name.
        if (m_code != 0 && GetGroupValueCode(file) != 0)
            break;
        if (CurrentIs(0, "ENDSEC") || CurrentIs(0, "ENDBLK") || CurrentIs(0, "EOF"))
            break;
        std::string_view name = m_value;
        const KindEntry* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                             [name](const KindEntry& entry) { return entry.name == name; });
        // Only a group 0 can name a kind. A stray pair such as 8 with the value LINE, a layer's
        // name, is kept as kOther and not read as a line.
        if (kind == std::end(kKinds) || m_code != 0)
            kind = &kOtherEntry;
        auto entity = NewEntity();
        // Identifiers run from 1 in file order and start again with each list, so they are unique
        // only within target. ModifyDelete finds its entity by this number.
        entity->m_id = ++number;
        entity->m_kind = GroupRecord(*kind->kind);
        m_openCommon = &entity->m_common;
        m_openKind = &entity->m_kind;
        // The common values stay pending from here to Commit, since a common group can still
        // arrive among the kind's own, like a colour after the string of a TEXT.
        m_commonPending->Load(entity->m_common);
        ReadEntities_Common(entity->m_common, file);
        (this->*kind->reader)(*entity, file);
        if (m_code != 0) {
            // Groups after what the kind's lists hold (more knots than a spline states) stay the
            // entity's, after its lists.
            m_childrenBefore = (1u << RecordChildren::kListCount) - 1;
            // The slot range starts past the last slot and holds none, so these groups cannot
            // overwrite a value the template already has. The mask above has one bit for each
            // child list; three lists would give 7.
            ReadCommonFormat(entity->m_kind, file, true, m_code, {}, entity->m_kind.Count(), 0);
        }
        m_commonPending->Commit(entity->m_common, *m_storage);
        m_openCommon = nullptr;
        m_openKind = nullptr;
        // The move below leaves entity empty, so the plain pointer is taken first; the list owns
        // the record from then on.
        Entity* kept = entity.get();
        target.AddTail(std::move(entity));
        if (m_extentsWhileReading)
            AddReadEntityExtents(kept);
        if (CurrentIs(0, "ENDSEC") || CurrentIs(0, "EOF"))
            break;
    }
    m_entityNumber = number;
    return 0;
}
