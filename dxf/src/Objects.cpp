// OBJECTS: nine kinds kept in records of their templates, every other object with all its groups in
// a record without slots, for writing back.
#include "KwDxf.h"
#include "LineReader.h"
#include "LineReaderPair.h"
#include "Records.h"

#include <algorithm>
#include <string_view>

using namespace kw::dxf;

namespace {

using ObjectReader = int (CKwDxf::*)(std::vector<GroupRecord>&, LineReader&);

} // namespace

// Empties the list, then reads one object per turn until the current pair is ENDSEC or EOF. The
// groups before the first 100 go to the object's common record, and the name in group 0 then picks
// the reader for the rest from kKept. The code leans on one pair of look-ahead in m_code: each
// reader leaves the pair it stopped at as the current one for the next. The return value is 0 also
// when the input ends early, and the objects read up to then stay in the list.
int CKwDxf::ReadObjects(kw::PtrList<ObjectRecord>& list, LineReader& file) {
    struct KeptObject {
        std::string_view name;
        ObjectReader reader;
    };
    static const KeptObject kKept[] = {
        {"DICTIONARY", &CKwDxf::ReadObjects_DICTIONARY},
        {"ACDBDICTIONARYWDFLT", &CKwDxf::ReadObjects_ACDBDICTIONARYWDFLT},
        {"DICTIONARYVAR", &CKwDxf::ReadObjects_DICTIONARYVAR},
        {"LAYOUT", &CKwDxf::ReadObjects_LAYOUT},
        {"MATERIAL", &CKwDxf::ReadObjects_MATERIAL},
        {"MLINESTYLE", &CKwDxf::ReadObjects_MLINESTYLE},
        {"TABLESTYLE", &CKwDxf::ReadObjects_TABLESTYLE},
        {"VISUALSTYLE", &CKwDxf::ReadObjects_VISUALSTYLE},
        {"XRECORD", &CKwDxf::ReadObjects_XRECORD},
    };
    RemoveListObjects(list);
    if (m_code != 0 && GetGroupValueCode(file) != 0)
        return 0;
    while (!CurrentIs(0, "ENDSEC") && !CurrentIs(0, "EOF")) {
        auto object = std::make_unique<ObjectRecord>();
        const std::uint64_t before = m_pairCount;
        ReadCommonFormat(object->object, file, true, 0, {100});
        std::string_view name = object->object.Value(0);
        const KeptObject* kept = std::find_if(std::begin(kKept), std::end(kKept),
                                              [name](const KeptObject& entry) { return entry.name == name; });
        if (kept != std::end(kKept) && object->object.IsPresent(0)) {
            (this->*kept->reader)(object->kinds, file);
        } else {
            object->kinds.emplace_back(kOther);
            ReadCommonFormat(object->kinds.back(), file, true, 100);
        }
        if (m_pairCount == before && GetGroupValueCode(file) != 0)
            break;
        list.AddTail(std::move(object));
    }
    return 0;
}

// The dictionary's own record goes first into kinds and takes the groups before the first 3; every
// entry then follows as a record of its own, in the order of the input.
int CKwDxf::ReadObjects_DICTIONARY(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kDictionary);
    ReadCommonFormat(kinds.back(), file, true, 100, {3});
    ReadObjectList(kinds, kDictionaryEntry, 3, file);
    return 0;
}

int CKwDxf::ReadObjects_ACDBDICTIONARYWDFLT(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kDictionaryWithDefault);
    ReadCommonFormat(kinds.back(), file, true, 100, {3});
    ReadObjectList(kinds, kDictionaryWithDefaultEntry, 3, file);
    return 0;
}

int CKwDxf::ReadObjects_DICTIONARYVAR(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kDictionaryVar);
    return ReadCommonFormat(kinds.back(), file, true, 100);
}

// The groups fall into two records divided by the second group 100. The first call stops at that
// pair without using it up, so that the layout record can begin with it.
int CKwDxf::ReadObjects_LAYOUT(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kLayoutPlotSettings);
    ReadCommonFormat(kinds.back(), file, true, 100, {100});
    kinds.emplace_back(kLayout);
    return ReadCommonFormat(kinds.back(), file, true, 100);
}

int CKwDxf::ReadObjects_MATERIAL(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kMaterial);
    return ReadCommonFormat(kinds.back(), file, true, 100);
}

// Group 49 opens each element, so it ends the style's own record as well as the element before it.
int CKwDxf::ReadObjects_MLINESTYLE(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kMLineStyle);
    ReadCommonFormat(kinds.back(), file, true, 100, {49});
    ReadObjectList(kinds, kMLineStyleElement, 49, file);
    return 0;
}

// Group 7 opens each cell's groups. The same code has to be given as the stop of the first record
// and as the start of the list, or the first cell would be taken into the style.
int CKwDxf::ReadObjects_TABLESTYLE(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kTableStyle);
    ReadCommonFormat(kinds.back(), file, true, 100, {7});
    ReadObjectList(kinds, kTableStyleCell, 7, file);
    return 0;
}

int CKwDxf::ReadObjects_VISUALSTYLE(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kVisualStyle);
    return ReadCommonFormat(kinds.back(), file, true, 100);
}

int CKwDxf::ReadObjects_XRECORD(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kXRecord);
    return ReadCommonFormat(kinds.back(), file, true, 100);
}

// Reads entries that each begin with startCode and end before the next one, until a group 0 opens
// the next object. With startCode 49, two runs of groups that each open with 49 give two records.
// When a call uses up no pair, the current pair cannot start an entry; the loop ends there, and
// the empty entry is not appended.
void CKwDxf::ReadObjectList(std::vector<GroupRecord>& kinds, const GroupTemplate& kind, int startCode,
                            LineReader& file) {
    while (m_code != 0) {
        GroupRecord entry(kind);
        const std::uint64_t before = m_pairCount;
        ReadCommonFormat(entry, file, true, startCode, {startCode});
        if (m_pairCount == before)
            return;
        kinds.push_back(std::move(entry));
    }
}
