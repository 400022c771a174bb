// Erasing entities takes with them what only they owned and the references other records held to
// them, so that a saved drawing points at nothing that is gone. Every record changed is kept as it was
// before and after, for the application's undo and redo.
#include "KwDxf.h"
#include "RecordGroups.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

using namespace kw::dxf;

namespace kw::dxf {

// What one erase changed outside the erased entities, as pairs of states: ApplyReferenceChanges
// puts back before for undo and after for redo. Blocks, tables and other sections are found by
// their index, which holds because the erase removes none of them.
class ReferenceChanges {
public:
    // The largest std::size_t, which no real block index reaches.
    static constexpr std::size_t kTopLevel = static_cast<std::size_t>(-1);
    struct ObjectChange {
        std::size_t index; // its place in the OBJECTS list before the erase
        std::unique_ptr<ObjectRecord> before;
        std::unique_ptr<ObjectRecord> after; // null for an object the erase removed
    };
    // Entities of the drawing are found by identifier because their places shift as entities are
    // erased and restored. Inside a block, block and member are counted places and id is not used
    // for the search.
    struct EntityChange {
        std::size_t block; // kTopLevel for an entity of the drawing, found by its identifier
        std::size_t member;
        std::uint32_t id;
        std::unique_ptr<Entity> before;
        std::unique_ptr<Entity> after;
    };
    // Both states are present for an entry, since entries are edited and not removed.
    struct EntryChange {
        std::size_t table;
        std::size_t entry;
        std::unique_ptr<TableEntry> before;
        std::unique_ptr<TableEntry> after;
    };
    std::vector<ObjectChange> objects; // by ascending index
    std::vector<EntityChange> entities;
    std::vector<EntryChange> entries;
    struct SectionChange {
        std::size_t section;
        OtherSection before;
        OtherSection after;
    };
    std::vector<SectionChange> sections;

    // Decides whether RemoveReferencesTo keeps the set at all, so a new list of changes has to be
    // tested here too or its changes are lost.
    bool Empty() const { return objects.empty() && entities.empty() && entries.empty() && sections.empty(); }
};

// Defined here because deleting needs the complete class, which the header's pointer type does not
// have.
void ReferenceChangesDeleter::operator()(ReferenceChanges* changes) const {
    delete changes;
}

// A handle's number; false for a text that is none, and for the null handle 0.
bool ParseHandle(std::string_view text, std::uint64_t& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    // Sixteen hexadecimal digits fill 64 bits exactly, so the shifts below cannot push a digit
    // out.
    if (text.empty() || text.size() > 16)
        return false;
    value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        // For "1F" the value is 1 after the first digit, then 1 * 16 + 15 = 31.
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value != 0;
}

// Adds to handles without clearing it, so ModifyDeleteSelected can gather several entities in one
// list. It has to run before the entity is deleted, as the handles are read from its records.
void CollectEntityHandles(const Entity& entity, std::vector<std::uint64_t>& handles) {
    std::uint64_t handle = 0;
    if (ParseHandle(entity.m_common.Value(kCommonHandle), handle))
        handles.push_back(handle);
    if (!entity.m_kind.HasChildren())
        return;
    // Vertices, attributes and SEQEND records have handles of their own that other records may
    // name. Only direct sub-records are searched, and the first readable group 5 of each is taken
    // as its handle.
    for (int list = 0; list < RecordChildren::kListCount; ++list)
        for (const GroupRecord& child : entity.m_kind.Children(list))
            for (const RecordGroup& group : RecordGroupsOf(child))
                if (group.HasValue() && group.code == 5 && ParseHandle(group.text, handle)) {
                    handles.push_back(handle);
                    break;
                }
}

} // namespace kw::dxf

