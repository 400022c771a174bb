// The local time as the log lines and the backup names show it.
#pragma once

#include <ctime>

namespace kw::iofile {

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};

LocalTime Now();

} // namespace kw::iofile
