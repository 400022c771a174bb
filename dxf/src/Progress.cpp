// Progress of the long jobs that walk the entities: a report per chunk, so that a caller's function
// costs nothing next to the work, and always one at the end.
#include "KwDxf.h"

bool CKwDxf::ReportEntityProgress(std::uint64_t done, std::uint64_t total) {
    if (!m_progress || (done < total && done % kw::dxf::kProgressEntityChunk != 0))
        return true;
    return m_progress(done, total);
}
