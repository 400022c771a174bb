// Binary DXF under the line reader: the pairs of a binary file written out as the lines of its
// ASCII form, so that the pair readers take both kinds of file alike.
#pragma once

#include "KwDxf.h"
#include "LineReader.h"
#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kw::dxf {

// The first bytes of every binary DXF file.
inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class BinaryPairSource {
public:
    // The most text one pair becomes: its code line and a value cut at the line capacity.
    static constexpr std::size_t kLongestPairText = LineReader::kLineCapacity + 16;

    // start holds the bytes after the sentinel that were read already; the rest comes from descriptor,
    // which stays the caller's.
    BinaryPairSource(int descriptor, const char* start, std::size_t count);

    // Writes as many whole pairs as fit into room, each as a code line and a value line; returns
    // the bytes written, 0 when the file holds no further whole pair. A pair cut off by the end of
    // the file is dropped, as the ASCII reader drops a code without its value.
    std::size_t Decode(char* out, std::size_t room);
    // Bytes taken from the descriptor so far.
    std::uint64_t BytesRead() const { return m_bytesRead; }

private:
    // At least count bytes unread in the raw buffer; false at the end of the file.
    bool Need(std::size_t count);
    bool DecodePair(char*& out);
    bool DecodeString(char*& out);

    int m_descriptor;
    std::vector<unsigned char> m_raw;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_endOfFile = false;
    std::uint64_t m_bytesRead = 0;
    bool m_finished = false;
    // Files of version AC1009 and before give a code in one byte (255 announcing a code in two more);
    // later ones in two.
    bool m_wideCodes = true;
};

} // namespace kw::dxf
