// The slot texts of the record the matcher is filling. Each text is put into its stored form as it is
// read (a shared text, a kept number, or its bytes), so the file's line buffer is read once and the
// record's block is built in one step when the record is done: one allocation per record, and for
// slots read in template order (nearly all) one copy of all their bytes. A record whose groups did not
// all come in template order, or came with groups its template has no slot for, also gets its layout
// (RecordLayout.h), built from the reading order when the record is done.
#pragma once

#include "KwDxf.h"
#include "RecordBlock.h"
#include "RecordLayout.h"
#include "Records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

struct CKwDxf::PendingRecord {
    // childrenBefore: the sub-record lists (one bit per list) that stood before the groups read now.
    void Load(const kw::dxf::GroupRecord& record, unsigned childrenBefore = 0) {
        count = record.Count();
        compact = count <= kw::dxf::record::kCompactSlots;
        // A slot is present when it carries the current record's number: a new record clears every
        // slot by counting on, without touching them.
        if (++generation == 0) {
            std::fill(stamp.begin(), stamp.end(), 0);
            generation = 1;
        }
        if (offset.size() < static_cast<std::size_t>(count)) {
            stamp.resize(static_cast<std::size_t>(count), 0);
            offset.resize(static_cast<std::size_t>(count));
            slotByte.resize(static_cast<std::size_t>(count));
            lengthByte.resize(static_cast<std::size_t>(count));
            size.resize(static_cast<std::size_t>(count));
            order.resize(static_cast<std::size_t>(count));
        }
        used = 0;
        present = 0;
        ordered = true;
        loaded = 0;
        loadedLayout = nullptr;
        groupsInserted = false;
        onlyMarkers = true;
        if (!insertAt.empty() || !elsewhere.empty() || !quiet.empty()) {
            inserts.clear();
            insertAt.clear();
            elsewhere.clear();
            quiet.clear();
        }
        // Nearly every record is read whole in one part: nothing to take over.
        if (!record.HasBlock())
            return;
        for (int index = 0, kept = record.PresentCount(); index < kept; ++index)
            Set(record.PresentSlot(index), record.PresentValue(index));
        loaded = present;
        loadedLayout = record.Layout();
        if (loadedLayout) {
            kw::dxf::layout::Item item;
            for (kw::dxf::layout::Reader items(loadedLayout); items.Next(item);)
                if (item.tag == kw::dxf::layout::kChildren && item.slot < 32)
                    childrenBefore &= ~(1u << item.slot);
        }
        for (int list = 0; list < 32; ++list)
            if (childrenBefore & (1u << list)) {
                Insert();
                kw::dxf::layout::AppendChildren(inserts, list);
            }
    }

    // The first slot with this code at or after from that is not yet filled, or -1.
    int FreeSlot(const kw::dxf::GroupTemplate& kind, int code, int from) const {
        int slot = kind.FindSlotFrom(code, from);
        while (slot >= 0 && IsPresent(slot))
            slot = kind.nextSlot[slot];
        return slot;
    }

    // A group without a slot, kept where it came.
    void Extra(int code, std::string_view text) {
        groupsInserted = true;
        Insert();
        kw::dxf::layout::AppendExtra(inserts, code, text);
    }
    // A slot of the entity's common record that came here.
    void CommonSlot(int slot) {
        groupsInserted = true;
        Insert();
        kw::dxf::layout::AppendSlot(inserts, kw::dxf::layout::kCommonSlot, slot);
    }
    // One of this record's slots that came among the kind's groups (set with Set as well).
    void Elsewhere(int slot) { elsewhere.push_back(slot); }
    // A slot whose text was longer than a slot keeps: the whole text is kept as an extra after it.
    void SetLong(int slot, int code, std::string_view text) {
        Set(slot, text);
        quiet.push_back(slot);
        Extra(code, text);
    }
    // Whether anything but subclass markers came without a slot.
    bool OnlyMarkersInserted() const { return onlyMarkers; }
    void NoteInsertedCode(int code) {
        if (code != 100)
            onlyMarkers = false;
    }

    bool IsPresent(int slot) const { return stamp[static_cast<std::size_t>(slot)] == generation; }

    void Set(int slot, std::string_view text) {
        if (text.size() > kw::dxf::kMaxValueLength)
            text = text.substr(0, kw::dxf::kMaxValueLength);
        // No form takes more bytes than its text.
        if (bytes.size() < used + text.size())
            bytes.resize(std::max(2 * bytes.size(), used + text.size()));
        const auto at = static_cast<std::size_t>(slot);
        unsigned char* out = bytes.data() + used;
        kw::dxf::record::CompactNumber number;
        const int form = compact ? kw::dxf::record::CompactForm(text, number) : -1;
        std::size_t taken;
        if (form >= 0) {
            slotByte[at] = static_cast<unsigned char>(slot) | kw::dxf::record::kSharedFlag;
            lengthByte[at] = static_cast<unsigned char>(form);
            taken = kw::dxf::record::WriteCompactForm(lengthByte[at], number, out);
        } else {
            slotByte[at] = static_cast<unsigned char>(slot);
            lengthByte[at] = static_cast<unsigned char>(text.size());
            if (!text.empty())
                std::memcpy(out, text.data(), text.size());
            taken = text.size();
        }
        if (stamp[at] == generation) {
            // A slot read again leaves its old bytes behind.
            ordered = false;
        } else {
            stamp[at] = generation;
            if (present > 0 && slot < order[static_cast<std::size_t>(present - 1)])
                ordered = false;
            order[static_cast<std::size_t>(present++)] = slot;
        }
        offset[at] = static_cast<std::uint32_t>(used);
        size[at] = static_cast<unsigned char>(taken);
        used += taken;
    }

