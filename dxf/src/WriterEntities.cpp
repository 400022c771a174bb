// Saving entities: the common record, then the kind record and its sub-records in the order a reader
// expects them (LWPOLYLINE vertices between its head and its extrusion, POLYLINE vertices and SEQEND,
// SPLINE knots, control and fit points, MLINE vertices with their segments).
#include "KwDxf.h"
#include "Records.h"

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
    // Top-level entities are what a save's progress counts.
    const std::uint64_t total = framing ? list.GetCount() : 0;
    std::uint64_t written = 0;
    for (const auto& entity : list) {
        if (framing && !ReportEntityProgress(written++, total))
            return -1;
        const GroupRecord& kind = entity->m_kind;
        kw::dxf::LayoutWriting common;
        common.elsewhereHere = kind.Layout() == nullptr;
        if (!WriteRecord(file, entity->m_common, RecordOpening::kNamed, {}, 0, 1 << 30, common))
            continue;
        const kw::dxf::GroupTemplate* kindTemplate = kind.Template();
        if (kindTemplate == nullptr)
            continue;
        if (kindTemplate == &kw::dxf::kLWPolyLine)
            WriteEntities_LWPOLYLINE(file, kind, entity->m_common);
        else if (kindTemplate == &kw::dxf::kPolyLine)
            WriteEntities_POLYLINE(file, kind, entity->m_common);
        else if (kindTemplate == &kw::dxf::kSpline)
            WriteEntities_SPLINE(file, kind, entity->m_common);
        else if (kindTemplate == &kw::dxf::kMLine)
            WriteEntities_MLINE(file, kind, entity->m_common);
        else if (kindTemplate == &kw::dxf::kInsert)
            WriteEntities_INSERT(file, kind, entity->m_common);
        else
            WriteEntities_LINE(file, kind, entity->m_common);
    }
    if (framing && !ReportEntityProgress(total, total))
        return -1;
    if (framing)
        WriteEndSection(file);
    return 0;
}

int CKwDxf::WriteEntities_LINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common) {
    kw::dxf::WriteKindRecord(file, kind, common, m_version);
    return 0;
}

int CKwDxf::WriteEntities_INSERT(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common) {
    const auto& attributes = kind.Children(kw::dxf::kAttributeList);
    const auto& seqends = kind.Children(kw::dxf::kAttributeSeqendList);
    auto writeList = [&](int list) {
        if (list == kw::dxf::kAttributeList)
            for (const GroupRecord& attribute : attributes)
                WriteRecord(file, attribute, RecordOpening::kKeyword, "ATTRIB");
        else if (list == kw::dxf::kAttributeSeqendList)
            for (const GroupRecord& seqend : seqends)
                WriteRecord(file, seqend, RecordOpening::kKeyword, "SEQEND");
    };
    if (!kw::dxf::WriteLaidOutKind(file, kind, common, 2, writeList)) {
        kw::dxf::WriteKindRecord(file, kind, m_version);
        writeList(kw::dxf::kAttributeList);
        writeList(kw::dxf::kAttributeSeqendList);
    }
    // A reference whose group 66 says attributes follow ends with a SEQEND, also when the file lacked
    // one: a reader otherwise takes the next entity for one of its attributes.
    if (seqends.empty() && kw::dxf::TextToInteger(kind.ValueOfCode(kAttributesFollowCode)) == 1)
        file.WriteGroup(0, "SEQEND");
    return 0;
}

int CKwDxf::WriteEntities_LWPOLYLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common) {
    auto writeVertices = [&](int list) {
        if (list != kw::dxf::kVertexList)
            return;
        for (const GroupRecord& vertex : kind.Children(kw::dxf::kVertexList))
            WriteCommonFormat(file, vertex);
    };
    if (kw::dxf::WriteLaidOutKind(file, kind, common, 1, writeVertices))
        return 0;
    kw::dxf::WriteKindRecord(file, kind, m_version, 0, kLWPolyLineHeadSlots);
    writeVertices(kw::dxf::kVertexList);
    WriteRecord(file, kind, RecordOpening::kPlain, {}, kLWPolyLineHeadSlots);
    return 0;
}

int CKwDxf::WriteEntities_POLYLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common) {
    auto writeList = [&](int list) {
        if (list == kw::dxf::kVertexList) {
            for (const GroupRecord& vertex : kind.Children(kw::dxf::kVertexList))
                WriteRecord(file, vertex, RecordOpening::kKeyword, "VERTEX");
            return;
        }
        if (list != kw::dxf::kSeqendList)
            return;
        // A POLYLINE always ends with its SEQEND, also when the file lacked one, so that the entity
        // after it is not read as a vertex.
        const auto& seqends = kind.Children(kw::dxf::kSeqendList);
        if (seqends.empty())
            file.WriteGroup(0, "SEQEND");
        for (const GroupRecord& seqend : seqends)
            WriteRecord(file, seqend, RecordOpening::kKeyword, "SEQEND");
    };
    if (kw::dxf::WriteLaidOutKind(file, kind, common, 2, writeList))
        return 0;
    kw::dxf::WriteKindRecord(file, kind, m_version);
    writeList(kw::dxf::kVertexList);
    writeList(kw::dxf::kSeqendList);
    return 0;
}

int CKwDxf::WriteEntities_SPLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common) {
    auto writeList = [&](int list) {
        if (list >= kw::dxf::RecordChildren::kListCount)
            return;
        for (const GroupRecord& point : kind.Children(list))
            WriteCommonFormat(file, point);
    };
    if (kw::dxf::WriteLaidOutKind(file, kind, common, 3, writeList))
        return 0;
    kw::dxf::WriteKindRecord(file, kind, m_version);
    for (int list : {kw::dxf::kKnotList, kw::dxf::kControlList, kw::dxf::kFitList})
        writeList(list);
    return 0;
}

int CKwDxf::WriteEntities_MLINE(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common) {
    auto writeVertices = [&](int list) {
        if (list != kw::dxf::kVertexList)
            return;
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
    };
    if (kw::dxf::WriteLaidOutKind(file, kind, common, 1, writeVertices))
        return 0;
    kw::dxf::WriteKindRecord(file, kind, m_version);
    writeVertices(kw::dxf::kVertexList);
    return 0;
}
