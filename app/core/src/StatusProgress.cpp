/*
 * Builds a progress callback that turns done and total into a percentage line, passes it on only
 * when the whole percent changes, and always returns true.
 */
#include "quadrel/StatusProgress.h"

#include "quadrel/Strings.h"

#include <cstdio>
#include <memory>

namespace quadrel {

kw::dxf::Progress StatusProgress(unsigned int text, std::function<void(const std::string&)> show) {
    // Held through a shared pointer so that copies of the callback share the last percent shown;
    // -1 makes even 0 percent count as a change.
    auto shown = std::make_shared<int>(-1);
    return
        [format = LoadString(text), show = std::move(show), shown](std::uint64_t done, std::uint64_t total) {
            // A total of 0 counts as finished, which also avoids dividing by zero.
            const int percent = total != 0 ? static_cast<int>(done * 100 / total) : 100;
            if (percent != *shown) {
                *shown = percent;
                char line[256];
                std::snprintf(line, sizeof line, format.c_str(), percent);
                show(line);
            }
            return true;
        };
}

} // namespace quadrel
