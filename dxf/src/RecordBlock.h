// The compact layout of a record block (Records.cpp), for the reader that builds blocks straight
// from the file's pairs:
//   [uint8 present][uint8 slot x present][uint8 length x present][texts]
// where a slot byte with kSharedFlag set holds a shared text or a kept number: a length byte below
// kDecimal is the number of the text in the shared table, and such a slot has no bytes among the
// texts; a decimal or number tag (RecordNumbers.h) says which bytes among the texts stand for the
// number. Records of templates with more than kCompactSlots slots use the wide layout
//   [uint16 present][uint16 slot x present][uint8 length x present][texts]
// with every text as it was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kw::dxf::record {

constexpr int kCompactSlots = 128;
constexpr unsigned char kSharedFlag = 0x80;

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
