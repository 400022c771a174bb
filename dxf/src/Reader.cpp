// Opening a drawing: the top-level loop over sections and the section dispatcher.
#include "KwDxf.h"
#include "LineReader.h"
#include "LineReaderPair.h"
#include "Records.h"

using namespace kw::dxf;

int CKwDxf::Open(const char* path) {
    LineReader file;
    file.SetProgress(&m_progress);
    m_readFromBinary = m_cutShort = false;
    if (!file.Open(path)) {
        m_openFailure = file.Failure();
        return -1;
    }
    ClearDataAll();
    m_sectionFound = false;
    ReadFile(file);
    file.ReportEnd();
    m_readFromBinary = file.IsBinary();
    m_cutShort = file.RanOut();
    const bool stopped = file.Stopped();
    file.Close();
    // Text, or bytes, without a single section is no drawing: refused rather than shown (and later
    // saved) as an empty one. A stopped reading keeps nothing of what it read.
    if (!m_sectionFound || stopped) {
        ClearDataAll();
        m_readFromBinary = m_cutShort = false;
        m_openFailure = stopped ? OpenFailure::kCancelled : OpenFailure::kNoSection;
        return -1;
    }
    m_openFailure = OpenFailure::kNone;
    // Entity boxes were taken while reading; block references and the drawing extents end here.
    FinishReadExtents();
    BuildLayerColors();
    return 0;
}

int CKwDxf::ReadingVersion() const {
    return m_version > 7 ? 7 : m_version;
}

int CKwDxf::ReadFile(LineReader& file) {
    int status = 0;
    m_code = 0;
    m_value = std::string_view();
    // A section that ends at the next one's start (a HEADER without ENDSEC) leaves that pair current.
    bool pairIsCurrent = false;
    for (;;) {
        if (!pairIsCurrent && GetGroupValueCode(file) != 0)
            return 0;
        pairIsCurrent = false;
        if (CurrentIs(0, "EOF"))
            return 0;
        if (CurrentIs(0, "SECTION")) {
            ReadSection(file, status);
            pairIsCurrent = CurrentIs(0, "SECTION");
        }
        if (CurrentIs(0, "EOF"))
            return 0;
    }
}

int CKwDxf::ReadSection(LineReader& file, int& status) {
    if (GetGroupValueCode(file) != 0 || m_code != 2)
        return 0;
    m_sectionFound = true;
    std::string_view name = m_value;
    if (name == "HEADER") {
        status = ReadHeader(file);
    } else if (name == "CLASSES" || name == "TABLES" || name == "BLOCKS" || name == "OBJECTS") {
        if (name == "CLASSES")
            ReadClasses(file);
        else if (name == "TABLES")
            ReadTables(file);
        else if (name == "BLOCKS")
            ReadBlocks(file);
        else
            ReadObjects(m_listObjects, file);
    } else if (name == "ENTITIES") {
        m_extentsWhileReading = true;
        if (!m_entitiesSectionRead) {
            ReadEntities(m_listEntities, file);
        } else {
            // A drawing split into several ENTITIES sections keeps all of them, numbered on as one.
            std::uint32_t before = m_entityNumber;
            EntityList more;
            ReadEntities(more, file);
            while (!more.IsEmpty()) {
                auto entity = more.Release(more.GetHeadPosition());
                entity->m_id += before;
                m_listEntities.AddTail(std::move(entity));
            }
            m_entityNumber += before;
        }
        m_entitiesSectionRead = true;
        m_extentsWhileReading = false;
    } else {
        OtherSection& section = m_otherSections.emplace_back();
        section.name.assign(name);
        while (GetGroupValueCode(file) == 0 && !CurrentIs(0, "ENDSEC") && !CurrentIs(0, "EOF") &&
               !CurrentIs(0, "SECTION")) {
            section.codes.push_back(m_code);
            section.values.emplace_back(m_value);
        }
    }
    return 0;
}
