// OBJECTS: nine kinds kept as records for writing back, a list of known kinds skipped whole.
#include "KwDxf.h"

#include <algorithm>
#include <string_view>

using namespace kw::dxf;

namespace {

using ObjectReader = int (CKwDxf::*)(std::vector<GroupRecord>&, LineReader&);

constexpr std::string_view kSkippedObjects[] = {
    "ACAD_PROXY_OBJECT",
    "ACDBPLACEHOLDER",
    "DATATABLE",
    "DIMASSOC",
    "FIELD",
    "GROUP",
    "IDBUFFER",
    "IMAGEDEF",
    "IMAGEDEF_REACTOR",
    "LAYER_INDEX",
    "LAYER_FILTER",
    "LIGHTLIST",
    "OBJECT_PTR",
    "PLOTSETTINGS",
    "RASTERVARIABLES",
    "RENDER",
    "RENDERENVIRONMENT",
    "MENTALRAYRENDERSETTINGS",
    "RENDERGLOBAL",
    "SECTIONMANAGER",
    "INDEX",
    "FILTER",
    "SORTENTSTABLE",
    "SUNSTUDY",
    "UNDERLAYDEFINITION",
    "VBA_PROJECT",
    "WIPEOUTVARIABLES",
};

} // namespace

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
    while (!CurrentIs(0, "ENDSEC") && !CurrentIs(0, "EOF")) {
        auto object = std::make_unique<ObjectRecord>();
        ReadCommonFormat(object->object, file, true, 0, {100});
        std::string_view name = object->object.Value(0);
        const KeptObject* kept = std::find_if(std::begin(kKept), std::end(kKept),
                                              [name](const KeptObject& entry) { return entry.name == name; });
        if (kept != std::end(kKept) && object->object.IsPresent(0)) {
            if ((this->*kept->reader)(object->kinds, file) == 0)
                list.AddTail(std::move(object));
        } else if (std::find(std::begin(kSkippedObjects), std::end(kSkippedObjects), name) !=
                       std::end(kSkippedObjects) &&
                   object->object.IsPresent(0)) {
            FindEndSection(file);
        }
    }
    return 0;
}

int CKwDxf::ReadObjects_DICTIONARY(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kDictionary);
    ReadCommonFormat(kinds.back(), file, true, 100);
    while (m_code != 0) {
        GroupRecord entry(kDictionaryEntry);
        ReadCommonFormat(entry, file, true, 3);
        // An entry that ran into the next object holds nothing of this dictionary's.
        if (m_code != 0)
            kinds.push_back(std::move(entry));
    }
    return 0;
}

int CKwDxf::ReadObjects_ACDBDICTIONARYWDFLT(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kDictionaryWithDefault);
    ReadCommonFormat(kinds.back(), file, true, 100);
    kinds.emplace_back(kDictionaryWithDefaultEntry);
    ReadCommonFormat(kinds.back(), file, true, 3, {3});
    return 0;
}

int CKwDxf::ReadObjects_DICTIONARYVAR(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kDictionaryVar);
    return ReadCommonFormat(kinds.back(), file, true, 100);
}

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

int CKwDxf::ReadObjects_MLINESTYLE(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kMLineStyle);
    ReadCommonFormat(kinds.back(), file, true, 100);
    const GroupRecord& style = kinds.front();
    if (!style.IsPresent(style.FindSlot(71)))
        return 0;
    int elements = std::max(0, TextToInteger(style.ValueOfCode(71)));
    for (int i = 0; i < elements && m_code != 0; ++i) {
        GroupRecord element(kMLineStyleElement);
        ReadCommonFormat(element, file, true, 49);
        kinds.push_back(std::move(element));
    }
    return 0;
}

int CKwDxf::ReadObjects_TABLESTYLE(std::vector<GroupRecord>& kinds, LineReader& file) {
    kinds.emplace_back(kTableStyle);
    ReadCommonFormat(kinds.back(), file, true, 100, {7});
    while (m_code != 0) {
        GroupRecord cell(kTableStyleCell);
        ReadCommonFormat(cell, file, true, 7, {7});
        kinds.push_back(std::move(cell));
    }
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
