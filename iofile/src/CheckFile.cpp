// Directories, path pieces and dated backup copies of files.
#include "KwCheckFile.h"

#include "LocalTime.h"

#include "kw/Text.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr long long kSecondsPerDay = 86400;

// When the file came to be: its birth time where the file system keeps one, else its modification
// time. A symbolic link is judged by itself, not by what it names. False when it cannot be read.
bool CreationTime(const std::filesystem::path& path, long long& seconds) {
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &status) != 0)
        return false;
    // The returned mask tells which fields were really filled in. Asking for the birth time does
    // not guarantee it, so the choice rests on the mask and not on the request.
    if (status.stx_mask & STATX_BTIME)
        seconds = status.stx_btime.tv_sec;
    else
        seconds = status.stx_mtime.tv_sec;
    return true;
}

} // namespace

// The result is 1 even when the directory could not be made, since errors end in the local error
// code. An empty path is skipped.
int CKwCheckFile::CheckDirectory(std::string path) {
    std::error_code error;
    if (!path.empty() && !std::filesystem::exists(path, error))
        std::filesystem::create_directories(path, error);
    return 1;
}

// Creates the directory as a side effect, even when the answer is 0 because the file is not there.
int CKwCheckFile::CheckDirectoryFile(std::string directory, std::string fileName) {
    CheckDirectory(directory);
    std::error_code error;
    return std::filesystem::exists(directory + "/" + fileName, error) ? 1 : 0;
}

// The slash stays at the front of the result: "Data/Log.txt" gives "/Log.txt". The dot is looked
// for only after the last slash, so "/home/v1.2/README" gives an empty string.
std::string CKwCheckFile::GetFileName(std::string path) {
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash);
    return name.find('.') == std::string::npos ? std::string() : name;
}

int CKwCheckFile::GetPathFileName(std::string path, std::string& directory, std::string& name) {
    std::size_t slash = path.rfind('/');
    // A bare file name comes back whole, with an empty directory.
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    // A last piece without a dot counts as a directory name, not a file. Both outputs are then
    // emptied, so no old value of the caller's survives.
    if (fileName.find('.') == std::string::npos) {
        directory.clear();
        name.clear();
        return 0;
    }
    directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    name = fileName;
    return 1;
}

void CKwCheckFile::SaveOldFile(std::string file, std::string backupDirectory, int days) {
    std::error_code error;
    std::filesystem::path source(file);
    if (!std::filesystem::is_regular_file(source, error))
        return;
    std::string title = source.stem().string();
    std::string extension = source.extension().string();
    kw::iofile::LocalTime now = kw::iofile::Now();
    char name[1024];
    // The leading slash joins the name to the directory. Log.txt saved on 5 March 2024 at 14:07:09
    // becomes "/Log_20240305(140709).txt".
    kw::FormatText(name, sizeof name, "/%s_%04d%02d%02d(%02d%02d%02d)%s", title.c_str(), now.year, now.month,
                   now.day, now.hour, now.minute, now.second, extension.c_str());
    CheckDirectory(backupDirectory);
    // Pruning comes before the copy. With days at -1 a copy made first would be 0 days old, more
    // than -1, and would be deleted at once.
    CheckOldFile(backupDirectory, days);
    // Two backups within the same second share a name, and the later one replaces the earlier.
    std::filesystem::copy_file(source, backupDirectory + name,
                               std::filesystem::copy_options::overwrite_existing, error);
}

void CKwCheckFile::CheckOldFile(std::string directory, int days) {
    std::error_code error;
    long long now = static_cast<long long>(std::time(nullptr));
    std::filesystem::directory_iterator entries(directory, error);
    if (error)
        return;
    for (const auto& entry : entries) {
        std::error_code entryError;
        // The status is that of the entry itself, so a link to a directory is not taken for a
        // directory and can be pruned as a link. Subdirectories are neither entered nor removed.
        if (entry.symlink_status(entryError).type() == std::filesystem::file_type::directory || entryError)
            continue;
        long long created = 0;
        if (!CreationTime(entry.path(), created))
            continue;
        // Division drops the started day: a file 7 days and 23 hours old counts as 7 and stays
        // when days is 7. It goes once 8 full days have passed.
        long long age = (now - created) / kSecondsPerDay;
        if (age > days)
            std::filesystem::remove(entry.path(), entryError);
    }
}
