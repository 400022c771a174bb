// Writing the INI content back. The new content goes to a temporary file beside the old one, which
// is renamed over it only when every byte reached the disk: a crash or a full disk in the middle
// leaves the old settings in place instead of a truncated file.
#include "KwIniFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A symbolic link stays a link: the file it names is the one replaced.
std::string TargetOf(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

// Creates a new file beside target with the permissions of the file it replaces (new files get the
// usual ones, as the process's umask leaves them); -1 on failure.
int CreateTemporaryFile(const std::string& target, std::string& temporaryPath) {
    struct stat existing {};
    bool replaces = ::stat(target.c_str(), &existing) == 0;
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            if (replaces)
                ::fchmod(descriptor, existing.st_mode & 07777);
            return descriptor;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace

int CKwIniFile::FileSave(const char* path) {
    if (m_listSections.IsEmpty())
        return 0;
    if (m_unreadable && m_hasPath && m_currentPath == (path == nullptr ? std::string() : std::string(path)))
        return -1;
    std::string target = TargetOf(path == nullptr ? std::string() : std::string(path));
    std::string temporaryPath;
    int descriptor = CreateTemporaryFile(target, temporaryPath);
    if (descriptor < 0)
        return -1;
    std::FILE* file = ::fdopen(descriptor, "w");
    if (file == nullptr) {
        ::close(descriptor);
        ::unlink(temporaryPath.c_str());
        return -1;
    }
    for (const auto& section : m_listSections) {
        std::fprintf(file, "[%s]\n", section->name.c_str());
        for (const auto& value : section->values)
            std::fprintf(file, "%s=%s\n", value->key.c_str(), value->value.c_str());
    }
    bool written = std::fflush(file) == 0 && !std::ferror(file) && ::fsync(::fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return -1;
    }
    m_currentPath.clear();
    m_hasPath = false;
    return 0;
}
