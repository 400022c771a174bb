// The reading order of a record whose groups did not all come in template order: its slots in the
// order they were read, the groups its template has no slot for (kept as they were read), the common
// groups of an entity that stood among its kind's groups, and where its sub-record lists stood. Only
// such records keep a layout; the writer follows it so that a saved record gives back its groups in
// their order. A layout lives in the drawing's text storage and is immutable like the record's block:
//   [uint32 bytes of items][items]
// where an item is one tag byte and its operands, numbers in seven-bit groups:
//   kSlot, kCommonSlot, kElsewhere, kQuiet: the slot;  kChildren: the list;
//   kExtra: the code (zigzagged), the text's length, the text's bytes.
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

// Unsigned numbers in seven-bit groups, low first (slots and lengths below 128 take one byte);
// codes, which may be negative, zigzagged first.
inline void AppendNumber(std::vector<unsigned char>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<unsigned char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<unsigned char>(value));
}
inline std::uint32_t ReadNumber(const unsigned char*& at) {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const unsigned char byte = *at++;
        value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    return value;
}
inline std::uint32_t Zigzag(int code) {
    return (static_cast<std::uint32_t>(code) << 1) ^ static_cast<std::uint32_t>(code >> 31);
}
inline int Unzigzag(std::uint32_t value) {
    return static_cast<int>((value >> 1) ^ (~(value & 1) + 1));
}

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
        if (item.tag != kExtra) {
            item.slot = static_cast<int>(ReadNumber(at_));
            return true;
        }
        item.code = Unzigzag(ReadNumber(at_));
        const std::uint32_t length = ReadNumber(at_);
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
    AppendNumber(out, static_cast<std::uint32_t>(slot));
}
inline void AppendChildren(std::vector<unsigned char>& out, int list) {
    AppendSlot(out, kChildren, list);
}
inline void AppendExtra(std::vector<unsigned char>& out, int code, std::string_view text) {
    out.push_back(kExtra);
    AppendNumber(out, Zigzag(code));
    AppendNumber(out, static_cast<std::uint32_t>(text.size()));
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
