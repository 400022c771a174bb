// The line splitter under the group-pair reader: large reads straight from the descriptor, lines cut
// at LF with a CR before it dropped, so files written on any system read alike.
#include "KwDxf.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::dxf {

namespace {
// Large enough that reading costs few system calls; every line up to kLineCapacity fits with room.
constexpr std::size_t kBufferSize = 1u << 20;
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

bool LineReader::ReadLine(char* line, std::size_t& length) {
    length = 0;
    bool readAnything = false;
    for (;;) {
        const char* start = m_buffer.get() + m_begin;
        std::size_t available = m_end - m_begin;
        const char* feed =
            available ? static_cast<const char*>(std::memchr(start, '\n', available)) : nullptr;
        std::size_t take = feed ? static_cast<std::size_t>(feed - start) : available;
        if (take > 0 || feed)
            readAnything = true;
        std::size_t keep = std::min(take, kLineCapacity - length);
        std::memcpy(line + length, start, keep);
        length += keep;
        if (feed) {
            m_begin += take + 1;
            break;
        }
        // A line runs past the buffered bytes: what fits was kept, the rest of the line is read on
        // and dropped. A CR kept at the very end may belong before the coming LF.
        m_begin = m_end;
        if (!Fill()) {
            if (!readAnything)
                return false;
            break;
        }
    }
    if (length > 0 && line[length - 1] == '\r')
        --length;
    line[length] = '\0';
    return true;
}

} // namespace kw::dxf
