// TABLES (symbol tables kept for writing back) and BLOCKS (block definitions with their entities).
#include "KwDxf.h"
#include "LineReaderPair.h"

#include <string_view>

using namespace kw::dxf;

namespace {

// The kind record of a table entry, by table kind and the version's reading rules; null when the
// version or the kind has none.
const GroupTemplate* TableKindTemplate(int kind, int version) {
    if (version < 5 || version > 7)
        return nullptr;
    switch (kind) {
    case 0:
        return &kAppId;
    case 1:
        return version == 5 ? &kBlockRecord5 : &kBlockRecord6;
    case 2:
        return &kDimStyle;
    case 3:
        return &kLayer;
    case 4:
        return &kLType;
    case 5:
        return &kStyle;
    case 6:
        return &kUcs;
    case 7:
        return &kView;
    case 8:
        return version == 5 ? &kVPort5 : &kVPort6;
    default:
        return nullptr;
    }
}

} // namespace

int CKwDxf::GetTablesSymbolEnum(const char* name) {
    static constexpr std::string_view kNames[] = {"APPID", "BLOCK_RECORD", "DIMSTYLE", "LAYER", "LTYPE",
                                                  "STYLE", "UCS",          "VIEW",     "VPORT"};
    if (name == nullptr)
        return -1;
    for (int kind = 0; kind < static_cast<int>(std::size(kNames)); ++kind)
        if (kNames[kind] == name)
            return kind;
    return -1;
}

int CKwDxf::ReadTables(LineReader& file) {
    RemoveListTables(m_listTables);
    for (;;) {
        do {
            if (GetGroupValueCode(file) != 0)
                return 0;
            if (CurrentIs(0, "ENDSEC"))
                return 0;
        } while (!CurrentIs(0, "TABLE"));

        auto table = std::make_unique<TableRecord>();
        ReadCommonFormat(table->table, file, true, 0);
        std::string name(table->table.Value(2));
        int kind = GetTablesSymbolEnum(name.c_str());
        while (!CurrentIs(0, "ENDTAB")) {
            if (CurrentIs(0, "ENDSEC") || CurrentIs(0, "EOF"))
                break;
            auto entry = std::make_unique<TableEntry>();
            int entryResult = ReadTables_Symbols(entry->entry, file, true, 0);
            const GroupTemplate* kindTemplate = TableKindTemplate(kind, ReadingVersion());
            if (kindTemplate == nullptr)
                return -1;
            entry->kind = GroupRecord(*kindTemplate);
            int kindResult = entryResult == 0 ? ReadTables_Symbols(entry->kind, file, false, 0) : -1;
            table->entries.AddTail(std::move(entry));
            if (kindResult != 0)
                break;
        }
        bool readOn = true;
        while (readOn && !CurrentIs(0, "ENDTAB") && !CurrentIs(0, "ENDSEC"))
            readOn = GetGroupValueCode(file) == 0;
        m_listTables.AddTail(std::move(table));
        if (!readOn || CurrentIs(0, "ENDSEC"))
            return 0;
    }
}

int CKwDxf::ReadBlocks(LineReader& file) {
    RemoveListBlocks(m_listBlocks);
    // An ENDBLK that ends at the next BLOCK (files without subclass markers) leaves that pair
    // current; it starts the next block instead of being read past.
    bool pairIsCurrent = false;
    for (;;) {
        if (!pairIsCurrent && GetGroupValueCode(file) != 0)
            return 0;
        pairIsCurrent = false;
        if (CurrentIs(0, "ENDSEC"))
            return 0;
        auto block = std::make_unique<BlockRecord>();
        ReadCommonFormat(block->block, file, true, 0);
        if (m_code == 4 && GetGroupValueCode(file) != 0) {
            m_listBlocks.AddTail(std::move(block));
            return 0;
        }
        if (m_code == 0 && !CurrentIs(0, "ENDBLK"))
            ReadEntities(block->entities, file);
        ReadCommonFormat(block->endBlock, file, true, 0);
        m_listBlocks.AddTail(std::move(block));
        if (CurrentIs(0, "ENDSEC"))
            return 0;
        pairIsCurrent = CurrentIs(0, "BLOCK");
    }
}
