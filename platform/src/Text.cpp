#include "kw/Text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kw {

std::size_t CopyText(char* dest, std::size_t capacity, std::string_view text) {
    if (capacity == 0)
        return 0;
    std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    // An empty view may have no data at all, which memcpy must not be given.
    if (length > 0)
        std::memcpy(dest, text.data(), length);
    dest[length] = '\0';
    return length;
}

std::size_t FormatText(char* dest, std::size_t capacity, const char* format, ...) {
    if (capacity == 0)
        return 0;
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(dest, capacity, format, args);
    va_end(args);
    if (written < 0) {
        dest[0] = '\0';
        return 0;
    }
    return static_cast<std::size_t>(written) < capacity ? static_cast<std::size_t>(written) : capacity - 1;
}

} // namespace kw
