// The program log: one line per event, written at once, each ending in CR LF.
#include "KwLogFile.h"

#include "LocalTime.h"

#include "kw/Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

CKwLogFile::~CKwLogFile() {
    if (m_open)
        ::close(m_handle);
}

CKwLogFile::Handle CKwLogFile::OpenLog(std::string path, int timeStamp) {
    if (m_open)
        CloseLog(); // a second open must not leak the first handle
    // O_APPEND moves to the end for every write, as other writers may have added to the file.
    m_handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    m_timeStamp = timeStamp;
    m_open = m_handle != kInvalidHandle ? 1 : 0;
    return m_handle;
}

unsigned int CKwLogFile::SaveLog(std::string text) {
    if (!m_open)
        return 0;
    std::size_t length = std::strlen(text.c_str()); // the text ends at a zero byte, as a C string does
    if (length > kTextLength)
        return kTooLong;
    char line[1024];
    std::size_t size = 0;
    if (m_timeStamp) {
        kw::iofile::LocalTime now = kw::iofile::Now();
        size = kw::FormatText(line, sizeof line, "[%04d.%02d.%02d, %02d:%02d:%02d-%03d] : %s\r\n", now.year,
                              now.month, now.day, now.hour, now.minute, now.second, now.millisecond,
                              text.c_str());
    } else {
        size = kw::FormatText(line, sizeof line, "%s\r\n", text.c_str());
    }
    std::size_t written = 0;
    while (written < size) {
        ssize_t result = ::write(m_handle, line + written, size - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += static_cast<std::size_t>(result);
    }
    return static_cast<unsigned int>(written);
}

int CKwLogFile::CloseLog() {
    if (!m_open)
        return 1;
    m_open = 0;
    int result = ::close(m_handle);
    m_handle = kInvalidHandle;
    return result == 0 ? 1 : 0;
}
