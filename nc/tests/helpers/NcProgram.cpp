#include "NcProgram.h"

#include "kwtest/ScratchDirectory.h"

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
        nc.SetDataNextPosition();
        Entity entity;
        char name[64] = {};
        unsigned int count = 0;
        nc.GetDataParams(*name, entity.type, entity.identifier, count, entity.selected);
        double unused = 0, arrays[4][1] = {};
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
