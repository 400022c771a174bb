/*
 * Looks for the quick switch, prints figures, and times repeated work for its fastest run; the
 * calls share no state.
 */
#include "BenchReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace bench {

bool QuickRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0)
            return true;
    return false;
}

void Figure(const std::string& name, double value, const char* unit) {
    std::printf("%s %.4g %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

double BestSeconds(int repetitions, const std::function<double()>& work, double& checksum) {
    // Above any real timing, so the first run replaces it. With zero repetitions it is returned as
    // is and checksum stays untouched.
    double best = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        checksum = work();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace bench
