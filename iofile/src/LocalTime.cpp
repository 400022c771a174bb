/*
 * Reads the system clock once, so that the calendar fields and the milliseconds describe the same
 * moment.
 */
#include "LocalTime.h"

#include <chrono>

namespace kw::iofile {

LocalTime Now() {
    auto now = std::chrono::system_clock::now();
    auto sinceEpoch = now.time_since_epoch();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    int millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    // The remainder is negative for times before the epoch: -250 becomes 750, keeping the field
    // within 0 to 999.
    if (millisecond < 0)
        millisecond += 1000;
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     millisecond};
}

} // namespace kw::iofile
