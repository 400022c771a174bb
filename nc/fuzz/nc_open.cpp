// libFuzzer target: arbitrary bytes as an NC program. Opening never crashes, and what was read is a
// sound program: identifiers in order, finite values, every entity's box inside the program's fit.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CKwNC program;
    program.Open(InputPath(data, size).c_str());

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

        double minX, minY, minZ, maxX, maxY, maxZ = 0;
        program.GetCurrentDataMinMax(minX, minY, minZ, maxX, maxY, maxZ);
        Check(minX <= maxX && minY <= maxY);
        Check(minX >= fitX0 && minY >= fitY0 && maxX <= fitX1 && maxY <= fitY1);
    }
    Check(static_cast<int>(expectedIdentifier) == program.GetDataCount());
    return 0;
}
