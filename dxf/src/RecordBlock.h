// The compact layout of a record block (Records.cpp), for the reader that builds blocks straight
// from the file's pairs:
//   [uint8 present][uint8 slot x present][uint8 length x present][texts]
// where a slot byte with kSharedFlag set holds a shared text or a kept number: a length byte below
// kDecimal is the number of the text in the shared table, and such a slot has no bytes among the
// texts; a decimal or number tag (RecordNumbers.h) says which bytes among the texts stand for the
// number. Records of templates with more than kCompactSlots slots use the wide layout
//   [uint16 present][uint16 slot x present][uint8 length x present][texts]
// with every text as it was read. The top bit of the present count says that the record keeps a
// layout (RecordLayout.h): its pointer is stored in the bytes just before the block.
#pragma once

#include "KwDxf.h"
#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kw::dxf::record {

constexpr int kCompactSlots = 127;
constexpr unsigned char kSharedFlag = 0x80;
constexpr unsigned char kCompactLayoutFlag = 0x80;
constexpr std::uint16_t kWideLayoutFlag = 0x8000;

// The present count of a block and whether it has a layout.
inline int BlockPresent(const unsigned char* block, bool compact) {
    if (compact)
        return block[0] & ~kCompactLayoutFlag;
    std::uint16_t count;
    std::memcpy(&count, block, sizeof count);
    return count & ~kWideLayoutFlag;
}
inline const unsigned char* BlockLayout(const unsigned char* block, bool compact) {
    if (!block)
        return nullptr;
    bool flagged;
    if (compact) {
        flagged = (block[0] & kCompactLayoutFlag) != 0;
    } else {
        std::uint16_t count;
        std::memcpy(&count, block, sizeof count);
        flagged = (count & kWideLayoutFlag) != 0;
    }
    if (!flagged)
        return nullptr;
    const unsigned char* layout;
    std::memcpy(&layout, block - sizeof layout, sizeof layout);
    return layout;
}
// Storage for a block of size bytes, with room for the layout pointer before it when there is one;
// the pointer is written, the count's flag is the caller's.
inline unsigned char* AllocateBlock(TextStorage& storage, std::size_t size, const unsigned char* layout) {
    if (!layout)
        return storage.AllocateBytes(size);
    unsigned char* start = storage.AllocateBytes(sizeof layout + size);
    std::memcpy(start, &layout, sizeof layout);
    return start + sizeof layout;
}
inline void WriteBlockCount(unsigned char* block, bool compact, int present, bool hasLayout) {
    if (compact) {
        block[0] = static_cast<unsigned char>(present | (hasLayout ? kCompactLayoutFlag : 0));
        return;
    }
    const auto count = static_cast<std::uint16_t>(present | (hasLayout ? kWideLayoutFlag : 0));
    std::memcpy(block, &count, sizeof count);
}

// A block of the texts (ascending unique slots of kind, so that a compact block never holds more than
// kCompactSlots) in storage, keeping layout when there is one: a record without present slots but
// with a layout has a block. Null for no slot and no layout.
const unsigned char* BuildBlock(TextStorage& storage, const GroupTemplate* kind, const SlotText* texts,
                                int count, const unsigned char* layout = nullptr);

// The number a compact form keeps in place of its text.
struct CompactNumber {
    double value;
    std::uint32_t decimal;
};

// The form under which text (at most kMaxValueLength characters) is kept in a compact block: a
// shared text number or a number tag, its number set, or -1 when the text is kept as it is.
int CompactForm(std::string_view text, CompactNumber& number);
// The bytes of a form among the texts, into out; their count, never more than the text's length.
std::size_t WriteCompactForm(unsigned char form, const CompactNumber& number, unsigned char* out);

} // namespace kw::dxf::record
