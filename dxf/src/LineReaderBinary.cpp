// Binary DXF pairs as ASCII lines. Each code has one value type: a little-endian integer of 1, 2, 4
// or 8 bytes, a little-endian double, a chunk of bytes with its length before it (written as hex
// digits, as ASCII DXF gives it), or a zero-terminated string.
#include "LineReaderBinary.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace kw::dxf {

namespace {

constexpr std::size_t kRawSize = 1u << 16;

enum class ValueKind { kString, kBool, kInt16, kInt32, kInt64, kDouble, kChunk };

ValueKind KindOfCode(int code) {
    auto in = [code](int low, int high) { return code >= low && code <= high; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueKind::kDouble;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return ValueKind::kInt16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
        return ValueKind::kInt32;
    if (in(160, 169))
        return ValueKind::kInt64;
    if (in(290, 299))
        return ValueKind::kBool;
    if (in(310, 319) || code == 1004)
        return ValueKind::kChunk;
    return ValueKind::kString;
}

template <typename Integer>
Integer Little(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = sizeof(Integer); i-- > 0;)
        value = value << 8 | bytes[i];
    return static_cast<Integer>(value);
}

void PutLineEnd(char*& out) {
    *out++ = '\n';
}

template <typename Number>
void PutNumber(char*& out, Number value) {
    out = std::to_chars(out, out + 32, value).ptr;
}

// The shortest text that reads back as the same double, with a decimal point so that it reads as
// a real number to every reader.
void PutReal(char*& out, double value) {
    char* start = out;
    PutNumber(out, value);
    if (std::find_if(start, out, [](char c) { return c == '.' || c == 'e' || c == 'n' || c == 'i'; }) ==
        out) {
        *out++ = '.';
        *out++ = '0';
    }
}

} // namespace

BinaryPairSource::BinaryPairSource(int descriptor, const char* start, std::size_t count)
    : m_descriptor(descriptor), m_raw(std::max(kRawSize, count)) {
    std::memcpy(m_raw.data(), start, count);
    m_end = count;
    Need(2);
    // The first pair opens a section (code 0): two zero bytes before its text in the wide form.
    m_wideCodes = m_end - m_begin < 2 || m_raw[m_begin + 1] == 0;
}

bool BinaryPairSource::Need(std::size_t count) {
    while (m_end - m_begin < count) {
        if (m_endOfFile)
            return false;
        if (m_begin > 0) {
            std::memmove(m_raw.data(), m_raw.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        ssize_t got = ::read(m_descriptor, m_raw.data() + m_end, m_raw.size() - m_end);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_endOfFile = true;
        } else {
            m_end += static_cast<std::size_t>(got);
            m_bytesRead += static_cast<std::uint64_t>(got);
        }
    }
    return true;
}

std::size_t BinaryPairSource::Decode(char* out, std::size_t room) {
    char* const start = out;
    while (!m_finished && static_cast<std::size_t>(out - start) + kLongestPairText <= room) {
        char* pair = out;
        if (!DecodePair(pair)) {
            m_finished = true;
            break;
        }
        out = pair;
    }
    return static_cast<std::size_t>(out - start);
}

bool BinaryPairSource::DecodePair(char*& out) {
    int code;
    if (m_wideCodes) {
        if (!Need(2))
            return false;
        code = Little<std::uint16_t>(&m_raw[m_begin]);
        m_begin += 2;
    } else {
        if (!Need(1))
            return false;
        code = m_raw[m_begin++];
        if (code == 255) {
            if (!Need(2))
                return false;
            code = Little<std::uint16_t>(&m_raw[m_begin]);
            m_begin += 2;
        }
    }
    PutNumber(out, code);
    PutLineEnd(out);
    const ValueKind kind = KindOfCode(code);
    if (kind == ValueKind::kString)
        return DecodeString(out);
    if (kind == ValueKind::kChunk) {
        if (!Need(1))
            return false;
        std::size_t length = m_raw[m_begin];
        if (!Need(1 + length))
            return false;
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (std::size_t i = 0; i < length; ++i) {
            unsigned char byte = m_raw[m_begin + 1 + i];
            *out++ = kHex[byte >> 4];
            *out++ = kHex[byte & 15];
        }
        m_begin += 1 + length;
        PutLineEnd(out);
        return true;
    }
    static constexpr std::size_t kSizes[] = {0, 1, 2, 4, 8, 8};
    const std::size_t size = kSizes[static_cast<int>(kind)];
    if (!Need(size))
        return false;
    const unsigned char* bytes = &m_raw[m_begin];
    m_begin += size;
    switch (kind) {
    case ValueKind::kBool:
        PutNumber(out, static_cast<int>(bytes[0]));
        break;
    case ValueKind::kInt16:
        PutNumber(out, Little<std::int16_t>(bytes));
        break;
    case ValueKind::kInt32:
        PutNumber(out, Little<std::int32_t>(bytes));
        break;
    case ValueKind::kInt64:
        PutNumber(out, Little<std::int64_t>(bytes));
        break;
    default:
        PutReal(out, std::bit_cast<double>(Little<std::uint64_t>(bytes)));
        break;
    }
    PutLineEnd(out);
    return true;
}

// A string's bytes up to its zero byte, the first kLineCapacity of them kept. A line end inside it
// would split the value into two lines of the ASCII form, so it becomes a blank.
bool BinaryPairSource::DecodeString(char*& out) {
    std::size_t kept = 0;
    for (;;) {
        if (!Need(1))
            return false;
        const unsigned char* from = &m_raw[m_begin];
        const std::size_t available = m_end - m_begin;
        const void* zero = std::memchr(from, 0, available);
        const std::size_t length =
            zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - from) : available;
        const std::size_t take = std::min(length, LineReader::kLineCapacity - kept);
        for (std::size_t i = 0; i < take; ++i)
            *out++ = from[i] == '\n' || from[i] == '\r' ? ' ' : static_cast<char>(from[i]);
        kept += take;
        m_begin += zero ? length + 1 : length;
        if (zero) {
            PutLineEnd(out);
            return true;
        }
    }
}

} // namespace kw::dxf
