// The drawing object: construction, clearing and the removal family. Records are owned by the lists
// that hold them; their texts belong to the drawing's storage, which is released as
// a whole when the drawing is cleared.
#include "KwDxf.h"
#include "PendingRecord.h"
#include "Records.h"

#include <limits>

using namespace kw::dxf;

// Sets up the drawing, empties it and answers simple questions about what it holds. Clear and the
// destructor both end in ClearDataAll, which hands each record list to its own removal method and
// then puts counters, positions and flags back to their starting values. The text storage is
// released last, because the records' texts lie in it. The queries walk the lists from head to
// tail and return copies, so their results outlive a later clearing.
CKwDxf::CKwDxf()
    : m_storage(std::make_unique<kw::dxf::TextStorage>()), m_pending(std::make_unique<PendingRecord>()),
      m_commonPending(std::make_unique<PendingRecord>()) {
    constexpr double largest = std::numeric_limits<double>::max();
    // The box starts inside out: the lows in 0 to 2 at the largest double, the highs in 3 to 5 at
    // its negative. A first x of 5 then gives min 5 and max 5. numeric_limits::min() would not do
    // for the highs, being a tiny positive number.
    for (int axis = 0; axis < 3; ++axis) {
        m_extents[axis] = largest;
        m_extents[axis + 3] = -largest;
    }
    Alloc_ColorIndex();
}

// Clearing here, while every member still exists, removes the records before their storage
// whatever the order in which the members are destroyed.
CKwDxf::~CKwDxf() {
    Release_ColorIndex();
    ClearDataAll();
}

int CKwDxf::Clear() {
    return ClearDataAll();
}

int CKwDxf::ClearDataAll() {
    RemoveListHeader(m_listHeader);
    RemoveListClasses(m_listClasses);
    RemoveListTables(m_listTables);
    RemoveListBlocks(m_listBlocks);
    RemoveListEntities(m_listEntities);
    RemoveListObjects(m_listObjects);
    m_otherSections.clear();
    m_handleCounter = m_handleBase = 0;
    m_handleBaseKnown = false;
    m_listBlockStack.RemoveAll();
    RemoveListEntities(m_listHistoryOld);
    RemoveListEntities(m_listHistoryNew);
    // A default position refers to no entity, so none of these keeps a place in a list that has
    // been emptied.
    m_historyOld.MoveTo(EntityPosition());
    m_historyNew.MoveTo(EntityPosition());
    m_blocks.MoveTo(EntityPosition());
    constexpr double largest = std::numeric_limits<double>::max();
    for (int axis = 0; axis < 3; ++axis) {
        m_extents[axis] = largest;
        m_extents[axis + 3] = -largest;
    }
    m_data = EntityCursor();
    m_version = -1;
    m_entitiesSectionRead = false;
    m_extentsWhileReading = false;
    m_readInserts.clear();
    // Nothing refers into the storage any more.
    m_storage->Clear();
    return 0;
}

int CKwDxf::RemoveListHeader(kw::PtrList<HeaderRecord>& list) {
    list.RemoveAll();
    return 0;
}

int CKwDxf::RemoveListClasses(kw::PtrList<GroupRecord>& list) {
    list.RemoveAll();
    return 0;
}

int CKwDxf::RemoveListTablesEntries(kw::PtrList<TableEntry>& list) {
    list.RemoveAll();
    return 0;
}

int CKwDxf::RemoveListTables(kw::PtrList<TableRecord>& list) {
    for (auto& table : list)
        RemoveListTablesEntries(table->entries);
    list.RemoveAll();
    return 0;
}

int CKwDxf::RemoveListBlocksSub(EntityList& list) {
    return RemoveListEntities(list);
}

// Each block's entities go through RemoveListEntities before the block itself is destroyed, so
// they are treated like those of the main list.
int CKwDxf::RemoveListBlocks(kw::PtrList<BlockRecord>& list) {
    for (auto& block : list)
        RemoveListBlocksSub(block->entities);
    list.RemoveAll();
    return 0;
}

void CKwDxf::ResetQueryState(Entity& entity) {
    entity.m_mismatchReported = false;
}

int CKwDxf::RemoveListEntities(EntityList& list) {
    for (auto& entity : list)
        ResetQueryState(*entity);
    list.RemoveAll();
    return 0;
}

// A null position removes nothing and still returns 0. Any other must belong to this list. It is
// passed by value, so the caller's copy no longer names an entry afterwards.
int CKwDxf::RemoveListEntitiesAt(EntityList& list, EntityPosition position) {
    if (!position)
        return 0;
    ResetQueryState(*list.GetAt(position));
    list.RemoveAt(position);
    return 0;
}

int CKwDxf::RemoveListObjects(kw::PtrList<ObjectRecord>& list) {
    list.RemoveAll();
    return 0;
}

std::unique_ptr<Entity> CKwDxf::NewEntity() {
    return std::make_unique<Entity>();
}

std::size_t CKwDxf::StorageBytes() const {
    return m_storage->BytesReserved();
}

std::size_t CKwDxf::EntityCount() const {
    return m_listEntities.GetCount();
}

std::vector<CKwDxf::EntityMark> CKwDxf::EntityMarks() const {
    std::vector<EntityMark> marks;
    marks.reserve(m_listEntities.GetCount());
    for (const auto& entity : m_listEntities)
        marks.push_back({entity->m_id, entity->m_selected});
    return marks;
}

// Only adds to the selection: an entity that is not wanted keeps its mark, and one already
// selected is counted again. Entities inside blocks are not asked about.
std::size_t CKwDxf::SelectEntitiesWhere(const std::function<bool(std::uint32_t id)>& wanted) {
    std::size_t selected = 0;
    for (const auto& entity : m_listEntities)
        if (wanted(entity->m_id)) {
            entity->m_selected = true;
            ++selected;
        }
    return selected;
}

std::size_t CKwDxf::BlockCount() const {
    return m_listBlocks.GetCount();
}

std::vector<std::string> CKwDxf::BlockNames() const {
    std::vector<std::string> names;
    names.reserve(m_listBlocks.GetCount());
    for (const auto& block : m_listBlocks)
        names.emplace_back(block->Name());
    return names;
}

// An absent variable and one whose first value is empty both give an empty string.
std::string CKwDxf::HeaderValue(std::string_view name) const {
    for (const auto& variable : m_listHeader)
        if (variable->present && variable->name == name)
            return std::string(variable->Value(0));
    return {};
}
