// The line splitter under the group-pair reader: large reads straight from the descriptor, lines cut
// at LF with a CR before it dropped, so files written on any system read alike.
#include "LineReader.h"
#include "KwDxf.h"
#include "LineReaderBinary.h"
#include "Records.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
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
    m_failure = OpenFailure::kCannotOpen;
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
        m_failure = S_ISDIR(status.st_mode) ? OpenFailure::kDirectory : OpenFailure::kCannotOpen;
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    // A pipe or device has no size to show progress against.
    m_fileSize = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    m_bytesRead = 0;
    m_stopped = false;
    m_begin = m_end = 0;
    m_endOfFile = false;
    if (!TakeFormat()) {
        OpenFailure failure = m_failure;
        Close();
        m_failure = failure;
        return false;
    }
    m_failure = OpenFailure::kNone;
    return true;
}

bool LineReader::TakeFormat() {
    Fill();
    if (m_stopped) {
        m_failure = OpenFailure::kCancelled;
        return false;
    }
    const char* start = m_buffer.get();
    const std::size_t length = m_end;
    if (length == 0) {
        m_failure = OpenFailure::kEmptyFile;
        return false;
    }
    if (length >= kBinarySentinel.size() &&
        std::equal(kBinarySentinel.begin(), kBinarySentinel.end(), start)) {
        m_binary = std::make_unique<BinaryPairSource>(m_descriptor, start + kBinarySentinel.size(),
                                                      length - kBinarySentinel.size());
        m_begin = m_end = 0;
        m_endOfFile = false;
        return true;
    }
    // A DWG file starts with its version ("AC1015"); no DXF file starts with a letter.
    auto digit = [start](std::size_t at) { return start[at] >= '0' && start[at] <= '9'; };
    if (length >= 6 && std::memcmp(start, "AC1", 3) == 0 && digit(3) && digit(4) && digit(5)) {
        m_failure = OpenFailure::kDwgFile;
        return false;
    }
    return true;
}

void LineReader::Close() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_begin = m_end = 0;
    m_endOfFile = true;
    m_ranOut = false;
    m_failure = OpenFailure::kNone;
    m_binary.reset();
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
    if (m_binary) {
        std::size_t made = m_binary->Decode(m_buffer.get() + m_end, kBufferSize - m_end);
        m_end += made;
        m_endOfFile = made == 0;
        if (made != 0)
            Report(m_bytesRead + m_binary->BytesRead());
        return made != 0 && !m_stopped;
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
        m_bytesRead += static_cast<std::uint64_t>(got);
        Report(m_bytesRead);
        return !m_stopped;
    }
    return true;
}

// A stop ends the reading as the file's end would, with nothing of the last block left to read.
void LineReader::Report(std::uint64_t done) {
    if (m_progress == nullptr || !*m_progress || m_stopped)
        return;
    if (!(*m_progress)(m_fileSize != 0 ? std::min(done, m_fileSize) : done, m_fileSize)) {
        m_stopped = m_endOfFile = true;
        m_begin = m_end = 0;
    }
}

void LineReader::ReportEnd() {
    if (m_progress == nullptr || !*m_progress || m_stopped)
        return;
    std::uint64_t total = m_fileSize != 0 ? m_fileSize : m_bytesRead + (m_binary ? m_binary->BytesRead() : 0);
    m_stopped = !(*m_progress)(total, total);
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
            if (m_begin == m_end && !longLine) {
                m_ranOut = true;
                return false;
            }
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

} // namespace kw::dxf