    void Commit(kw::dxf::GroupRecord& record, kw::dxf::TextStorage& storage) {
        const unsigned char* layout = nullptr;
        if (!ordered || loadedLayout || groupsInserted || !elsewhere.empty())
            layout = BuildLayout(storage);
        if (present == 0 && !layout) {
            record.AdoptBlock(nullptr);
            return;
        }
        if (!ordered) {
            // The present slots in ascending order, their bytes gathered below one by one.
            present = 0;
            for (int slot = 0; slot < count; ++slot)
                if (IsPresent(slot))
                    order[static_cast<std::size_t>(present++)] = slot;
        }
        std::size_t textBytes = 0;
        if (ordered)
            textBytes = used;
        else
            for (int index = 0; index < present; ++index)
                textBytes += Taken(order[static_cast<std::size_t>(index)]);
        const auto slots = static_cast<std::size_t>(present);
        const std::size_t head = compact ? 1 + 2 * slots : 2 + 3 * slots;
        unsigned char* block = kw::dxf::record::AllocateBlock(storage, head + textBytes, layout);
        kw::dxf::record::WriteBlockCount(block, compact, present, layout != nullptr);
        unsigned char* lengths;
        if (compact) {
            lengths = block + 1 + slots;
            for (std::size_t index = 0; index < slots; ++index) {
                const auto slot = static_cast<std::size_t>(order[index]);
                block[1 + index] = slotByte[slot];
                lengths[index] = lengthByte[slot];
            }
        } else {
            lengths = block + 2 + 2 * slots;
            for (std::size_t index = 0; index < slots; ++index) {
                const auto slot16 = static_cast<std::uint16_t>(order[index]);
                std::memcpy(block + 2 + 2 * index, &slot16, sizeof slot16);
                lengths[index] = lengthByte[static_cast<std::size_t>(order[index])];
            }
        }
        unsigned char* texts = lengths + slots;
        if (ordered) {
            std::memcpy(texts, bytes.data(), used);
        } else {
            for (std::size_t index = 0; index < slots; ++index) {
                const int slot = order[index];
                const std::size_t taken = Taken(slot);
                std::memcpy(texts, bytes.data() + offset[static_cast<std::size_t>(slot)], taken);
                texts += taken;
            }
        }
        record.AdoptBlock(block);
    }

private:
    std::size_t Taken(int slot) const { return size[static_cast<std::size_t>(slot)]; }

    // Notes where the next inserted item stands: before the slot read next.
    void Insert() { insertAt.push_back({present, static_cast<std::uint32_t>(inserts.size())}); }

    // The layout of the reading order, in storage (before the slot order is sorted for the block).
    const unsigned char* BuildLayout(kw::dxf::TextStorage& storage) {
        namespace layout = kw::dxf::layout;
        items.assign(sizeof(std::uint32_t), 0);
        if (loadedLayout) {
            std::string_view old = layout::ItemBytes(loadedLayout);
            items.insert(items.end(), old.begin(), old.end());
        } else {
            for (int index = 0; index < loaded; ++index)
                layout::AppendSlot(items, layout::kSlot, order[static_cast<std::size_t>(index)]);
        }
        std::size_t next = 0;
        auto flush = [&](int position) {
            for (; next < insertAt.size() && insertAt[next].position <= position; ++next) {
                const std::size_t end =
                    next + 1 < insertAt.size() ? insertAt[next + 1].offset : inserts.size();
                items.insert(items.end(), inserts.begin() + insertAt[next].offset, inserts.begin() + end);
            }
        };
        for (int index = loaded; index < present; ++index) {
            flush(index);
            const int slot = order[static_cast<std::size_t>(index)];
            const bool away = std::find(elsewhere.begin(), elsewhere.end(), slot) != elsewhere.end();
            const bool shortened = std::find(quiet.begin(), quiet.end(), slot) != quiet.end();
            layout::AppendSlot(items,
                               shortened ? layout::kQuiet
                               : away    ? layout::kElsewhere
                                         : layout::kSlot,
                               slot);
        }
        flush(present);
        const auto bytes = static_cast<std::uint32_t>(items.size() - sizeof(std::uint32_t));
        std::memcpy(items.data(), &bytes, sizeof bytes);
        unsigned char* stored = storage.AllocateBytes(items.size());
        std::memcpy(stored, items.data(), items.size());
        return stored;
    }

    struct InsertPosition {
        int position;         // the number of slots read before it
        std::uint32_t offset; // where its item starts in inserts
    };
    std::vector<unsigned char> inserts;   // items without a slot of this record, as read
    std::vector<InsertPosition> insertAt; // per inserted item: where it stands
    std::vector<int> elsewhere;           // own slots read among the kind's groups
    std::vector<int> quiet;               // slots whose whole text is an extra after them
    std::vector<unsigned char> items;     // the layout being built
    const unsigned char* loadedLayout = nullptr;
    int loaded = 0; // slots the record held before this reading
    bool onlyMarkers = true;
    bool groupsInserted = false; // an extra group or a common slot: the record needs its layout

    std::vector<std::uint32_t> stamp;      // per slot: the number of the record it was last set for
    std::vector<std::uint32_t> offset;     // per slot: where its bytes start
    std::vector<unsigned char> slotByte;   // per slot: the slot byte of a compact block
    std::vector<unsigned char> lengthByte; // per slot: its length byte (or form)
    std::vector<unsigned char> size;       // per slot: the bytes it takes among the texts
    std::vector<int> order;                // the present slots as they came (ascending when ordered)
    std::vector<unsigned char> bytes = std::vector<unsigned char>(1u << 16);
    std::size_t used = 0;
    std::uint32_t generation = 0; // the number of the record being filled
    int count = 0;
    int present = 0;
    bool compact = true;
    bool ordered = true;
};
