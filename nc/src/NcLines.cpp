#include "NcLines.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::nc {

namespace {
constexpr std::size_t kBlockSize = std::size_t{1} << 20;
} // namespace

bool ReadBlocks(std::FILE* file, const kw::Progress& progress,
                const std::function<void(std::string_view bytes)>& consume) {
    const int descriptor = ::fileno(file);
    struct stat status {};
    const std::uint64_t size = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
                                   ? static_cast<std::uint64_t>(status.st_size)
                                   : 0;
    auto block = std::make_unique<char[]>(kBlockSize);
    std::uint64_t done = 0;
    for (;;) {
        // What the file has now, not a whole block: a pipe's writer may be slow.
        const ssize_t got = ::read(descriptor, block.get(), kBlockSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        consume(std::string_view(block.get(), static_cast<std::size_t>(got)));
        done += static_cast<std::uint64_t>(got);
        // A file that grew while it was read reports no more than its size.
        if (progress && !progress(size != 0 ? std::min(done, size) : done, size))
            return false;
    }
    const std::uint64_t total = size != 0 ? size : done;
    return !progress || progress(total, total);
}

} // namespace kw::nc
