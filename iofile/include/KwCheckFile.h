// CKwCheckFile creates directories, splits paths and keeps dated backup copies of a file, deleting
// those older than a number of days.
#pragma once

#include <string>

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
