// What every benchmark program shares: its --quick switch and the one-line figures bench/run prints.
#pragma once

#include <functional>
#include <string>

namespace bench {

// True when the program was asked for its smaller inputs only.
bool QuickRun(int argc, char** argv);

// One figure on standard output, "<name> <value> <unit>", flushed at once so a long run shows progress.
void Figure(const std::string& name, double value, const char* unit);

// The shortest wall-clock time in seconds of repetitions runs of work; checksum receives what the
// last run answered, so the work cannot be optimised away and its result can be compared.
double BestSeconds(int repetitions, const std::function<double()>& work, double& checksum);

} // namespace bench
