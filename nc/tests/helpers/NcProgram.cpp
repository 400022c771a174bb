/*
 * Turns program text into a scratch file, has CKwNC read it and gathers what the reader reports
 * into plain Entity values. Walk rewinds the reader first and leaves it past the last entity, so a
 * caller's own position in a walk is lost. ReadEntities does the whole path with a reader of its
 * own. ExpectSoundReading compares entities with the count and fit of a reader, which must still
 * hold the program they came from.
 */
#include "NcProgram.h"

#include "kw/EntityValues.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nctest {

std::string WriteProgram(const std::string& text, const std::string& name) {
    return kwtest::WriteScratchFile(text, name).string();
}

void OpenText(CKwNC& nc, const std::string& text) {
    nc.Open(WriteProgram(text).c_str());
}

KwNcDialect OpenText(CKwNC& nc, const std::string& text, KwNcDialect dialect) {
    return nc.OpenWithDialect(WriteProgram(text).c_str(), dialect);
}

std::vector<Entity> Walk(CKwNC& nc) {
    std::vector<Entity> entities;
    nc.SetDataHeadPosition();
    while (nc.IsDataAvailable()) {
        // The step comes before the reading, since no entity is current at the head position.
        nc.SetDataNextPosition();
        Entity entity;
        char name[64] = {};
        unsigned int count = 0;
        nc.GetDataParams(*name, entity.type, entity.identifier, count, entity.selected);
        double unused = 0, arrays[4][1] = {};
        // The unused double and the arrays only fill places that lines and arcs do not write.
        nc.GetDataValue(entity.type, entity.a[0], entity.a[1], entity.a[2], entity.a[3], entity.a[4],
                        entity.a[5], entity.a[6], unused, unused, arrays[0], arrays[1], arrays[2], arrays[3],
                        nullptr);
        double minZ = 0, maxZ = 0;
        nc.GetCurrentDataMinMax(entity.minX, entity.minY, minZ, entity.maxX, entity.maxY, maxZ);
        entity.clockwise = nc.IsCurrentDataClockwise();
        entities.push_back(entity);
    }
    return entities;
}

void ExpectSoundReading(CKwNC& nc, const std::vector<Entity>& entities) {
    ASSERT_EQ(static_cast<int>(entities.size()), nc.GetDataCount());
    double x0, y0, z0, x1, y1, z1;
    nc.GetDrawFit(x0, y0, z0, x1, y1, z1);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const auto& entity = entities[i];
        EXPECT_EQ(entity.identifier, i);
        EXPECT_TRUE(entity.type == kw::kTypeLine || entity.type == kw::kTypeArc);
        for (double value : entity.a)
            EXPECT_TRUE(std::isfinite(value));
        EXPECT_LE(entity.minX, entity.maxX);
        EXPECT_LE(entity.minY, entity.maxY);
        // Compared without a tolerance: the fit must enclose each box exactly. With no entities
        // the fit is not checked.
        EXPECT_GE(entity.minX, x0);
        EXPECT_GE(entity.minY, y0);
        EXPECT_LE(entity.maxX, x1);
        EXPECT_LE(entity.maxY, y1);
    }
}

std::vector<Entity> ReadEntities(const std::string& text) {
    CKwNC nc;
    OpenText(nc, text);
    return Walk(nc);
}

} // namespace nctest

namespace nctest {

std::vector<Entity> ReadEntities(const std::string& text, KwNcDialect dialect) {
    CKwNC nc;
    OpenText(nc, text, dialect);
    return Walk(nc);
}

} // namespace nctest
