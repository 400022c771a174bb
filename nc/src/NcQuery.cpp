// The walk, the value queries and the selection: the drawing's interface for an NC program.
#include "KwNC.h"

#include "kw/EntityValues.h"
#include "kw/Text.h"

#include <cfloat>
#include <initializer_list>

namespace {

// The name every NC entity reports, into a caller's buffer of at least kNameLength bytes.
constexpr const char* kName = "ByLayer";
constexpr std::size_t kNameLength = 64;
// GetDataParams receives only a reference to the first character and cannot check the buffer's
// size, so the name's length is tied to the shared text buffers here.
static_assert(kNameLength <= kw::ValueBuffers::kTextSize);

} // namespace

int CKwNC::GetDataCount() {
    return static_cast<int>(m_listEntities.GetCount());
}

int CKwNC::SetDataHeadPosition() {
    if (!m_listEntities.IsEmpty())
        m_position = m_listEntities.GetHeadPosition();
    return 0;
}

// Tells whether the walk has an entity left to step to, not whether one is current. The order is
// SetDataHeadPosition, then, while this is true, SetDataNextPosition followed by the queries.
bool CKwNC::IsDataAvailable() {
    return static_cast<bool>(m_position);
}

int CKwNC::SetDataNextPosition() {
    if (m_listEntities.IsEmpty()) {
        m_currentEntity = nullptr;
        return 0;
    }
    // GetNext gives the entity at the position and moves the position on, so the current entity is
    // the one just passed.
    m_currentEntity = m_listEntities.GetNext(m_position);
    return 0;
}

int CKwNC::GetDataParams(char& name, unsigned int& type, unsigned long& identifier, unsigned int& count,
                         bool& selected) {
    // Without a current entity the outputs keep the caller's values, and the result is 0 either
    // way, so the return value does not tell the cases apart.
    if (m_currentEntity == nullptr)
        return 0;
    kw::CopyText(&name, kNameLength, kName);
    type = m_currentEntity->type;
    identifier = m_currentEntity->identifier;
    count = 1;
    selected = m_currentEntity->selected != 0;
    return 0;
}

// These values are the same for all entities and do not depend on the walk; the text argument is
// not written.
int CKwNC::GetDataLineParams(unsigned int& first, unsigned int& second, unsigned long& colour, char*) {
    first = 0;
    second = 1;
    colour = 0xFFFFFF;
    return 0;
}

namespace {

// One value and the index of the output it belongs to, so that the lists below need not follow the
// order of the outputs.
struct PackedValue {
    int array;
    double value;
};

void Pack(double* const outputs[kw::kValueArrays], std::initializer_list<PackedValue> values) {
    for (const PackedValue& packed : values)
        if (outputs[packed.array] != nullptr)
            *outputs[packed.array] = packed.value;
}

// A line's geometry is its start and end point.
void PackLine(const KwNcEntity& entity, double* const outputs[kw::kValueArrays]) {
    using V = kw::LineValues;
    const double* g = entity.geometry;
    Pack(outputs, {{V::kStartX, g[0]},
                   {V::kStartY, g[1]},
                   {V::kStartZ, g[2]},
                   {V::kEndX, g[3]},
                   {V::kEndY, g[4]},
                   {V::kEndZ, g[5]}});
}

// An arc's geometry is its centre, radius and start and end angle; it lies in the plane z = 0.
void PackArc(const KwNcEntity& entity, double* const outputs[kw::kValueArrays]) {
    using V = kw::ArcValues;
    const double* g = entity.geometry;
    // The stored order differs from the listed one: the radius is g[3], ahead of the angles in
    // g[4] and g[5], and g[2] is not passed on.
    Pack(outputs, {{V::kCentreX, g[0]},
                   {V::kCentreY, g[1]},
                   {V::kCentreZ, 0.0},
                   {V::kStartAngle, g[4]},
                   {V::kEndAngle, g[5]},
                   {V::kRadius, g[3]}});
}

// The values of an entity of either type into the outputs (null outputs are not written).
void PackValues(const KwNcEntity& entity, double* const outputs[kw::kValueArrays]) {
    if (entity.type == kw::kTypeLine)
        PackLine(entity, outputs);
    else if (entity.type == kw::kTypeArc)
        PackArc(entity, outputs);
}

} // namespace

int CKwNC::GetDataValue(unsigned int, double& a0, double& a1, double& a2, double& a3, double& a4, double& a5,
                        double& a6, double&, double&, double*, double*, double*, double*, char**) {
    // Entries after the seven listed are null by initialisation, and Pack skips them. The
    // remaining arguments are never written.
    double* const outputs[kw::kValueArrays] = {&a0, &a1, &a2, &a3, &a4, &a5, &a6};
    if (m_currentEntity != nullptr)
        PackValues(*m_currentEntity, outputs);
    return 0;
}

int CKwNC::GetDataValue(unsigned int, unsigned int* colourNumber, double* a0, double* a1, double* a2,
                        double* a3, double* a4, double* a5, double* a6, double*, double*, double*, double*,
                        double*, double*, char**) {
    double* const outputs[kw::kValueArrays] = {a0, a1, a2, a3, a4, a5, a6};
    // The colour number is set even when there is no current entity, unlike the values.
    if (colourNumber != nullptr)
        *colourNumber = 0;
    if (m_currentEntity != nullptr)
        PackValues(*m_currentEntity, outputs);
    return 0;
}

// The last argument, the upper z bound, is not written, so a caller must not rely on it. Extents
// are stored as minimum x, minimum y, maximum x, maximum y.
int CKwNC::GetCurrentDataMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                                double&) {
    if (m_currentEntity == nullptr)
        return 0;
    minX = m_currentEntity->extents[0];
    minY = m_currentEntity->extents[1];
    minZ = DBL_MAX; // an NC entity's z extents keep their reset values
    maxX = m_currentEntity->extents[2];
    maxY = m_currentEntity->extents[3];
    return 0;
}

// The x and y bounds cover the whole program rather than the current entity; the z range is a
// fixed 0 to 1.
int CKwNC::GetDrawFit(double& x0, double& y0, double& z0, double& x1, double& y1, double& z1) {
    x0 = m_minX;
    y0 = m_minY;
    z0 = 0.0;
    x1 = m_maxX;
    y1 = m_maxY;
    z1 = 1.0;
    return 0;
}

// Stored arcs run counter-clockwise whichever way they were programmed, so this flag is what tells
// a caller that the tool went from the end angle to the start angle.
bool CKwNC::IsCurrentDataClockwise() const {
    return m_currentEntity != nullptr && m_currentEntity->clockwise;
}

// Searches from the head and stops at the first match, which relies on identifiers being unique;
// an unknown one changes nothing.
int CKwNC::SetDataSelected(unsigned long identifier) {
    for (auto& entity : m_listEntities)
        if (entity->identifier == identifier) {
            entity->selected = 1;
            break;
        }
    return 0;
}

int CKwNC::SetDataUnSelected(unsigned long identifier) {
    for (auto& entity : m_listEntities)
        if (entity->identifier == identifier) {
            entity->selected = 0;
            break;
        }
    return 0;
}

int CKwNC::SetDataUnSelectedAll() {
    for (auto& entity : m_listEntities)
        entity->selected = 0;
    return 0;
}
