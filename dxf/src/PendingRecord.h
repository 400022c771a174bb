// The slot texts of the record the matcher is filling. Each text is put into its stored form as it is
// read (a shared text, a kept number, or its bytes), so the file's line buffer is read once and the
// record's block is built in one step when the record is done: one allocation per record, and for
// slots read in template order (nearly all) one copy of all their bytes.
#pragma once

#include "KwDxf.h"
#include "RecordBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

struct CKwDxf::PendingRecord {
    void Load(const kw::dxf::GroupRecord& record) {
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
        for (int index = 0, kept = record.PresentCount(); index < kept; ++index)
            Set(record.PresentSlot(index), record.PresentValue(index));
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
        if (present == 0) {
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
        unsigned char* block = storage.AllocateBytes(head + textBytes);
        unsigned char* lengths;
        if (compact) {
            block[0] = static_cast<unsigned char>(present);
            lengths = block + 1 + slots;
            for (std::size_t index = 0; index < slots; ++index) {
                const auto slot = static_cast<std::size_t>(order[index]);
                block[1 + index] = slotByte[slot];
                lengths[index] = lengthByte[slot];
            }
        } else {
            const auto count16 = static_cast<std::uint16_t>(present);
            std::memcpy(block, &count16, sizeof count16);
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
