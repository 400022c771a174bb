// The reading order of a record whose groups did not all come in template order: its slots in the
// order they were read, the groups its template has no slot for (kept as they were read), the common
// groups of an entity that stood among its kind's groups, and where its sub-record lists stood. Only
// such records keep a layout; the writer follows it so that a saved record gives back its groups in
// their order. A layout lives in the drawing's text storage and is immutable like the record's block:
//   [uint32 bytes of items][items]
// where an item is one tag byte and its operands:
//   kSlot, kCommonSlot, kElsewhere, kQuiet: uint16 slot;  kChildren: uint8 list;
//   kExtra: int32 code, uint16 length, the text's bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kw::dxf::layout {

enum Tag : unsigned char {
    kSlot = 1,       // one of the record's own slots
    kCommonSlot = 2, // a slot of the entity's common record, written here among the kind's groups
    kElsewhere = 3,  // one of the record's own slots, written among the kind's groups (kCommonSlot)
    kChildren = 4,   // the record's sub-record list
    kExtra = 5,      // a group without a slot
    kQuiet = 6,      // a slot that holds the shortened text of the extra after it: not written
};

struct Item {
    Tag tag;
    int slot;              // kSlot, kCommonSlot, kElsewhere; the list for kChildren
    int code;              // kExtra
    std::string_view text; // kExtra
};

// Walks the items of a layout.
class Reader {
public:
    explicit Reader(const unsigned char* layout) {
        std::uint32_t bytes = 0;
        if (layout)
            std::memcpy(&bytes, layout, sizeof bytes);
        at_ = layout ? layout + sizeof bytes : nullptr;
        end_ = at_ + bytes;
    }
    bool Next(Item& item) {
        if (at_ >= end_)
            return false;
        item.tag = static_cast<Tag>(*at_++);
        if (item.tag == kChildren) {
            item.slot = *at_++;
            return true;
        }
        if (item.tag != kExtra) {
            std::uint16_t slot;
            std::memcpy(&slot, at_, sizeof slot);
            at_ += sizeof slot;
            item.slot = slot;
            return true;
        }
        std::int32_t code;
        std::uint16_t length;
        std::memcpy(&code, at_, sizeof code);
        std::memcpy(&length, at_ + sizeof code, sizeof length);
        at_ += sizeof code + sizeof length;
        item.code = code;
        item.text = std::string_view(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return true;
    }

private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// Appends items to a byte buffer.
inline void AppendSlot(std::vector<unsigned char>& out, Tag tag, int slot) {
    out.push_back(tag);
    const auto slot16 = static_cast<std::uint16_t>(slot);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&slot16);
    out.insert(out.end(), bytes, bytes + sizeof slot16);
}
inline void AppendChildren(std::vector<unsigned char>& out, int list) {
    out.push_back(kChildren);
    out.push_back(static_cast<unsigned char>(list));
}
inline void AppendExtra(std::vector<unsigned char>& out, int code, std::string_view text) {
    constexpr std::size_t kLongest = 0xffff;
    if (text.size() > kLongest)
        text = text.substr(0, kLongest);
    out.push_back(kExtra);
    const auto code32 = static_cast<std::int32_t>(code);
    const auto length = static_cast<std::uint16_t>(text.size());
    const auto* codeBytes = reinterpret_cast<const unsigned char*>(&code32);
    const auto* lengthBytes = reinterpret_cast<const unsigned char*>(&length);
    out.insert(out.end(), codeBytes, codeBytes + sizeof code32);
    out.insert(out.end(), lengthBytes, lengthBytes + sizeof length);
    out.insert(out.end(), text.begin(), text.end());
}

// The item bytes of a layout (without its size).
inline std::string_view ItemBytes(const unsigned char* layout) {
    if (!layout)
        return {};
    std::uint32_t bytes;
    std::memcpy(&bytes, layout, sizeof bytes);
    return std::string_view(reinterpret_cast<const char*>(layout + sizeof bytes), bytes);
}

} // namespace kw::dxf::layout
