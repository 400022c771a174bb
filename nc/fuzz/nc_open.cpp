// libFuzzer target: arbitrary bytes as an NC program read in the machine dialect, the standard dialect
// and Auto. Opening never crashes, and every reading is a sound program: identifiers in order, finite
// values, every entity's box inside the program's fit, no more bad arcs than entities; Auto keeps the
// reading with more entities.
#include "KwNC.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input reaches Open as a path; an anonymous memory file avoids touching the disk per run.
std::string InputPath(const std::uint8_t* data, std::size_t size) {
    static int descriptor = ::memfd_create("nc-fuzz-input", MFD_CLOEXEC);
    if (descriptor < 0 || ::ftruncate(descriptor, 0) != 0)
        std::abort();
    std::size_t written = 0;
    while (written < size) {
        ssize_t result = ::pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
        if (result <= 0)
            std::abort();
        written += static_cast<std::size_t>(result);
    }
    return "/proc/self/fd/" + std::to_string(descriptor);
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void CheckProgram(CKwNC& program) {
    double fitX0, fitY0, fitZ0, fitX1, fitY1, fitZ1;
    program.GetDrawFit(fitX0, fitY0, fitZ0, fitX1, fitY1, fitZ1);
    unsigned long expectedIdentifier = 0;
    program.SetDataHeadPosition();
    while (program.IsDataAvailable()) {
        program.SetDataNextPosition();
        char name[64];
        unsigned int type = 0, count = 0;
        unsigned long identifier = 0;
        bool selected = true;
        program.GetDataParams(*name, type, identifier, count, selected);
        Check(identifier == expectedIdentifier++);
        Check((type == 1 || type == 2) && count == 1 && !selected);

        double values[13][1] = {};
        unsigned int colourNumber = 0;
        program.GetDataValue(type, &colourNumber, values[0], values[1], values[2], values[3], values[4],
                             values[5], values[6], values[7], values[8], values[9], values[10], values[11],
                             values[12], nullptr);
        for (const auto& value : values)
            Check(std::isfinite(value[0]));
        if (type == 2)
            Check(values[6][0] >= 0.0);

        double minX, minY, minZ, maxX, maxY, maxZ = 0;
        program.GetCurrentDataMinMax(minX, minY, minZ, maxX, maxY, maxZ);
        Check(minX <= maxX && minY <= maxY);
        Check(minX >= fitX0 && minY >= fitY0 && maxX <= fitX1 && maxY <= fitY1);
    }
    Check(static_cast<int>(expectedIdentifier) == program.GetDataCount());
    Check(program.GetBadArcCount() >= 0 && program.GetBadArcCount() <= program.GetDataCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = InputPath(data, size);
    CKwNC standard;
    Check(standard.OpenWithDialect(path.c_str(), kKwNcDialectStandard) == kKwNcDialectStandard);
    CheckProgram(standard);

    CKwNC machine;
    machine.Open(path.c_str());
    CheckProgram(machine);
    CKwNC chosen;
    KwNcDialect kept = chosen.OpenWithDialect(path.c_str(), kKwNcDialectAuto);
    CheckProgram(chosen);
    bool standardHasMore = standard.GetDataCount() > machine.GetDataCount();
    Check(kept == (standardHasMore ? kKwNcDialectStandard : kKwNcDialectMachine));
    Check(chosen.GetDataCount() == (standardHasMore ? standard.GetDataCount() : machine.GetDataCount()));
    return 0;
}
