// Bounded text copies for interfaces that hand text to a caller's fixed buffer.
#pragma once

#include <cstddef>
#include <string_view>

namespace kw {

// Copies at most capacity - 1 bytes of text into dest and terminates it; returns the bytes copied.
// A capacity of 0 writes nothing.
std::size_t CopyText(char* dest, std::size_t capacity, std::string_view text);

// printf-style formatting into dest, never past capacity; returns the bytes written.
std::size_t FormatText(char* dest, std::size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace kw
