// The entity kinds with sub-records: LWPOLYLINE vertices, POLYLINE with VERTEX and SEQEND, SPLINE
// knots, control and fit points, and MLINE with its vertices, segments, elements and areas.
//
// A kind states how many sub-records follow (groups 90, 72, 73, 74, ...). Sub-records are read while
// the entity still has groups and each one takes some: a count larger than what the file holds never
// creates records for groups that are not there, so a bad count costs nothing. A sub-record ends at
// the group that starts the next one (or the next list), so every group between stays its own.
#include "KwDxf.h"
#include "LineReader.h"
#include "LineReaderPair.h"
#include "Records.h"

#include <algorithm>

using namespace kw::dxf;

namespace {

int StatedCount(const GroupRecord& record, int code) {
    return std::max(0, TextToInteger(record.ValueOfCode(code)));
}

// Room for the stated number of sub-records, so that a list is not left with the slack of growing;
// a stated count larger than any drawing's is not trusted with memory.
void Reserve(std::vector<GroupRecord>& list, int stated) {
    constexpr int kLargestReserve = 1 << 16;
    list.reserve(static_cast<std::size_t>(std::clamp(stated, 0, kLargestReserve)));
}

} // namespace

int CKwDxf::ReadEntities_LWPOLYLINE(Entity& entity, LineReader& file) {
    GroupRecord& polyline = entity.m_kind;
    int start = ReadingVersion() < 5 ? 90 : 100;
    ReadCommonFormat(polyline, file, true, start, {10}, 0, 6);
    int vertices = StatedCount(polyline, 90);
    std::vector<GroupRecord>& list = polyline.Children(kVertexList);
    Reserve(list, vertices);
    for (int i = 0; i < vertices && m_code != 0; ++i) {
        GroupRecord vertex(kLWPolyLineVertex);
        // The extrusion (210) ends the last vertex too: a mirrored outline (extrusion 0, 0, -1) keeps
        // its extrusion in the polyline's slot.
        const std::uint64_t before = m_pairCount;
        ReadCommonFormat(vertex, file, true, 10, {10, 210});
        if (m_pairCount == before)
            break;
        list.push_back(std::move(vertex));
    }
    m_childrenBefore = 1u << kVertexList;
    ReadCommonFormat(polyline, file, true, 210, {}, 6, 3);
    return 0;
}

int CKwDxf::ReadList(std::vector<GroupRecord>& list, const GroupTemplate& kind, int stated, LineReader& file,
                     int startCode, std::initializer_list<int> stopCodes) {
    const bool counted = stated >= 0;
    for (int i = 0; (!counted || i < stated) && m_code != 0; ++i) {
        if (!counted && m_code != startCode)
            break;
        GroupRecord record(kind);
        const std::uint64_t before = m_pairCount;
        ReadCommonFormat(record, file, true, startCode, stopCodes);
        if (m_pairCount == before)
            break;
        list.push_back(std::move(record));
    }
    return 0;
}

int CKwDxf::ReadEntities_VERTEX(std::vector<GroupRecord>& list, LineReader& file) {
    while (CurrentIs(0, "VERTEX")) {
        GroupRecord vertex(kVertex);
        ReadCommonFormat(vertex, file, true, 0);
        list.push_back(std::move(vertex));
    }
    return 0;
}

int CKwDxf::ReadEntities_SEQEND(std::vector<GroupRecord>& list, LineReader& file) {
    GroupRecord seqend(kSeqend);
    if (CurrentIs(0, "SEQEND"))
        ReadCommonFormat(seqend, file, true, 0);
    else
        // The polyline ended without its SEQEND; the record still closes it when it is written.
        seqend.SetSlotText(*m_storage, 0, "SEQEND");
    list.push_back(std::move(seqend));
    return 0;
}

