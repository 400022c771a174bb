// The release of the offset's kept working memory (OffsetWorkingMemory.h).
#include "OffsetWorkingMemory.h"

#include "kw/OffsetPath.h"

namespace kw::offset {

namespace {

std::vector<void (*)()>& Releases() {
    thread_local std::vector<void (*)()> releases;
    return releases;
}

thread_local bool nothingKept = false;

} // namespace

void OnReleaseWorkingMemory(void (*release)()) {
    Releases().push_back(release);
}

// An inner false cannot undo an outer true; the earlier value is saved so that nested objects
// restore it in reverse order.
NothingKept::NothingKept(bool nothing) : before_(nothingKept) {
    nothingKept = nothingKept || nothing;
}

NothingKept::~NothingKept() {
    nothingKept = before_;
}

bool NothingKept::Keeping() {
    return !nothingKept;
}

// The list stays filled, because each kind of storage registers only once per thread.
void ReleaseWorkingMemory() {
    for (void (*release)() : Releases())
        release();
}

} // namespace kw::offset
