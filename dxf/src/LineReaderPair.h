// The common group pair read in the matcher's own code: defined here, inline, for the reader's
// translation units only, so that reading a pair costs no call and no saved registers.
#pragma once

#include "KwDxf.h"
#include "LineReader.h"
#include "Records.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kw::dxf {

namespace line {
// The first line feed in [at, end), or null. Value lines are short (a coordinate, a name): their
// first 32 bytes are compared in place, with two vector compares, before a library search that is
// built for long texts and costs a call.
inline const char* FindLineFeed(const char* at, const char* end) {
#if defined(__SSE2__)
    if (end - at >= 32) {
        const __m128i feeds = _mm_set1_epi8('\n');
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
        const unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, feeds))) |
                               static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, feeds))) << 16;
        if (marks != 0)
            return at + std::countr_zero(marks);
        at += 32;
    }
#endif
    return at < end ? static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))
                    : nullptr;
}
} // namespace line

inline bool LineReader::ReadSimplePair(int& code, std::string_view& value) {
    // Blanks this many or fewer keep the whole code line inside kLineCapacity, so the code read here
    // is the one the general way reads from the kept part of the line.
    constexpr std::size_t kMostBlanks = 64;
    constexpr int kMostDigits = 9;
    // With this much ahead the code line needs no check against the end of the buffer.
    constexpr std::size_t kCodeRoom = kMostBlanks + kMostDigits + 2;
    if (m_end - m_begin < kCodeRoom)
        return false;
    const char* const buffer = m_buffer.get();
    const char* const end = buffer + m_end;
    const char* at = buffer + m_begin;
    const char* const blanksEnd = at + kMostBlanks;
    while (*at == ' ' && at < blanksEnd)
        ++at;
    const char* const digits = at;
    const char* const digitsEnd = at + kMostDigits;
    int number = 0;
    for (unsigned digit; (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) <= 9 && at < digitsEnd;
         ++at)
        number = number * 10 + static_cast<int>(digit);
    if (at == digits)
        return false;
    if (*at == '\r')
        ++at;
    if (*at != '\n')
        return false;
    const char* const valueBegin = at + 1;
    const char* valueEnd = line::FindLineFeed(valueBegin, end);
    if (valueEnd == nullptr)
        return false;
    m_begin = static_cast<std::size_t>(valueEnd - buffer) + 1;
    if (valueEnd > valueBegin && valueEnd[-1] == '\r')
        --valueEnd;
    value = std::string_view(valueBegin,
                             std::min(static_cast<std::size_t>(valueEnd - valueBegin), kLineCapacity));
    code = number;
    return true;
}

} // namespace kw::dxf

inline int CKwDxf::GetGroupValueCode(kw::dxf::LineReader& file) {
    ++m_pairCount;
    return file.ReadSimplePair(m_code, m_value) ? 0 : GetAnyGroupValueCode(file);
}
