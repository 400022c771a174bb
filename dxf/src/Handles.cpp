// Handles of created entities. Each is above every handle the drawing holds and below none its
// $HANDSEED promises to others, so that no two records of a saved drawing share one; a save writes a
// $HANDSEED above every handle it writes. In a drawing without handles created entities have none:
// a reader makes up handles for such a drawing's records, and one of ours could be one of those.
#include "KwDxf.h"
#include "RecordGroups.h"
#include "RecordLayout.h"
#include "Records.h"

#include <algorithm>
#include <charconv>

using namespace kw::dxf;

namespace {

// The codes that give a record its own handle (105 in DIMSTYLE entries).
bool IsHandleCode(int code) {
    return code == 5 || code == 105;
}

void NoteLargest(std::string_view text, std::uint64_t& largest) {
    std::uint64_t handle;
    if (ParseHandle(text, handle))
        largest = std::max(largest, handle);
}

// The largest handle of a record and its sub-records, in slots and in groups without one.
void NoteLargest(const GroupRecord& record, std::uint64_t& largest) {
    if (!record.Template())
        return;
    for (int index = 0, present = record.PresentCount(); index < present; ++index)
        if (IsHandleCode(record.Code(record.PresentSlot(index))))
            NoteLargest(record.PresentValue(index), largest);
    layout::Item item;
    for (layout::Reader items(record.Layout()); items.Next(item);)
        if (item.tag == layout::kExtra && IsHandleCode(item.code))
            NoteLargest(item.text, largest);
    if (!record.HasChildren())
        return;
    for (int list = 0; list < RecordChildren::kListCount; ++list)
        for (const GroupRecord& child : record.Children(list))
            NoteLargest(child, largest);
}

void NoteLargest(const kw::PtrList<Entity>& entities, std::uint64_t& largest) {
    for (const auto& entity : entities) {
        NoteLargest(entity->m_common, largest);
        NoteLargest(entity->m_kind, largest);
    }
}

std::string HexText(std::uint64_t value) {
    char text[17];
    char* end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    std::transform(text, end, text,
                   [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    return std::string(text, end);
}

} // namespace

std::uint64_t CKwDxf::LargestHandle() const {
    std::uint64_t largest = 0;
    NoteLargest(m_listEntities, largest);
    for (const auto& block : m_listBlocks) {
        NoteLargest(block->block, largest);
        NoteLargest(block->endBlock, largest);
        NoteLargest(block->entities, largest);
    }
    for (const auto& table : m_listTables) {
        NoteLargest(table->table, largest);
        for (const auto& entry : table->entries) {
            NoteLargest(entry->entry, largest);
            NoteLargest(entry->kind, largest);
        }
    }
    for (const auto& object : m_listObjects) {
        NoteLargest(object->object, largest);
        for (const GroupRecord& kind : object->kinds)
            NoteLargest(kind, largest);
    }
    return largest;
}

std::string CKwDxf::NewHandle() {
    // Found once, when the first entity is created: a drawing that is only read pays nothing.
    if (!m_handleBaseKnown) {
        std::uint64_t seed = 0;
        ParseHandle(HeaderValue("$HANDSEED"), seed);
        m_handleBase = m_handleCounter = std::max(LargestHandle(), seed > 0 ? seed - 1 : 0);
        m_handleBaseKnown = true;
    }
    if (m_handleBase == 0)
        return {};
    return HexText(++m_handleCounter);
}

std::string CKwDxf::SavedHandleSeed() const {
    // Only a created entity still in the drawing holds a handle above those the drawing had: a seed
    // stays as read (also one that was too low already) while none does.
    std::uint64_t seed = 0;
    if (m_handleCounter == m_handleBase || !ParseHandle(HeaderValue("$HANDSEED"), seed))
        return {};
    const std::uint64_t largest = LargestHandle();
    return largest > m_handleBase && largest >= seed ? HexText(largest + 1) : std::string();
}
