// A record's own groups in the order the writer puts them, to edit a record group by group: the
// slots (with the extras and list places of its layout between them), changed or left out, and the
// record built again from what is left, written in that order.
#pragma once

#include "KwDxf.h"
#include "RecordLayout.h"
#include "Records.h"

#include <string>
#include <vector>

namespace kw::dxf {

struct RecordGroup {
    layout::Tag tag = layout::kSlot;
    int slot = -1;    // kSlot, kElsewhere, kQuiet, kCommonSlot; the list for kChildren
    int code = 0;     // the group code (not for kCommonSlot and kChildren)
    std::string text; // the value (not for kCommonSlot and kChildren)

    bool HasValue() const {
        return tag == layout::kSlot || tag == layout::kElsewhere || tag == layout::kExtra;
    }
};

// The record's groups in written order: with a layout, its items with each slot the layout does not
// name placed as the writer places it; without one, the present slots in slot order.
std::vector<RecordGroup> RecordGroupsOf(const GroupRecord& record);

// Sets the record to these groups (as RecordGroupsOf gave them, some changed or left out, or groups
// without a slot added): the slots that are left keep their texts, and a record that had a layout or
// now holds groups without a slot gets one of this order.
void RebuildRecord(GroupRecord& record, TextStorage& storage, const std::vector<RecordGroup>& groups);

// A handle's number; false for a text that is none, and for the null handle 0.
bool ParseHandle(std::string_view text, std::uint64_t& value);

// Appends the handles of an entity and of its sub-records (attributes, vertices, ...): any of them
// may own objects or be referred to, so removing the entity removes what they name too.
void CollectEntityHandles(const Entity& entity, std::vector<std::uint64_t>& handles);

} // namespace kw::dxf
