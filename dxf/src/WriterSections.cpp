// Saving a drawing: the file, the section order and the pairs of HEADER, CLASSES, TABLES, BLOCKS and
// OBJECTS. Every stored text is written as it was read; only $HANDSEED is raised above the handles of
// created entities that reached it (Handles.cpp).
#include "KwDxf.h"
#include "Records.h"

#include "WriterOutput.h"
#include "WriterRecord.h"

using kw::dxf::RecordOpening;
using kw::dxf::WriteRecord;

namespace {

constexpr char kSaveComment[] = "BELMORAN Quadrel Ver 1.0.0.0 for DXF2008";
// The group code of a section's name pair and of a header variable's name pair.
constexpr int kNameCode = 2;
constexpr int kVariableCode = 9;
// The slot of a TABLE record that holds the table's name.
constexpr int kTableNameSlot = 2;

} // namespace

int CKwDxf::Save(const char* path) {
    CKwDxfReplacement replacement;
    if (!replacement.Create(path))
        return -1;
    CKwDxfOutput file(replacement.Descriptor());
    WriteComment(file, kSaveComment);
    if (!IsHeaderSkipped())
        WriteHeader(file, m_listHeader);
    WriteClasses(file, m_listClasses);
    WriteTables(file, m_listTables);
    WriteBlocks(file, m_listBlocks);
    // A stop leaves the file as it was: the fresh file is dropped with the replacement.
    if (WriteEntities(file, m_listEntities, true) != 0)
        return -1;
    WriteObjects(file, m_listObjects);
    for (const kw::dxf::OtherSection& section : m_otherSections) {
        WriteStartSection(file);
        WriteGroupValue(file, kNameCode, section.name);
        for (std::size_t group = 0; group < section.codes.size(); ++group)
            WriteGroupValue(file, section.codes[group], section.values[group]);
        WriteEndSection(file);
    }
    WriteEOF(file);
    if (!file.Flush() || !replacement.Commit())
        return -1;
    return 0;
}

bool CKwDxf::IsHeaderSkipped() const {
    // A HEADER section without "$ACADVER" makes a reading skip CLASSES, TABLES, BLOCKS and OBJECTS. A
    // drawing read from a file without HEADER has no variables but may have those sections; writing
    // an empty HEADER for it would lose them at the next opening, so it is saved without HEADER, as it
    // was read. A drawing with nothing to lose keeps every section.
    for (const auto& variable : m_listHeader)
        if (variable->present)
            return false;
    return !(m_listClasses.IsEmpty() && m_listTables.IsEmpty() && m_listBlocks.IsEmpty() &&
             m_listObjects.IsEmpty() && m_otherSections.empty());
}

int CKwDxf::WriteGroupValue(CKwDxfOutput& file, int code, std::string_view value) {
    file.WriteGroup(code, value);
    return 0;
}

int CKwDxf::WriteComment(CKwDxfOutput& file, const char* text) {
    file.WriteComment(text);
    return 0;
}

int CKwDxf::WriteStartSection(CKwDxfOutput& file) {
    file.WriteGroup(0, "SECTION");
    return 0;
}

int CKwDxf::WriteEndSection(CKwDxfOutput& file) {
    file.WriteGroup(0, "ENDSEC");
    return 0;
}

int CKwDxf::WriteEOF(CKwDxfOutput& file) {
    file.WriteGroup(0, "EOF");
    return 0;
}

int CKwDxf::WriteCommonFormat(CKwDxfOutput& file, const GroupRecord& record) {
    WriteRecord(file, record, RecordOpening::kPlain);
    return 0;
}

int CKwDxf::WriteHeader(CKwDxfOutput& file, const kw::PtrList<kw::dxf::HeaderRecord>& list) {
    WriteStartSection(file);
    WriteGroupValue(file, kNameCode, "HEADER");
    const std::string seed = SavedHandleSeed();
    for (const auto& variable : list) {
        if (!variable->present)
            continue;
        if (variable->named)
            WriteGroupValue(file, kVariableCode, variable->name);
        const bool raised = !seed.empty() && variable->named && variable->name == "$HANDSEED";
        for (std::size_t group = 0; group < variable->values.size() && group < variable->codes.size();
             ++group)
            WriteGroupValue(file, variable->codes[group],
                            raised && group == 0 ? std::string_view(seed)
                                                 : std::string_view(variable->values[group]));
    }
    WriteEndSection(file);
    return 0;
}

int CKwDxf::WriteClasses(CKwDxfOutput& file, const kw::PtrList<GroupRecord>& list) {
    WriteStartSection(file);
    WriteGroupValue(file, kNameCode, "CLASSES");
    for (const auto& record : list)
        WriteRecord(file, *record, RecordOpening::kKeyword, "CLASS");
    WriteEndSection(file);
    return 0;
}

int CKwDxf::WriteTables(CKwDxfOutput& file, const kw::PtrList<kw::dxf::TableRecord>& list) {
    WriteStartSection(file);
    WriteGroupValue(file, kNameCode, "TABLES");
    for (const auto& table : list) {
        WriteRecord(file, table->table, RecordOpening::kKeyword, "TABLE");
        std::string_view tableName = table->table.Value(kTableNameSlot);
        for (const auto& entry : table->entries) {
            // An entry that lost its name pair but kept other groups takes its table's name, so that its
            // groups stay its own; an entry with nothing at all writes nothing.
            if (!WriteRecord(file, entry->entry, RecordOpening::kNamed, tableName))
                continue;
            WriteTables_Symbols(file, entry->kind);
        }
        WriteGroupValue(file, 0, "ENDTAB");
    }
    WriteEndSection(file);
    return 0;
}

int CKwDxf::WriteBlocks(CKwDxfOutput& file, const kw::PtrList<kw::dxf::BlockRecord>& list) {
    WriteStartSection(file);
    WriteGroupValue(file, kNameCode, "BLOCKS");
    for (const auto& block : list) {
        WriteRecord(file, block->block, RecordOpening::kKeyword, "BLOCK");
        WriteEntities(file, block->entities, false);
        WriteRecord(file, block->endBlock, RecordOpening::kKeyword, "ENDBLK");
    }
    WriteEndSection(file);
    return 0;
}

int CKwDxf::WriteObjects(CKwDxfOutput& file, const kw::PtrList<kw::dxf::ObjectRecord>& list) {
    WriteStartSection(file);
    WriteGroupValue(file, kNameCode, "OBJECTS");
    for (const auto& object : list)
        if (WriteRecord(file, object->object, RecordOpening::kNamed))
            WriteObjects_Kinds(file, object->kinds);
    WriteEndSection(file);
    return 0;
}

int CKwDxf::WriteObjects_Kinds(CKwDxfOutput& file, const std::vector<GroupRecord>& kinds) {
    for (const GroupRecord& kind : kinds)
        WriteCommonFormat(file, kind);
    return 0;
}
