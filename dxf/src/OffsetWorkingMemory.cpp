// The release of the offset's kept working memory (OffsetWorkingMemory.h).
#include "OffsetWorkingMemory.h"

#include "kw/OffsetPath.h"

namespace kw::offset {

namespace {

std::vector<void (*)()>& Releases() {
    thread_local std::vector<void (*)()> releases;
    return releases;
}

} // namespace

void OnReleaseWorkingMemory(void (*release)()) {
    Releases().push_back(release);
}

void ReleaseWorkingMemory() {
    for (void (*release)() : Releases())
        release();
}

} // namespace kw::offset
