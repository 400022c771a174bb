// What every benchmark program shares: its --quick switch and the one-line figures bench/run prints.
#pragma once

#include <string>

namespace bench {

// True when the program was asked for its smaller inputs only.
bool QuickRun(int argc, char** argv);

// One figure on standard output, "<name> <value> <unit>", flushed at once so a long run shows progress.
void Figure(const std::string& name, double value, const char* unit);

} // namespace bench
