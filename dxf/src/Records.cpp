// The compact record storage: the per-drawing text storage and the group-code record whose present
// slots and texts live in one immutable block of it.
#include "KwDxf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kw::dxf {

void* TextStorage::Allocate(std::size_t size) {
    // Texts are packed without alignment, so the start is aligned here for the doubles of a cache.
    std::size_t misalignment = reinterpret_cast<std::uintptr_t>(m_next) % alignof(double);
    if (misalignment != 0) {
        std::size_t padding = alignof(double) - misalignment;
        std::size_t skip = std::min(padding, m_left);
        m_next += skip;
        m_left -= skip;
    }
    if (size > m_left) {
        std::size_t chunk = std::max(size, kChunkSize);
        // Left uninitialised: only the bytes handed out are ever touched.
        m_chunks.emplace_back(new unsigned char[chunk]);
        m_next = m_chunks.back().get();
        m_left = chunk;
        m_reserved += chunk;
    }
    void* result = m_next;
    m_next += size;
    m_left -= size;
    return result;
}

unsigned char* TextStorage::AllocateBytes(std::size_t size) {
    if (size > m_left)
        return static_cast<unsigned char*>(Allocate(size));
    unsigned char* result = m_next;
    m_next += size;
    m_left -= size;
    return result;
}

void TextStorage::Clear() {
    m_chunks.clear();
    m_next = nullptr;
    m_left = 0;
    m_reserved = 0;
}

namespace {

// Layout of a record block: a present count, the slot numbers, the text lengths, then the texts.
struct BlockView {
    const unsigned char* block;

    int Present() const {
        if (!block)
            return 0;
        std::uint16_t count;
        std::memcpy(&count, block, sizeof count);
        return count;
    }
    int Slot(int index) const {
        std::uint16_t slot;
        std::memcpy(&slot, block + 2 + 2 * index, sizeof slot);
        return slot;
    }
    std::size_t Length(int index) const { return block[2 + 2 * Present() + index]; }
    const char* Texts() const { return reinterpret_cast<const char*>(block + 2 + 3 * Present()); }
    int IndexOf(int slot) const {
        int count = Present();
        for (int index = 0; index < count; ++index)
            if (Slot(index) == slot)
                return index;
        return -1;
    }
    std::string_view Text(int index) const {
        int count = Present();
        const unsigned char* lengths = block + 2 + 2 * count;
        std::size_t offset = 0;
        for (int i = 0; i < index; ++i)
            offset += lengths[i];
        return std::string_view(Texts() + offset, lengths[index]);
    }
};

const unsigned char* BuildBlock(TextStorage& storage, const SlotText* texts, int count) {
    if (count == 0)
        return nullptr;
    std::size_t textBytes = 0;
    for (int i = 0; i < count; ++i)
        textBytes += std::min(texts[i].text.size(), kMaxValueLength);
    unsigned char* block = storage.AllocateBytes(2 + 3 * static_cast<std::size_t>(count) + textBytes);
    std::uint16_t present = static_cast<std::uint16_t>(count);
    std::memcpy(block, &present, sizeof present);
    unsigned char* lengths = block + 2 + 2 * count;
    char* text = reinterpret_cast<char*>(lengths + count);
    for (int i = 0; i < count; ++i) {
        std::uint16_t slot = static_cast<std::uint16_t>(texts[i].slot);
        std::memcpy(block + 2 + 2 * i, &slot, sizeof slot);
        std::size_t length = std::min(texts[i].text.size(), kMaxValueLength);
        lengths[i] = static_cast<unsigned char>(length);
        if (length > 0)
            std::memcpy(text, texts[i].text.data(), length);
        text += length;
    }
    return block;
}

} // namespace

GroupRecord GroupRecord::Clone() const {
    GroupRecord copy;
    copy.m_template = m_template;
    copy.m_block = m_block;
    if (m_children) {
        copy.m_children = std::make_unique<RecordChildren>();
        for (int list = 0; list < RecordChildren::kListCount; ++list) {
            copy.m_children->lists[list].reserve(m_children->lists[list].size());
            for (const GroupRecord& child : m_children->lists[list])
                copy.m_children->lists[list].push_back(child.Clone());
        }
    }
    return copy;
}

bool GroupRecord::IsPresent(int slot) const {
    return BlockView{m_block}.IndexOf(slot) >= 0;
}

std::string_view GroupRecord::Value(int slot) const {
    // One pass over slot numbers and lengths: records hold few slots, and this is every query's path.
    if (!m_block)
        return std::string_view();
    std::uint16_t count;
    std::memcpy(&count, m_block, sizeof count);
    const unsigned char* slots = m_block + 2;
    const unsigned char* lengths = slots + 2 * count;
    std::size_t offset = 0;
    for (int index = 0; index < count; ++index) {
        std::uint16_t present;
        std::memcpy(&present, slots + 2 * index, sizeof present);
        if (present == slot)
            return std::string_view(reinterpret_cast<const char*>(lengths + count) + offset, lengths[index]);
        offset += lengths[index];
    }
    return std::string_view();
}

std::string_view GroupRecord::ValueOfCode(int code) const {
    int slot = FindSlot(code);
    return slot < 0 ? std::string_view() : Value(slot);
}

int GroupRecord::PresentCount() const {
    return BlockView{m_block}.Present();
}
int GroupRecord::PresentSlot(int index) const {
    return BlockView{m_block}.Slot(index);
}
std::string_view GroupRecord::PresentValue(int index) const {
    return BlockView{m_block}.Text(index);
}

void GroupRecord::Assign(TextStorage& storage, const SlotText* texts, int count) {
    m_block = BuildBlock(storage, texts, count);
}

void GroupRecord::SetSlotTexts(TextStorage& storage, std::initializer_list<SlotText> texts) {
    std::vector<SlotText> merged;
    BlockView view{m_block};
    int present = view.Present();
    merged.reserve(static_cast<std::size_t>(present) + texts.size());
    for (int index = 0; index < present; ++index)
        merged.push_back({view.Slot(index), view.Text(index)});
    for (const SlotText& text : texts) {
        if (text.slot < 0 || text.slot >= Count())
            continue;
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const SlotText& s) { return s.slot == text.slot; });
        if (same != merged.end())
            same->text = text.text;
        else
            merged.push_back(text);
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const SlotText& a, const SlotText& b) { return a.slot < b.slot; });
    m_block = BuildBlock(storage, merged.data(), static_cast<int>(merged.size()));
}

void GroupRecord::SetSlotText(TextStorage& storage, int slot, std::string_view text) {
    SetSlotTexts(storage, {SlotText{slot, text}});
}

std::vector<GroupRecord>& GroupRecord::Children(int list) {
    if (!m_children)
        m_children = std::make_unique<RecordChildren>();
    return m_children->lists[list];
}

const std::vector<GroupRecord>& GroupRecord::Children(int list) const {
    static const std::vector<GroupRecord> none;
    return m_children ? m_children->lists[list] : none;
}

Entity::Entity() {
    ResetBox();
}

void Entity::ResetBox() {
    constexpr double largest = std::numeric_limits<double>::max();
    for (int axis = 0; axis < 3; ++axis) {
        m_minimum[axis] = largest;
        m_maximum[axis] = -largest;
    }
}

} // namespace kw::dxf
