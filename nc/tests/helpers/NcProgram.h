// Test helpers: NC program text written to a file and read back, and the entities of a program as
// plain values.
#pragma once

#include "KwNC.h"

#include <string>
#include <vector>

namespace nctest {

struct Entity {
    unsigned int type = 0;
    unsigned long identifier = 0;
    bool selected = false;
    bool clockwise = false;
    double a[7] = {}; // a0..a6 as GetDataValue packs them
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Writes text to a fresh file of that name in the test process's scratch directory; returns its path.
std::string WriteProgram(const std::string& text, const std::string& name = "program.nc");

// Opens text as a program in nc.
void OpenText(CKwNC& nc, const std::string& text);
// Opens text as a program in nc in the dialect; the dialect of the reading kept.
KwNcDialect OpenText(CKwNC& nc, const std::string& text, KwNcDialect dialect);

// The entities of nc in walk order.
std::vector<Entity> Walk(CKwNC& nc);

// The entities of the program text.
std::vector<Entity> ReadEntities(const std::string& text);
std::vector<Entity> ReadEntities(const std::string& text, KwNcDialect dialect);

// A reading is sound: one entity per data count, numbered in order, lines and arcs only, finite values,
// each box inside the drawing's fit.
void ExpectSoundReading(CKwNC& nc, const std::vector<Entity>& entities);

} // namespace nctest
