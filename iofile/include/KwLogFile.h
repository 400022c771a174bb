// CKwLogFile writes the program log, one time-stamped line per call.
#pragma once

#include <cstddef>
#include <string>

class CKwLogFile {
public:
    using Handle = int; // a file descriptor
    static constexpr Handle kInvalidHandle = -1;
    // Longest text SaveLog writes; a longer one is not written at all.
    static constexpr std::size_t kTextLength = 980;
    static constexpr unsigned int kTooLong = 0xFFFFFFFFu;

    CKwLogFile() = default;
    ~CKwLogFile();
    CKwLogFile(const CKwLogFile&) = delete;
    CKwLogFile& operator=(const CKwLogFile&) = delete;

    // Creates the file (truncating an existing one) for writing; others may read it. With timeStamp
    // non-zero every line starts with the local date and time. Returns the handle, kInvalidHandle on
    // failure.
    Handle OpenLog(std::string path, int timeStamp);
    // Appends one line ending in CR LF; the bytes written, 0 when no log is open, kTooLong when the
    // text has more than kTextLength characters.
    unsigned int SaveLog(std::string text);
    // Non-zero on success, and when no log is open.
    int CloseLog();
    int IsOpenLog() const { return m_open; }
    Handle GetHandleLogFile() const { return m_handle; }

private:
    Handle m_handle = kInvalidHandle;
    int m_open = 0;
    int m_timeStamp = 0;
};
