// CKwLogFile writes the program log, one time-stamped line per call; CKwCheckFile creates directories,
// splits paths and keeps dated backup copies of a file, deleting those older than a number of days.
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

class CKwCheckFile {
public:
    // Creates every missing directory of path (a relative path relative to the current directory); 1.
    int CheckDirectory(std::string path);
    // CheckDirectory(directory), then non-zero when directory/fileName exists.
    int CheckDirectoryFile(std::string directory, std::string fileName);
    // The text from the last '/' (included) to the end, or the whole path without one; empty when
    // that text has no dot.
    std::string GetFileName(std::string path);
    // Splits path at the last '/': 1; 0 with both outputs empty when the name has no dot.
    int GetPathFileName(std::string path, std::string& directory, std::string& name);
    // Copies file into backupDirectory as Title_YYYYMMDD(hhmmss).ext after deleting the backups older
    // than days; a missing file is left alone and nothing is pruned.
    void SaveOldFile(std::string file, std::string backupDirectory, int days);
    // Deletes the files (never directories) of directory more than days whole days old, by their birth
    // time where the file system keeps one, else their modification time.
    void CheckOldFile(std::string directory, int days);
};
