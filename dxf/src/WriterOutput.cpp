#include "WriterOutput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every line of a saved drawing ends the way DXF files from the platform the format was made on do,
// so files read the same by programs that expect either line end.
constexpr char kLineEnd[] = "\r\n";
constexpr std::size_t kLineEndSize = 2;

// Longest code line: padding, sign and the ten digits of an int.
constexpr std::size_t kCodeLineCapacity = 16;

std::size_t FormatCodeLine(int code, char* line) {
    std::size_t size = 0;
    if (code < 10)
        line[size++] = ' ';
    if (code < 100)
        line[size++] = ' ';
    // Negative codes keep their two spaces of padding before the sign ("  -1").
    unsigned int magnitude =
        code < 0 ? 0u - static_cast<unsigned int>(code) : static_cast<unsigned int>(code);
    if (code < 0)
        line[size++] = '-';
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        line[size++] = digits[--count];
    return size;
}

} // namespace

std::string_view CKwDxfOutput::WrittenValue(std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i)
        if (value[i] == '\n' || value[i] == '\r')
            return value.substr(0, i);
    return value;
}

CKwDxfOutput::CKwDxfOutput(int descriptor) : descriptor_(descriptor), buffer_(new char[kBufferSize]) {}

void CKwDxfOutput::WriteGroup(int code, std::string_view value) {
    // Most pairs fit in the buffer as they are: the pair is then formatted in place, the value copied
    // while it is searched for a line break, which is what a save spends its time on.
    if (kBufferSize - used_ >= kCodeLineCapacity + value.size() + 2 * kLineEndSize) {
        char* out = buffer_.get() + used_;
        char* start = out;
        out += FormatCodeLine(code, out);
        *out++ = '\r';
        *out++ = '\n';
        for (char c : value) {
            if (c == '\n' || c == '\r')
                break;
            *out++ = c;
        }
        *out++ = '\r';
        *out++ = '\n';
        used_ += static_cast<std::size_t>(out - start);
        return;
    }
    char line[kCodeLineCapacity];
    std::size_t size = FormatCodeLine(code, line);
    AppendLine(std::string_view(line, size));
    AppendLine(WrittenValue(value));
}

void CKwDxfOutput::WriteComment(std::string_view text) {
    AppendLine(" 999");
    AppendLine(WrittenValue(text));
}

void CKwDxfOutput::Write(std::string_view bytes) {
    Append(bytes.data(), bytes.size());
}

bool CKwDxfOutput::Flush() {
    Drain();
    return !failed_;
}

void CKwDxfOutput::AppendLine(std::string_view text) {
    Append(text.data(), text.size());
    Append(kLineEnd, kLineEndSize);
}

void CKwDxfOutput::Append(const char* bytes, std::size_t size) {
    while (size > 0) {
        if (used_ == kBufferSize)
            Drain();
        std::size_t room = kBufferSize - used_;
        std::size_t part = size < room ? size : room;
        std::memcpy(buffer_.get() + used_, bytes, part);
        used_ += part;
        bytes += part;
        size -= part;
    }
}

void CKwDxfOutput::Drain() {
    std::size_t written = 0;
    // After the first error nothing more reaches the file: the save is lost anyway, and the buffer
    // is only emptied so that it stays bounded.
    while (!failed_ && written < used_) {
        ssize_t result = ::write(descriptor_, buffer_.get() + written, used_ - written);
        if (result < 0) {
            if (errno == EINTR)
                continue;
            failed_ = true;
            error_ = errno;
        } else if (result == 0) {
            failed_ = true;
            error_ = EIO;
        } else {
            written += static_cast<std::size_t>(result);
        }
    }
    used_ = 0;
}

namespace {

// A name clash with another save in progress is retried with the next number.
constexpr int kFreshNameAttempts = 100;

std::string ResolvedTarget(const char* target) {
    // Saving through a symbolic link replaces the drawing it points to, not the link.
    struct stat status {};
    if (::lstat(target, &status) == 0 && S_ISLNK(status.st_mode)) {
        if (char* resolved = ::realpath(target, nullptr)) {
            std::string path(resolved);
            std::free(resolved);
            return path;
        }
    }
    return target;
}

} // namespace

CKwDxfReplacement::~CKwDxfReplacement() {
    Abandon();
}

bool CKwDxfReplacement::Create(const char* target) {
    if (target == nullptr || *target == '\0')
        return false;
    target_ = ResolvedTarget(target);
    struct stat existing {};
    bool targetExists = ::stat(target_.c_str(), &existing) == 0;
    if (targetExists && (!S_ISREG(existing.st_mode) || ::access(target_.c_str(), W_OK) != 0))
        return false;

    std::filesystem::path targetPath(target_);
    std::filesystem::path directory = targetPath.parent_path();
    std::string stem = "." + targetPath.filename().string() + ".saving-" + std::to_string(::getpid()) + "-";
    static unsigned int sequence = 0;
    for (int attempt = 0; attempt < kFreshNameAttempts; ++attempt) {
        std::string name = (directory / (stem + std::to_string(++sequence))).string();
        int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            descriptor_ = descriptor;
            fresh_ = name;
            break;
        }
        if (errno != EEXIST)
            return false;
    }
    if (descriptor_ < 0)
        return false;
    // The saved drawing keeps the permissions of the one it replaces.
    if (targetExists && ::fchmod(descriptor_, existing.st_mode & 07777) != 0) {
        Abandon();
        return false;
    }
    return true;
}

bool CKwDxfReplacement::Commit() {
    if (descriptor_ < 0)
        return false;
    // The data must be on the disk before the name points at it, or a crash right after the rename
    // could leave an empty drawing where the old one was.
    bool written = ::fsync(descriptor_) == 0;
    written = ::close(descriptor_) == 0 && written;
    descriptor_ = -1;
    if (!written || ::rename(fresh_.c_str(), target_.c_str()) != 0)
        return false;
    fresh_.clear();
    return true;
}

void CKwDxfReplacement::Abandon() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!fresh_.empty())
        ::unlink(fresh_.c_str());
    fresh_.clear();
}
