// A program's lines, cut from the blocks of bytes the file is read in, so that both dialects can read
// the same bytes at once and the reading can say how far it came.
#pragma once

#include "kw/Progress.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

namespace kw::nc {

// Characters of one line kept for interpretation; the rest of a longer line is dropped rather than
// read as a line of its own.
inline constexpr std::size_t kLineLength = 2047;

// Joins the bytes it is fed into lines. A line ends at a line feed and, when carriageReturnEnds, at a
// carriage return too (so that files with any of the three line ends read alike: the empty line
// between CR and LF carries nothing). A last line without an end is kept whole; no line is given for
// a file's end right after a line's end.
class LineSplitter {
public:
    explicit LineSplitter(bool carriageReturnEnds) : m_carriageReturnEnds(carriageReturnEnds) {}

    // Calls onLine(std::string_view) for every line the bytes end; the text is followed by a zero
    // byte, which ends a line for a reader that stops at one.
    template <class OnLine>
    void Feed(std::string_view bytes, OnLine&& onLine) {
        while (!bytes.empty()) {
            const std::size_t end = LineEnd(bytes);
            const std::size_t kept = std::min(std::min(end, bytes.size()), kLineLength - m_length);
            std::memcpy(m_line + m_length, bytes.data(), kept);
            m_length += kept;
            m_pending = m_pending || end != 0;
            if (end == std::string_view::npos)
                return;
            Give(onLine);
            bytes.remove_prefix(end + 1);
        }
    }

    // The last line, when the file does not end with a line's end.
    template <class OnLine>
    void Finish(OnLine&& onLine) {
        if (m_pending)
            Give(onLine);
    }

private:
    std::size_t LineEnd(std::string_view bytes) const {
        if (!m_carriageReturnEnds)
            return bytes.find('\n');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n' || bytes[i] == '\r')
                return i;
        return std::string_view::npos;
    }

    template <class OnLine>
    void Give(OnLine& onLine) {
        m_line[m_length] = '\0';
        onLine(std::string_view(m_line, m_length));
        m_length = 0;
        m_pending = false;
    }

    bool m_carriageReturnEnds;
    bool m_pending = false;
    std::size_t m_length = 0;
    char m_line[kLineLength + 1];
};

// Reads file to its end in blocks of up to a MiB (what a read gives), calling consume for each and
// then progress (when set) with the bytes read of the file's size (0 when it has none, as a pipe);
// last with done equal to total. False when progress answered false: the reading then stops.
bool ReadBlocks(std::FILE* file, const kw::Progress& progress,
                const std::function<void(std::string_view bytes)>& consume);

} // namespace kw::nc
