// TABLES (symbol tables kept for writing back) and BLOCKS (block definitions with their entities).
#include "KwDxf.h"
#include "LineReader.h"
#include "LineReaderPair.h"
#include "Records.h"

#include <string_view>

using namespace kw::dxf;

namespace {

// The kind record of a table entry, by table kind and the version's reading rules: drawings before
// version 5 have the groups of version 5 without subclass markers; a table kind without a template
// keeps its entries' groups in a record without slots.
const GroupTemplate& TableKindTemplate(int kind, int version) {
    const bool five = version <= 5;
    switch (kind) {
    case 0:
        return kAppId;
    case 1:
        return five ? kBlockRecord5 : kBlockRecord6;
    case 2:
        return kDimStyle;
    case 3:
        return kLayer;
    case 4:
        return kLType;
    case 5:
        return kStyle;
    case 6:
        return kUcs;
    case 7:
        return kView;
    case 8:
        return five ? kVPort5 : kVPort6;
    default:
        return kOther;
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
        const GroupTemplate& kind = TableKindTemplate(GetTablesSymbolEnum(name.c_str()), ReadingVersion());
        while (m_code == 0 && !CurrentIs(0, "ENDTAB") && !CurrentIs(0, "ENDSEC") && !CurrentIs(0, "EOF")) {
            auto entry = std::make_unique<TableEntry>();
            entry->kind = GroupRecord(kind);
            // The entry's common groups end at the first group of its kind.
            m_handOver = &kind;
            ReadCommonFormat(entry->entry, file, true, 0);
            ReadCommonFormat(entry->kind, file, true, 100);
            table->entries.AddTail(std::move(entry));
        }
        m_listTables.AddTail(std::move(table));
        if (!CurrentIs(0, "ENDTAB"))
            return 0;
    }
}

int CKwDxf::ReadBlocks(LineReader& file) {
    RemoveListBlocks(m_listBlocks);
    // The pair that ends a block's ENDBLK starts what follows it.
    bool pairIsCurrent = false;
    for (;;) {
        if (!pairIsCurrent && GetGroupValueCode(file) != 0)
            return 0;
        pairIsCurrent = false;
        if (CurrentIs(0, "ENDSEC") || CurrentIs(0, "EOF"))
            return 0;
        auto block = std::make_unique<BlockRecord>();
        const std::uint64_t before = m_pairCount;
        ReadCommonFormat(block->block, file, true, 0);
        if (m_code == 0 && !CurrentIs(0, "ENDBLK") && !CurrentIs(0, "ENDSEC") && !CurrentIs(0, "EOF"))
            ReadEntities(block->entities, file);
        if (CurrentIs(0, "ENDBLK"))
            ReadCommonFormat(block->endBlock, file, true, 0);
        m_listBlocks.AddTail(std::move(block));
        if (CurrentIs(0, "ENDSEC") || CurrentIs(0, "EOF"))
            return 0;
        pairIsCurrent = m_code == 0 && m_pairCount != before;
    }
}
