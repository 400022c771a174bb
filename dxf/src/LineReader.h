// The line reader every section reader reads a file through (LineReader.cpp, LineReaderBinary.cpp).
#pragma once

#include "KwDxf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace kw::dxf {

class BinaryPairSource;

// Reads a file in large blocks and splits it into lines, with CR LF and LF alike. A line longer
// than the line buffer is read as one line and keeps its first kLineCapacity bytes. A binary DXF
// file is turned into the lines its ASCII form has, pair by pair, so that every reader above sees
// one kind of file.
class LineReader {
public:
    static constexpr std::size_t kLineCapacity = 2048;

    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False, with the reason in Failure(), for a file that cannot be read as DXF from its first bytes.
    bool Open(const char* path);
    void Close();
    OpenFailure Failure() const { return m_failure; }
    bool IsBinary() const { return m_binary != nullptr; }
    // A line was asked for after the last one: the reader above ran out of file before it was done.
    bool RanOut() const { return m_ranOut; }
    // The next line without its line end (at most kLineCapacity bytes); false at the end. The text
    // stays valid until the next call.
    bool ReadLine(std::string_view& line);
    // Reported after every block read from the file; the reader ends as at the file's end once it
    // answers false (Stopped() then tells).
    void SetProgress(const Progress* progress) { m_progress = progress; }
    bool Stopped() const { return m_stopped; }
    // Reports the whole file read (done equal to total), after the reader above is done with it.
    void ReportEnd();
    // The common case of a group pair taken in one step: a code line of blanks and at most nine digits
    // and the value line after it, both whole in the buffer. False, with nothing read, for any other
    // pair; ReadLine then takes it. The value text stays valid until the next call.
    inline bool ReadSimplePair(int& code, std::string_view& value);

private:
    bool Fill();
    void Report(std::uint64_t done);
    // Recognises the file's kind from its first bytes, which Fill has read.
    bool TakeFormat();
    int m_descriptor = -1;
    OpenFailure m_failure = OpenFailure::kNone;
    bool m_ranOut = false;
    std::unique_ptr<BinaryPairSource> m_binary;
    const Progress* m_progress = nullptr;
    bool m_stopped = false;
    std::uint64_t m_fileSize = 0;
    // Bytes taken from the file by the ASCII path (the binary path counts its own).
    std::uint64_t m_bytesRead = 0;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_endOfFile = false;
    // The kept start of a line longer than the buffer.
    std::unique_ptr<char[]> m_longLine;
};

} // namespace kw::dxf
