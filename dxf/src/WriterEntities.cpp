// Saving entities: the common record, then the kind record and its sub-records in the order a reader
// expects them (LWPOLYLINE vertices between its head and its extrusion, POLYLINE vertices and SEQEND,
// SPLINE knots, control and fit points, MLINE vertices with their segments).
#include "KwDxf.h"

#include "WriterOutput.h"
#include "WriterRecord.h"

using kw::dxf::RecordOpening;
using kw::dxf::WriteRecord;

namespace {

// An LWPOLYLINE record's slots before its vertices (100, 90, 70, 43, 38, 39); the extrusion follows them.
constexpr int kLWPolyLineHeadSlots = 6;
// The INSERT group that says ATTRIB entities and a SEQEND follow.
constexpr int kAttributesFollowCode = 66;

} // namespace

int CKwDxf::WriteEntities(CKwDxfOutput& file, const EntityList& list, bool framing) {
    if (framing) {
        WriteStartSection(file);
        WriteGroupValue(file, 2, "ENTITIES");
    }
    for (const auto& entity : list) {
        if (!WriteRecord(file, entity->m_common, RecordOpening::kNamed))
            continue;
        const kw::dxf::GroupTemplate* kind = entity->m_kind.Template();
        if (kind == nullptr)
            continue;
        if (kind == &kw::dxf::kLWPolyLine)
            WriteEntities_LWPOLYLINE(file, entity->m_kind);
        else if (kind == &kw::dxf::kPolyLine)
            WriteEntities_POLYLINE(file, entity->m_kind);
        else if (kind == &kw::dxf::kSpline)
            WriteEntities_SPLINE(file, entity->m_kind);
        else if (kind == &kw::dxf::kMLine)
            WriteEntities_MLINE(file, entity->m_kind);
        else if (kind == &kw::dxf::kInsert)
            WriteEntities_INSERT(file, entity->m_kind);
        else
            WriteEntities_LINE(file, entity->m_kind);
    }
    if (framing)
        WriteEndSection(file);
    return 0;
}

int CKwDxf::WriteEntities_LINE(CKwDxfOutput& file, const GroupRecord& kind) {
    kw::dxf::WriteKindRecord(file, kind, m_version);
    return 0;
}

int CKwDxf::WriteEntities_INSERT(CKwDxfOutput& file, const GroupRecord& kind) {
    WriteEntities_LINE(file, kind);
    // An INSERT whose group 66 says attributes follow was followed by ATTRIB entities and a SEQEND,
    // which are not kept; the SEQEND is written again so that the saved reference is complete (a
    // reader otherwise takes the next entity for one of its attributes).
    if (kw::dxf::TextToInteger(kind.ValueOfCode(kAttributesFollowCode)) == 1)
        file.WriteGroup(0, "SEQEND");
    return 0;
}

int CKwDxf::WriteEntities_LWPOLYLINE(CKwDxfOutput& file, const GroupRecord& kind) {
    kw::dxf::WriteKindRecord(file, kind, m_version, 0, kLWPolyLineHeadSlots);
    for (const GroupRecord& vertex : kind.Children(kw::dxf::kVertexList))
        WriteCommonFormat(file, vertex);
    WriteRecord(file, kind, RecordOpening::kPlain, {}, kLWPolyLineHeadSlots);
    return 0;
}

int CKwDxf::WriteEntities_POLYLINE(CKwDxfOutput& file, const GroupRecord& kind) {
    kw::dxf::WriteKindRecord(file, kind, m_version);
    for (const GroupRecord& vertex : kind.Children(kw::dxf::kVertexList))
        WriteRecord(file, vertex, RecordOpening::kKeyword, "VERTEX");
    // A POLYLINE always ends with its SEQEND, also when the file lacked one, so that the entity after it
    // is not read as a vertex.
    const auto& seqends = kind.Children(kw::dxf::kSeqendList);
    if (seqends.empty())
        file.WriteGroup(0, "SEQEND");
    for (const GroupRecord& seqend : seqends)
        WriteRecord(file, seqend, RecordOpening::kKeyword, "SEQEND");
    return 0;
}

int CKwDxf::WriteEntities_SPLINE(CKwDxfOutput& file, const GroupRecord& kind) {
    kw::dxf::WriteKindRecord(file, kind, m_version);
    for (int list : {kw::dxf::kKnotList, kw::dxf::kControlList, kw::dxf::kFitList})
        for (const GroupRecord& point : kind.Children(list))
            WriteCommonFormat(file, point);
    return 0;
}

int CKwDxf::WriteEntities_MLINE(CKwDxfOutput& file, const GroupRecord& kind) {
    kw::dxf::WriteKindRecord(file, kind, m_version);
    for (const GroupRecord& vertex : kind.Children(kw::dxf::kVertexList)) {
        WriteCommonFormat(file, vertex);
        for (const GroupRecord& segment : vertex.Children(kw::dxf::kSegmentList)) {
            for (int list : {kw::dxf::kElementList, kw::dxf::kAreaList}) {
                for (const GroupRecord& parameters : segment.Children(list)) {
                    WriteCommonFormat(file, parameters);
                    for (const GroupRecord& data : parameters.Children(kw::dxf::kElementDataList))
                        WriteCommonFormat(file, data);
                }
            }
        }
    }
    return 0;
}
