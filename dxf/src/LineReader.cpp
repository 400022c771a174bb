// The line splitter under the group-pair reader: large reads straight from the descriptor, lines cut
// at LF with a CR before it dropped, so files written on any system read alike.
#include "KwDxf.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kw::dxf {

namespace {
// Large enough that reading costs few system calls; every line up to kLineCapacity fits with room.
constexpr std::size_t kBufferSize = 1u << 20;

// The first line feed in [at, end), or null. Value lines are short (a coordinate, a name): their
// first 32 bytes are compared in place, with two vector compares, before a library search that is
// built for long texts and costs a call.
const char* FindLineFeed(const char* at, const char* end) {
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
} // namespace

LineReader::LineReader() : m_buffer(new char[kBufferSize]) {}

LineReader::~LineReader() {
    Close();
}

bool LineReader::Open(const char* path) {
    Close();
    if (path == nullptr)
        return false;
    int descriptor;
    do
        descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    m_begin = m_end = 0;
    m_endOfFile = false;
    return true;
}

void LineReader::Close() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_begin = m_end = 0;
    m_endOfFile = true;
}

// Moves the unread rest to the front and reads behind it; false when nothing more came.
bool LineReader::Fill() {
    if (m_endOfFile)
        return false;
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    while (m_end < kBufferSize) {
        ssize_t got = ::read(m_descriptor, m_buffer.get() + m_end, kBufferSize - m_end);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_endOfFile = true;
            return false;
        }
        m_end += static_cast<std::size_t>(got);
        return true;
    }
    return true;
}

bool LineReader::ReadLine(std::string_view& line) {
    // Bytes before this offset have been searched for the line feed already.
    std::size_t searched = m_begin;
    // A line that fills half the buffer keeps its first kLineCapacity bytes aside; the rest of it is
    // read on and dropped, so no line, however long, needs more memory than the buffer.
    bool longLine = false;
    for (;;) {
        const char* buffer = m_buffer.get();
        const void* feed =
            searched < m_end ? std::memchr(buffer + searched, '\n', m_end - searched) : nullptr;
        if (feed != nullptr) {
            std::size_t end = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer);
            std::size_t begin = m_begin;
            m_begin = end + 1;
            if (longLine) {
                line = std::string_view(m_longLine.get(), kLineCapacity);
                return true;
            }
            if (end > begin && buffer[end - 1] == '\r')
                --end;
            line = std::string_view(buffer + begin, std::min(end - begin, kLineCapacity));
            return true;
        }
        if (!longLine && m_end - m_begin >= kBufferSize / 2) {
            if (!m_longLine)
                m_longLine.reset(new char[kLineCapacity]);
            std::memcpy(m_longLine.get(), buffer + m_begin, kLineCapacity);
            longLine = true;
        }
        if (longLine)
            m_begin = m_end;
        std::size_t unread = m_end - m_begin;
        if (!Fill()) {
            if (m_begin == m_end && !longLine)
                return false;
            // The last line of a file that does not end with a line feed.
            if (longLine) {
                line = std::string_view(m_longLine.get(), kLineCapacity);
            } else {
                std::size_t length = m_end - m_begin;
                if (buffer[m_end - 1] == '\r')
                    --length;
                line = std::string_view(buffer + m_begin, std::min(length, kLineCapacity));
            }
            m_begin = m_end;
            return true;
        }
        searched = m_begin + unread;
    }
}

bool LineReader::ReadSimplePair(int& code, std::string_view& value) {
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
    const char* valueEnd = FindLineFeed(valueBegin, end);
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