namespace {

using Handles = std::unordered_set<std::uint64_t>;

// Groups whose value is the handle of another record.
bool IsPointerCode(int code) {
    // The gap from 370 to 389 matters: 370 is a lineweight, and a number there must not be taken
    // for a handle. A record's own handle, group 5, is not a pointer either, so editing leaves it
    // alone.
    return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481;
}

// Handles are compared as numbers, so "1f" and "001F" name the same record. Text that is no
// handle, and the null handle, are not gone.
bool IsGone(const Handles& gone, std::string_view text) {
    std::uint64_t handle;
    return ParseHandle(text, handle) && gone.count(handle) != 0;
}

// Looks through the template's filled slots first and then through the extra groups, which have no
// slot, straight in the stored layout. This spares most records the expansion into a group list
// that EditGroups needs.
bool RefersTo(const GroupRecord& record, const Handles& gone) {
    if (!record.Template())
        return false;
    for (int index = 0, present = record.PresentCount(); index < present; ++index)
        if (IsPointerCode(record.Code(record.PresentSlot(index))) && IsGone(gone, record.PresentValue(index)))
            return true;
    layout::Item item;
    for (layout::Reader items(record.Layout()); items.Next(item);)
        if (item.tag == layout::kExtra && IsPointerCode(item.code) && IsGone(gone, item.text))
            return true;
    return false;
}

// Takes the references to gone records out of one record's groups, by what the record is: a member
// of a group, an entry of a sort table (with its sort handle), a boundary source of a hatch (with
// the count before it), a pointer in an application group ("{ACAD_REACTORS" ...) go; any other
// pointer becomes the null handle. True when anything changed.
bool EditGroups(GroupRecord& record, TextStorage& storage, std::string_view kind, const Handles& gone) {
    if (!RefersTo(record, gone))
        return false;
    std::vector<RecordGroup> groups = RecordGroupsOf(record);
    std::vector<RecordGroup> kept;
    kept.reserve(groups.size());
    bool inApplicationGroup = false;
    // SIZE_MAX means that no count is open.
    std::size_t sourceCount = SIZE_MAX; // a hatch boundary's count of source objects, in kept
    for (std::size_t index = 0; index < groups.size(); ++index) {
        RecordGroup& group = groups[index];
        if (!group.HasValue()) {
            kept.push_back(std::move(group));
            continue;
        }
        // A 102 that begins with a brace opens an application group, and the next 102 without one
        // closes it.
        if (group.code == 102)
            inApplicationGroup = !group.text.empty() && group.text[0] == '{';
        // A 97 is about to be appended, so its place will be kept.size(): with 12 groups kept it
        // lands at 12. Any following 330 leaves the count open, and any other code closes it.
        if (group.code != 330)
            sourceCount = group.code == 97 ? kept.size() : SIZE_MAX;
        if (group.code == 102 || !IsPointerCode(group.code) || !IsGone(gone, group.text)) {
            kept.push_back(std::move(group));
            continue;
        }
        if (inApplicationGroup || (kind == "GROUP" && group.code == 340))
            continue;
        // A sort table pairs each 331 with the group 5 after it. Both are skipped together, or the
        // remaining sort handle would shift onto another entity.
        if (kind == "SORTENTSTABLE" && group.code == 331) {
            if (index + 1 < groups.size() && groups[index + 1].HasValue() && groups[index + 1].code == 5)
                ++index;
            continue;
        }
        // Each source dropped lowers the count by one, so a count of 4 with two sources gone ends
        // as 2. A count " 10" becomes "  9", and one stated too low stops at 0.
        if ((kind == "HATCH" || kind == "MPOLYGON") && group.code == 330 && sourceCount != SIZE_MAX) {
            std::string& count = kept[sourceCount].text;
            const int left = std::max(0, TextToInteger(count) - 1);
            const std::size_t width = count.size();
            count = std::to_string(left);
            // The count keeps the field width it was written with.
            if (count.size() < width)
                count.insert(0, width - count.size(), ' ');
            continue;
        }
        // The group itself stays, so that the groups after it keep their order and the record its
        // expected shape.
        group.text = "0";
        kept.push_back(std::move(group));
    }
    // The groups hold their text as strings of their own, so the record can be replaced while they
    // are its source.
    RebuildRecord(record, storage, kept);
    return true;
}

// GroupRecord is copied through Clone, record by record, so later edits of the source do not reach
// the saved state.
std::unique_ptr<ObjectRecord> CopyObject(const ObjectRecord& source) {
    auto copy = std::make_unique<ObjectRecord>();
    copy->object = source.object.Clone();
    copy->kinds.reserve(source.kinds.size());
    for (const GroupRecord& kind : source.kinds)
        copy->kinds.push_back(kind.Clone());
    return copy;
}

std::unique_ptr<TableEntry> CopyEntry(const TableEntry& source) {
    auto copy = std::make_unique<TableEntry>();
    copy->entry = source.entry.Clone();
    copy->kind = source.kind.Clone();
    return copy;
}

// A kind is recognised by the address of its template, so this holds only for records built on
// these very template objects.
bool IsDictionaryEntry(const GroupRecord& record) {
    return record.Template() == &kDictionaryEntry || record.Template() == &kDictionaryWithDefaultEntry;
}

// An entry of a dictionary that names a gone record goes whole; the rest are edited.
bool EditObject(ObjectRecord& object, TextStorage& storage, const Handles& gone) {
    // A copy, because EditGroups may rebuild the record this name is read from while the name is
    // still needed for the records after it.
    std::string kind(object.object.Value(0));
    bool changed = EditGroups(object.object, storage, kind, gone);
    for (auto record = object.kinds.begin(); record != object.kinds.end();) {
        if (IsDictionaryEntry(*record) && RefersTo(*record, gone)) {
            bool named = false;
            // Only 350 and 360 name the object the entry stands for. An entry whose gone reference
            // is in another pointer group stays and is edited below.
            for (const RecordGroup& group : RecordGroupsOf(*record))
                if (group.HasValue() && (group.code == 350 || group.code == 360) && IsGone(gone, group.text))
                    named = true;
            if (named) {
                record = object.kinds.erase(record);
                changed = true;
                continue;
            }
        }
        // EditGroups stands on the left of the || so that it runs even when something has already
        // changed; the other way round, later records would be skipped.
        changed = EditGroups(*record, storage, kind, gone) || changed;
        ++record;
    }
    return changed;
}

// A test without side effects, so that RemoveReferencesTo copies only the objects it is going to
// edit.
bool RefersTo(const ObjectRecord& object, const Handles& gone) {
    return RefersTo(object.object, gone) ||
           std::any_of(object.kinds.begin(), object.kinds.end(),
                       [&](const GroupRecord& kind) { return RefersTo(kind, gone); });
}

// A record or any of its sub-records (vertices, attributes, ...).
bool RefersToWithChildren(const GroupRecord& record, const Handles& gone) {
    if (RefersTo(record, gone))
        return true;
    if (!record.HasChildren())
        return false;
    // Goes down through all levels, as an MLINE holds segments within vertices and elements within
    // segments.
    for (int list = 0; list < RecordChildren::kListCount; ++list)
        for (const GroupRecord& child : record.Children(list))
            if (RefersToWithChildren(child, gone))
                return true;
    return false;
}

bool EditWithChildren(GroupRecord& record, TextStorage& storage, std::string_view kind, const Handles& gone) {
    bool changed = EditGroups(record, storage, kind, gone);
    if (!record.HasChildren())
        return changed;
    // Sub-records get an empty kind, so the rules for groups, sort tables and hatches do not apply
    // to them. Their gone pointers become null, or are dropped inside an application group.
    for (int list = 0; list < RecordChildren::kListCount; ++list)
        for (GroupRecord& child : record.Children(list))
            changed = EditWithChildren(child, storage, {}, gone) || changed;
    return changed;
}

bool RefersTo(const Entity& entity, const Handles& gone) {
    return RefersTo(entity.m_common, gone) || RefersToWithChildren(entity.m_kind, gone);
}

void EditEntity(Entity& entity, TextStorage& storage, const Handles& gone) {
    // Copied for the same reason as in EditObject: the edits may rebuild the record the name comes
    // from.
    std::string kind(entity.Name());
    EditGroups(entity.m_common, storage, kind, gone);
    EditWithChildren(entity.m_kind, storage, kind, gone);
}

// The records of an ACDSDATA section (kept as pairs) that hold the data of a gone entity (their 320
// names it) go whole. True when any went.
bool EditSection(OtherSection& section, const Handles& gone) {
    std::vector<int> codes;
    std::vector<std::string> values;
    bool changed = false;
    // Each round takes one record, from start up to the next group 0. With codes 0, 2, 320, 0 the
    // first record is places 0 to 2. Since end begins at start + 1, a round moves on even if the
    // section does not open with a 0.
    for (std::size_t start = 0; start < section.codes.size();) {
        std::size_t end = start + 1;
        while (end < section.codes.size() && section.codes[end] != 0)
            ++end;
        bool owned = false;
        if (section.codes[start] == 0 && section.values[start] == "ACDSRECORD")
            for (std::size_t index = start; index < end && !owned; ++index)
                owned = section.codes[index] == 320 && IsGone(gone, section.values[index]);
        if (owned) {
            changed = true;
        } else {
            codes.insert(codes.end(), section.codes.begin() + static_cast<std::ptrdiff_t>(start),
                         section.codes.begin() + static_cast<std::ptrdiff_t>(end));
            values.insert(values.end(), section.values.begin() + static_cast<std::ptrdiff_t>(start),
                          section.values.begin() + static_cast<std::ptrdiff_t>(end));
        }
        start = end;
    }
    // codes and values run in parallel and are replaced together; an unchanged section keeps its
    // own vectors.
    if (changed) {
        section.codes = std::move(codes);
        section.values = std::move(values);
    }
    return changed;
}

// The objects that go with the erased entities: those owned by a gone record (an extension dictionary,
// what it holds), and groups all of whose members are gone; each adds its handle to gone.
std::vector<bool> GoneObjects(const kw::PtrList<ObjectRecord>& objects, Handles& gone) {
    // Parsed once for each object, because the passes below may go over the list several times.
    struct Facts {
        std::uint64_t handle = 0;
        std::uint64_t owner = 0;
        std::vector<std::uint64_t> members; // of a GROUP
    };
    std::vector<Facts> facts;
    facts.reserve(objects.GetCount());
    for (const auto& object : objects) {
        Facts entry;
        ParseHandle(object->object.Value(1), entry.handle);
        ParseHandle(object->object.Value(2), entry.owner);
        if (object->object.Value(0) == "GROUP" && !object->kinds.empty()) {
            bool inApplicationGroup = false;
            for (const RecordGroup& group : RecordGroupsOf(object->kinds.front())) {
                if (!group.HasValue())
                    continue;
                if (group.code == 102)
                    inApplicationGroup = !group.text.empty() && group.text[0] == '{';
                std::uint64_t member;
                // A 340 inside an application group is not a member, and null handles are left
                // out, so neither keeps a group alive.
                if (group.code == 340 && !inApplicationGroup && ParseHandle(group.text, member))
                    entry.members.push_back(member);
            }
        }
        facts.push_back(std::move(entry));
    }
    // Runs parallel to the objects list; RemoveReferencesTo reads it by the same index, so the
    // list must not change in between.
    std::vector<bool> removed(facts.size(), false);
    // Repeats until a pass removes nothing, because an owned object may stand before its owner. If
    // 2B belongs to erased 2A and 2C, listed before 2B, belongs to 2B, the first pass takes 2B and
    // the second 2C. Each further pass needs a new removal, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t index = 0; index < facts.size(); ++index) {
            const Facts& entry = facts[index];
            if (removed[index])
                continue;
            const bool owned = entry.owner != 0 && gone.count(entry.owner) != 0;
            // all_of is true for an empty list, so without the first test a group that never had
            // members would go with any erase.
            const bool emptied = !entry.members.empty() &&
                                 std::all_of(entry.members.begin(), entry.members.end(),
                                             [&](std::uint64_t member) { return gone.count(member) != 0; });
            if (!owned && !emptied)
                continue;
            removed[index] = true;
            if (entry.handle != 0)
                gone.insert(entry.handle);
            grew = true;
        }
    }
    return removed;
}

