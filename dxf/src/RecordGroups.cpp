/*
 * Unpacks a record into a list of groups that can be edited, and packs such a list back into a
 * block. Both directions take the template from the record; without one the list is empty and the
 * rebuild changes nothing. The list holds copies of the texts, and the rebuild writes a new block,
 * and a new layout where one is needed, for the record to adopt.
 */
#include "RecordGroups.h"

#include "RecordBlock.h"

#include <algorithm>
#include <cstring>

namespace kw::dxf {

std::vector<RecordGroup> RecordGroupsOf(const GroupRecord& record) {
    std::vector<RecordGroup> groups;
    const GroupTemplate* kind = record.Template();
    if (!kind)
        return groups;
    const int present = record.PresentCount();
    auto slotGroup = [&](layout::Tag tag, int slot) {
        RecordGroup group;
        group.tag = tag;
        group.slot = slot;
        group.code = kind->codes[slot];
        group.text = std::string(record.Value(slot));
        groups.push_back(std::move(group));
    };
    const unsigned char* laidOut = record.Layout();
    if (!laidOut) {
        for (int index = 0; index < present; ++index)
            slotGroup(layout::kSlot, record.PresentSlot(index));
        return groups;
    }
    // As the writer does: a present slot the layout does not name goes before the first named slot
    // above it.
    std::vector<bool> listed(static_cast<std::size_t>(kind->count), false);
    layout::Item item{};
    // Named slots are collected first, since a slot may be named after a higher one and would
    // otherwise come out twice. With slots 2, 5 and 7 present and a layout naming 7 and then 2,
    // the result is 5, 7, 2.
    for (layout::Reader items(laidOut); items.Next(item);)
        if ((item.tag == layout::kSlot || item.tag == layout::kElsewhere || item.tag == layout::kQuiet) &&
            item.slot >= 0 && item.slot < kind->count)
            listed[static_cast<std::size_t>(item.slot)] = true;
    int next = 0;
    // The position only moves forward over the whole walk, so an unlisted slot comes out once; a
    // listed one is left to its own item.
    auto unlistedBelow = [&](int limit) {
        for (; next < present && record.PresentSlot(next) < limit; ++next)
            if (!listed[static_cast<std::size_t>(record.PresentSlot(next))])
                slotGroup(layout::kSlot, record.PresentSlot(next));
    };
    for (layout::Reader items(laidOut); items.Next(item);) {
        RecordGroup group;
        group.tag = item.tag;
        group.slot = item.slot;
        switch (item.tag) {
        case layout::kSlot:
        case layout::kElsewhere:
        case layout::kQuiet:
            if (item.slot < 0 || item.slot >= kind->count)
                continue;
            unlistedBelow(item.slot);
            // A named slot without a value still places the unlisted ones below it.
            if (!record.IsPresent(item.slot))
                continue;
            slotGroup(item.tag, item.slot);
            continue;
        case layout::kExtra:
            group.code = item.code;
            group.text = std::string(item.text);
            break;
        case layout::kCommonSlot:
        case layout::kChildren:
            break;
        }
        groups.push_back(std::move(group));
    }
    unlistedBelow(kind->count);
    return groups;
}

void RebuildRecord(GroupRecord& record, TextStorage& storage, const std::vector<RecordGroup>& groups) {
    const GroupTemplate* kind = record.Template();
    if (!kind)
        return;
    std::vector<SlotText> texts;
    for (const RecordGroup& group : groups)
        if (group.tag == layout::kSlot || group.tag == layout::kElsewhere || group.tag == layout::kQuiet)
            texts.push_back({group.slot, group.text});
    // BuildBlock needs ascending unique slots. The stable sort keeps equal slots in list order, so
    // the first group of a slot supplies its text.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const SlotText& a, const SlotText& b) { return a.slot < b.slot; });
    texts.erase(std::unique(texts.begin(), texts.end(),
                            [](const SlotText& a, const SlotText& b) { return a.slot == b.slot; }),
                texts.end());
    const unsigned char* laidOut = nullptr;
    const bool extras = std::any_of(groups.begin(), groups.end(),
                                    [](const RecordGroup& group) { return group.tag == layout::kExtra; });
    // Without a layout the order of the list is not kept: the slots are written in slot order.
    if (record.Layout() || extras) {
        std::vector<unsigned char> items(sizeof(std::uint32_t), 0);
        for (const RecordGroup& group : groups) {
            if (group.tag == layout::kExtra)
                layout::AppendExtra(items, group.code, group.text);
            else
                layout::AppendSlot(items, group.tag, group.slot);
        }
        // The size leaves out its own four bytes: slot 5 and an extra of code 100 with the text
        // "AB" take 2 and 6 bytes, so 8 is stored in a buffer of 12.
        const auto bytes = static_cast<std::uint32_t>(items.size() - sizeof(std::uint32_t));
        std::memcpy(items.data(), &bytes, sizeof bytes);
        unsigned char* stored = storage.AllocateBytes(items.size());
        std::memcpy(stored, items.data(), items.size());
        laidOut = stored;
    }
    record.AdoptBlock(
        record::BuildBlock(storage, kind, texts.data(), static_cast<int>(texts.size()), laidOut));
}

} // namespace kw::dxf
