// The slot texts of the record the matcher is filling. Texts are gathered here and committed to the
// drawing's storage in one block when the record is done, so a record costs one allocation.
#pragma once

#include "KwDxf.h"

#include <cstring>
#include <vector>

struct CKwDxf::PendingRecord {
    static constexpr int kNoText = -1;

    std::vector<int> offset;           // per slot: where its text starts in texts, or kNoText
    std::vector<unsigned char> length; // per slot
    std::vector<char> texts;
    int count = 0;

    void Load(const kw::dxf::GroupRecord& record) {
        count = record.Count();
        offset.assign(static_cast<std::size_t>(count), kNoText);
        length.assign(static_cast<std::size_t>(count), 0);
        texts.clear();
        for (int index = 0, present = record.PresentCount(); index < present; ++index)
            Set(record.PresentSlot(index), record.PresentValue(index));
    }

    bool IsPresent(int slot) const { return offset[static_cast<std::size_t>(slot)] != kNoText; }

    void Set(int slot, std::string_view text) {
        if (text.size() > kw::dxf::kMaxValueLength)
            text = text.substr(0, kw::dxf::kMaxValueLength);
        offset[static_cast<std::size_t>(slot)] = static_cast<int>(texts.size());
        length[static_cast<std::size_t>(slot)] = static_cast<unsigned char>(text.size());
        texts.insert(texts.end(), text.begin(), text.end());
    }

    void Commit(kw::dxf::GroupRecord& record, kw::dxf::TextStorage& storage) {
        slots.clear();
        for (int slot = 0; slot < count; ++slot)
            if (IsPresent(slot))
                slots.push_back({slot, std::string_view(texts.data() + offset[static_cast<std::size_t>(slot)],
                                                        length[static_cast<std::size_t>(slot)])});
        record.Assign(storage, slots.data(), static_cast<int>(slots.size()));
    }

private:
    std::vector<kw::dxf::SlotText> slots;
};