// Walks from the head, so the cost grows with index. An index at or past the end gives a null
// position, which callers must test.
template <typename T>
typename kw::PtrList<T>::Position PositionAt(kw::PtrList<T>& list, std::size_t index) {
    auto position = list.GetHeadPosition();
    for (std::size_t at = 0; at < index && position; ++at)
        list.GetNext(position);
    return position;
}

// Replaces only the contents: the identifier, the selection and the address of the entity stay, so
// pointers to it remain valid.
void AssignEntity(Entity& target, const Entity& source) {
    target.m_common = source.m_common.Clone();
    target.m_kind = source.m_kind.Clone();
}

} // namespace

// Runs after the erased entities have left their list, on the handles collected beforehand. It
// first widens gone to the objects that go too, then edits what remains.
void CKwDxf::RemoveReferencesTo(std::vector<std::uint64_t> handles) {
    // Cleared before the early return, so an erase without handles does not leave the changes of
    // the one before to be undone.
    m_referenceChanges.reset();
    Handles gone(handles.begin(), handles.end());
    gone.erase(0);
    if (gone.empty())
        return;
    ReferenceChangesPtr changes(new ReferenceChanges);
    // Must come before any edit: it adds the removed objects' handles to gone, and references to
    // those have to be cleared as well.
    const std::vector<bool> removed = GoneObjects(m_listObjects, gone);
    std::size_t index = 0;
    // index also advances for objects that are released, so it keeps counting places in the list
    // as it was before the erase.
    for (auto position = m_listObjects.GetHeadPosition(); position; ++index) {
        auto current = position;
        ObjectRecord* object = m_listObjects.GetNext(position);
        if (removed[index]) {
            // The released record itself becomes the before state, without a copy; a null after
            // marks the removal.
            changes->objects.push_back({index, m_listObjects.Release(current), nullptr});
            continue;
        }
        if (!RefersTo(*object, gone))
            continue;
        auto before = CopyObject(*object);
        EditObject(*object, *m_storage, gone);
        changes->objects.push_back({index, std::move(before), CopyObject(*object)});
    }
    // The order is copy, edit, copy: EditEntity changes the entity in place, so the before state
    // has to be taken first.
    auto editEntity = [&](Entity& entity, std::size_t block, std::size_t member) {
        if (!RefersTo(entity, gone))
            return;
        auto before = CopyEntityRecord(entity);
        EditEntity(entity, *m_storage, gone);
        changes->entities.push_back(
            {block, member, entity.m_id, std::move(before), CopyEntityRecord(entity)});
    };
    for (auto& entity : m_listEntities)
        editEntity(*entity, ReferenceChanges::kTopLevel, 0);
    std::size_t blockIndex = 0;
    for (auto& block : m_listBlocks) {
        std::size_t member = 0;
        // member advances for unchanged entities too, since it is a place in the block's list.
        for (auto& entity : block->entities)
            editEntity(*entity, blockIndex, member++);
        ++blockIndex;
    }
    std::size_t tableIndex = 0;
    for (auto& table : m_listTables) {
        std::size_t entryIndex = 0;
        for (auto& entry : table->entries) {
            if (RefersTo(entry->entry, gone) || RefersTo(entry->kind, gone)) {
                auto before = CopyEntry(*entry);
                // With no kind given, table entries follow the general rule: a gone pointer
                // becomes null, or is dropped inside an application group.
                EditGroups(entry->entry, *m_storage, {}, gone);
                EditGroups(entry->kind, *m_storage, {}, gone);
                changes->entries.push_back({tableIndex, entryIndex, std::move(before), CopyEntry(*entry)});
            }
            ++entryIndex;
        }
        ++tableIndex;
    }
    for (std::size_t section = 0; section < m_otherSections.size(); ++section) {
        if (m_otherSections[section].name != "ACDSDATA")
            continue;
        // EditSection works in place, so the copy is made first and thrown away if no record went.
        OtherSection before = m_otherSections[section];
        if (EditSection(m_otherSections[section], gone))
            changes->sections.push_back({section, std::move(before), m_otherSections[section]});
    }
    if (!changes->Empty())
        m_referenceChanges = std::move(changes);
}

