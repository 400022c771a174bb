// An export's job told to its progress function at every whole percent and at its end, so that a
// job of any size makes at most about a hundred calls.
#pragma once

#include "kw/Progress.h"

#include <cstdint>

namespace kw::cam {

class PercentProgress {
public:
    // An empty progress makes Step and End do nothing.
    PercentProgress(const kw::Progress& progress, std::uint64_t total) : progress_(progress), total_(total) {}

    // One more item done; the export goes on whatever the answer.
    void Step() {
        ++done_;
        if (!progress_ || done_ >= total_)
            return;
        const std::uint64_t percent = done_ * 100 / total_;
        if (percent != shown_) {
            shown_ = percent;
            progress_(done_, total_);
        }
    }

    void End() {
        if (progress_)
            progress_(total_, total_);
    }

private:
    const kw::Progress& progress_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
    std::uint64_t shown_ = 0;
};

} // namespace kw::cam
