// How far a long job of a library has come, for a host that shows it and may stop the job.
#pragma once

#include <cstdint>
#include <functional>

namespace kw {

// Called with done of total (bytes of a file, entities, contours: each job says which) on the thread
// that runs the job; answering false asks the job to stop where the job says it can.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

} // namespace kw