// Restores the references only; the erased entities are not part of the set. A target that cannot
// be found is passed over.
int CKwDxf::ApplyReferenceChanges(const ReferenceChanges& changes, bool forward) {
    // Forward from the last object to the first, so that each index still counts the objects before
    // the erase; backward from the first, so that the objects before each one are back already.
    if (forward) {
        // With objects 1 and 3 of A B C D removed, going forward takes D at 3 and then B at 1.
        // Starting with B would leave D at 2, and index 3 would find nothing.
        for (auto change = changes.objects.rbegin(); change != changes.objects.rend(); ++change) {
            auto position = PositionAt(m_listObjects, change->index);
            if (!position)
                continue;
            if (change->after)
                *m_listObjects.GetAt(position) = std::move(*CopyObject(*change->after));
            else
                m_listObjects.RemoveAt(position);
        }
    } else {
        // From A C, B goes in before place 1 to give A B C. Place 3 is then past the end, so D is
        // added at the tail.
        for (const auto& change : changes.objects) {
            auto position = PositionAt(m_listObjects, change.index);
            if (change.after && position)
                *m_listObjects.GetAt(position) = std::move(*CopyObject(*change.before));
            else if (!change.after && position)
                m_listObjects.InsertBefore(position, CopyObject(*change.before));
            else if (!change.after)
                m_listObjects.AddTail(CopyObject(*change.before));
        }
    }
    // Filled once, and only when an entity of the drawing changed, so that each change does not
    // search the whole list.
    std::unordered_map<std::uint32_t, Entity*> topLevel;
    for (const auto& change : changes.entities)
        if (change.block == ReferenceChanges::kTopLevel && topLevel.empty())
            for (auto& entity : m_listEntities)
                topLevel.emplace(entity->m_id, entity.get());
    for (const auto& change : changes.entities) {
        const Entity& wanted = forward ? *change.after : *change.before;
        Entity* target = nullptr;
        if (change.block == ReferenceChanges::kTopLevel) {
            auto found = topLevel.find(change.id);
            target = found == topLevel.end() ? nullptr : found->second;
        } else if (auto block = PositionAt(m_listBlocks, change.block)) {
            EntityList& members = m_listBlocks.GetAt(block)->entities;
            if (auto member = PositionAt(members, change.member))
                target = members.GetAt(member);
        }
        if (target)
            AssignEntity(*target, wanted);
    }
    for (const auto& change : changes.entries) {
        auto table = PositionAt(m_listTables, change.table);
        if (!table)
            continue;
        // As with the objects, a fresh copy is moved in, so the saved states stay whole for the
        // next undo or redo.
        auto& entries = m_listTables.GetAt(table)->entries;
        if (auto entry = PositionAt(entries, change.entry))
            *entries.GetAt(entry) = std::move(*CopyEntry(forward ? *change.after : *change.before));
    }
    for (const auto& change : changes.sections)
        if (change.section < m_otherSections.size())
            m_otherSections[change.section] = forward ? change.after : change.before;
    return 0;
}
