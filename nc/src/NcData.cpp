// The program's content: opening, clearing, entity records and their extents.
#include "KwNC.h"

#include "NcFile.h"
#include "NcGeometry.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <sys/stat.h>

CKwNC::CKwNC() {
    ClearData();
}

CKwNC::~CKwNC() {
    m_listEntities.RemoveAll();
}

// The caller owns the returned stream and must close it; a null path, a failed open and a
// directory all give nullptr.
std::FILE* kw::nc::OpenProgramFile(const char* path) {
    if (path == nullptr)
        return nullptr;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return nullptr;
    // A directory opens here but cannot be read: it counts as a file that cannot be opened.
    struct stat status {};
    if (::fstat(::fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

int CKwNC::Open(const char* path) {
    OpenWithDialect(path, kKwNcDialectMachine);
    return 0;
}

int CKwNC::Clear() {
    ClearData();
    return 0;
}

// m_position and m_currentEntity refer to the list, so they are reset with it. The progress
// function and m_openCancelled stay as they are.
void CKwNC::ClearData() {
    m_listEntities.RemoveAll();
    m_position = {};
    m_currentEntity = nullptr;
    // The inverted box lets the first entity set all four bounds: a line from (5, 1) to (2, 3)
    // gives min 2, 1 and max 5, 3. With no entities min stays above max.
    m_minX = m_minY = DBL_MAX;
    m_maxX = m_maxY = -DBL_MAX;
    m_dialect = kKwNcDialectMachine;
    m_badArcCount = 0;
}

void CKwNC::AddData_LINE(double x0, double y0, double x1, double y1, ReaderState& state) {
    const double geometry[6] = {x0, y0, 0.0, x1, y1, 0.0};
    AddData(kw::kTypeLine, geometry, false, state);
}

void CKwNC::AddData_ARC(double centreX, double centreY, double radius, double startAngle, double endAngle,
                        bool clockwise, ReaderState& state) {
    const double geometry[6] = {centreX, centreY, 0.0, radius, startAngle, endAngle};
    AddData(kw::kTypeArc, geometry, clockwise, state);
}

void CKwNC::AddData(std::uint32_t type, const double geometry[6], bool clockwise, ReaderState& state) {
    auto entity = std::make_unique<KwNcEntity>();
    // The number comes from the reader state, not from the list, so a fresh state gives 0, 1, 2 in
    // the order of adding.
    entity->identifier = state.nextIdentifier++;
    entity->type = static_cast<unsigned char>(type);
    entity->clockwise = clockwise ? 1 : 0;
    std::copy(geometry, geometry + 6, entity->geometry);
    // extents starts without values, and SetMinMax chooses by type and reads geometry, so it runs
    // after both are set and before the program's bounds are widened.
    SetMinMax(*entity);
    m_minX = std::min(m_minX, entity->extents[0]);
    m_minY = std::min(m_minY, entity->extents[1]);
    m_maxX = std::max(m_maxX, entity->extents[2]);
    m_maxY = std::max(m_maxY, entity->extents[3]);
    // The move leaves entity empty, so this step comes last.
    m_listEntities.AddTail(std::move(entity));
}

void CKwNC::SetMinMax(KwNcEntity& entity) {
    if (entity.type == kw::kTypeLine)
        SetMinMax_Line(entity);
    else if (entity.type == kw::kTypeArc)
        SetMinMax_Arc(entity);
}

void CKwNC::SetMinMax_Line(KwNcEntity& entity) {
    const double* g = entity.geometry;
    entity.extents[0] = std::min(g[0], g[3]);
    entity.extents[1] = std::min(g[1], g[4]);
    entity.extents[2] = std::max(g[0], g[3]);
    entity.extents[3] = std::max(g[1], g[4]);
}

// The clockwise flag is not needed here: the angles run counter-clockwise from start to end
// whichever way the program cuts the arc.
void CKwNC::SetMinMax_Arc(KwNcEntity& entity) {
    const double* g = entity.geometry;
    kw::nc::Box box = kw::nc::ArcBox({g[0], g[1]}, g[3], g[4], g[5]);
    entity.extents[0] = box.minX;
    entity.extents[1] = box.minY;
    entity.extents[2] = box.maxX;
    entity.extents[3] = box.maxY;
}