int CKwDxf::ReadEntities_POLYLINE(Entity& entity, LineReader& file) {
    GroupRecord& polyline = entity.m_kind;
    ReadCommonFormat(polyline, file, true, CoordinateStartCode());
    ReadEntities_VERTEX(polyline.Children(kVertexList), file);
    ReadEntities_SEQEND(polyline.Children(kSeqendList), file);
    return 0;
}

int CKwDxf::ReadEntities_SPLINE(Entity& entity, LineReader& file) {
    GroupRecord& spline = entity.m_kind;
    ReadCommonFormat(spline, file, true, 100, {40, 10, 11});
    // A spline that states no count (some writers give none) has as many as come.
    auto stated = [&spline](int code) {
        return spline.IsPresent(spline.FindSlot(code)) ? StatedCount(spline, code) : -1;
    };
    int knots = stated(72);
    int controls = stated(73);
    int fits = stated(74);
    Reserve(spline.Children(kKnotList), knots);
    Reserve(spline.Children(kControlList), controls);
    Reserve(spline.Children(kFitList), fits);
    ReadList(spline.Children(kKnotList), kSplineKnot, knots, file, 40, {40, 10, 11});
    ReadList(spline.Children(kControlList), kSplineControl, controls, file, 10, {10, 11});
    ReadList(spline.Children(kFitList), kSplineFit, fits, file, 11, {11});
    return 0;
}

int CKwDxf::ReadEntities_MLINE(Entity& entity, LineReader& file) {
    GroupRecord& mline = entity.m_kind;
    ReadCommonFormat(mline, file, true, 100, {11});
    int vertices = StatedCount(mline, 72);
    int elements = StatedCount(mline, 73);
    for (int i = 0; i < vertices && m_code != 0; ++i) {
        const std::uint64_t before = m_pairCount;
        ReadEntities_MLINE_VERTEX(mline.Children(kVertexList), file, elements);
        if (m_pairCount == before) {
            mline.Children(kVertexList).pop_back();
            break;
        }
    }
    return 0;
}

int CKwDxf::ReadEntities_MLINE_VERTEX(std::vector<GroupRecord>& list, LineReader& file, int elements) {
    GroupRecord vertex(kMLineVertex);
    ReadCommonFormat(vertex, file, true, 11, {74, 11});
    for (int i = 0; i < elements && m_code != 0 && m_code != 11; ++i) {
        const std::uint64_t before = m_pairCount;
        ReadEntities_MLINE_SEGMENT(vertex.Children(kSegmentList), file);
        if (m_pairCount == before) {
            vertex.Children(kSegmentList).pop_back();
            break;
        }
    }
    list.push_back(std::move(vertex));
    return 0;
}

int CKwDxf::ReadEntities_MLINE_SEGMENT(std::vector<GroupRecord>& list, LineReader& file) {
    GroupRecord segment(kMLineSegment);
    ReadEntities_MLINE_ELEMENT(segment.Children(kElementList), file);
    ReadEntities_MLINE_AREA(segment.Children(kAreaList), file);
    list.push_back(std::move(segment));
    return 0;
}

int CKwDxf::ReadEntities_MLINE_ELEMENT(std::vector<GroupRecord>& list, LineReader& file) {
    GroupRecord element(kMLineElement);
    ReadCommonFormat(element, file, true, 74, {41, 75, 11, 74});
    int values = StatedCount(element, 74);
    ReadList(element.Children(kElementDataList), kMLineElementData, values, file, 41, {41, 75, 11, 74});
    list.push_back(std::move(element));
    return 0;
}

int CKwDxf::ReadEntities_MLINE_AREA(std::vector<GroupRecord>& list, LineReader& file) {
    GroupRecord area(kMLineArea);
    ReadCommonFormat(area, file, true, 75, {42, 11, 74, 75});
    int values = StatedCount(area, 75);
    ReadList(area.Children(kElementDataList), kMLineAreaData, values, file, 42, {42, 11, 74, 75});
    list.push_back(std::move(area));
    return 0;
}
