// The data walk over the drawing's entities, the parameter queries, single-value accessors and
// selection.
#include "KwDxf.h"
#include "Records.h"

#include "kw/Text.h"

#include <limits>

using namespace kw::dxf;

namespace {

// One more than the longest kept value, for the terminating zero. The text outputs below are
// copied with this size, so a caller's buffer must hold that many characters, even where the
// parameter is a char reference.
constexpr std::size_t kTextBuffer = kMaxValueLength + 1;
// Callers size their text buffers for any query by the value buffers' texts.
static_assert(kTextBuffer <= kw::ValueBuffers::kTextSize);

// The fallback serves both a template without this code and, passed on to RealValue, a slot
// without a usable number.
double RealOfCode(const GroupRecord& record, int code, double absent) {
    int slot = record.FindSlot(code);
    return slot >= 0 ? record.RealValue(slot, absent) : absent;
}

int IntegerOfCode(const GroupRecord& record, int code, int absent) {
    int slot = record.FindSlot(code);
    return slot >= 0 && record.IsPresent(slot) ? TextToInteger(record.Value(slot)) : absent;
}

// Compares the address of the template, not a name. No entity and an entity of another kind both
// give null, so callers need one check for both.
const GroupRecord* InsertRecord(const Entity* entity) {
    return entity != nullptr && entity->m_kind.Template() == &kInsert ? &entity->m_kind : nullptr;
}

// Selects or unselects the first entity of the list with the identifier.
void SetSelectionOf(EntityList& list, unsigned long id, bool selected) {
    for (auto& entity : list)
        if (entity->m_id == id) {
            entity->m_selected = selected;
            return;
        }
}

} // namespace

// Falls back to white when there is no colour table, no colour value in the entity's own record,
// or a number outside 0 to 255. The layer's colour is not looked up.
unsigned long CKwDxf::PackedColor(const GroupRecord& common) const {
    constexpr unsigned long kWhite = 0xffffff;
    std::string_view text;
    if (!m_colorIndex || !common.FindValue(kCommonColor, text))
        return kWhite;
    int number = TextToInteger(text);
    if (number < 0 || number > 255)
        return kWhite;
    const int* rgb = m_colorIndex[number];
    // The first table value goes into the lowest byte: 255, 128, 0 gives 0x0080ff.
    return static_cast<unsigned long>(rgb[0]) | static_cast<unsigned long>(rgb[1]) << 8 |
           static_cast<unsigned long>(rgb[2]) << 16;
}

int CKwDxf::GetEntitiesComnInfo(unsigned int& type, unsigned int& count, const Entity* entity) {
    type = entity ? GetEntitiesTypeOf(*entity) : 0;
    count = entity ? static_cast<unsigned int>(GetCommonEntitiesCount(entity)) : 0;
    return 0;
}

// The position must be valid, since the entity is used without a null check. Type, count and id
// are stored in the cursor, so later queries need not work them out again.
int CKwDxf::SetCommonEntitiesNextPosition(EntityCursor& cursor, EntityList& list) {
    cursor.entity = list.GetNext(cursor.position);
    cursor.id = cursor.entity->m_id;
    return GetEntitiesComnInfo(cursor.type, cursor.count, cursor.entity);
}

// An entity without a layer value leaves the layer buffer as it was, so a caller that reuses the
// buffer should clear it first.
int CKwDxf::GetEntitiesParams(const Entity* entity, char& layer, unsigned int& type, unsigned long& id,
                              unsigned int& count, bool& selected) {
    if (entity == nullptr)
        return -1;
    if (std::string_view name; entity->m_common.FindValue(kCommonLayer, name))
        kw::CopyText(&layer, kTextBuffer, name);
    GetEntitiesComnInfo(type, count, entity);
    id = entity->m_id;
    selected = entity->m_selected;
    return 0;
}

// The first two results are fixed at 0 and 1; only the colour depends on the entity, and the text
// argument is ignored.
int CKwDxf::GetEntitiesLineParams(const Entity* entity, unsigned int& first, unsigned int& second,
                                  unsigned long& color, char*) {
    if (entity == nullptr)
        return -1;
    first = 0;
    second = 1;
    color = PackedColor(entity->m_common);
    return 0;
}

int CKwDxf::GetCurrentEntitiesMinMax(const Entity* entity, double& minX, double& minY, double& minZ,
                                     double& maxX, double& maxY, double& maxZ) {
    if (entity == nullptr)
        return -1;
    minX = entity->m_minimum[0];
    minY = entity->m_minimum[1];
    minZ = entity->m_minimum[2];
    maxX = entity->m_maximum[0];
    maxY = entity->m_maximum[1];
    maxZ = entity->m_maximum[2];
    // The largest double in the minimum marks a box that was never filled. The six outputs are
    // already written by then, so they mean something only when the result is 0.
    return entity->m_minimum[0] == std::numeric_limits<double>::max() ? -1 : 0;
}

// Includes the entities inside blocks, which the data walk does not visit: 5 entities and a block
// of 3 give 8, while the walk makes 5 steps.
int CKwDxf::GetDataCount() {
    std::size_t count = m_listEntities.GetCount();
    for (const auto& block : m_listBlocks)
        count += block->entities.GetCount();
    return static_cast<int>(count);
}

// Starts the walk. The entity queries read what SetDataNextPosition stores, so that call must come
// before the first of them.
int CKwDxf::SetDataHeadPosition() {
    m_data.MoveTo(m_listEntities.GetHeadPosition());
    return 0;
}

// Tells whether there is an entity left to fetch; check it before each SetDataNextPosition.
bool CKwDxf::IsDataAvailable() {
    return static_cast<bool>(m_data.position);
}

int CKwDxf::SetDataNextPosition() {
    return SetCommonEntitiesNextPosition(m_data, m_listEntities);
}

int CKwDxf::GetDataParams(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,
                          bool& selected) {
    return GetEntitiesParams(m_data.entity, layer, type, id, count, selected);
}

int CKwDxf::GetDataLineParams(unsigned int& first, unsigned int& second, unsigned long& color, char* text) {
    return GetEntitiesLineParams(m_data.entity, first, second, color, text);
}

int CKwDxf::GetDataValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                         double* a3, double* a4, double* a5, double* a6, double* a7, double* a8, double* a9,
                         double* a10, double* a11, double* a12, char** texts) {
    return GetCommonEntitiesParam(m_data.entity, type, color, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10,
                                  a11, a12, texts);
}

int CKwDxf::GetCurrentDataMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                                 double& maxZ) {
    int result = GetCurrentEntitiesMinMax(m_data.entity, minX, minY, minZ, maxX, maxY, maxZ);
    // A ray runs on without end, so its box is refused although the outputs are filled. The result
    // is tested first because 0 also proves that the entity is not null.
    if (result == 0 && GetEntitiesTypeOf(*m_data.entity) == kTypeRay)
        return -1;
    return result;
}

// Returns 0 whether or not the entity is an insert; for other entities the outputs keep their old
// values.
int CKwDxf::GetDataBlocksParams(char& blockName, double& x, double& y, double& z) {
    const GroupRecord* insert = InsertRecord(m_data.entity);
    if (insert == nullptr)
        return 0;
    if (insert->IsPresent(insert->FindSlot(2)))
        kw::CopyText(&blockName, kTextBuffer, insert->ValueOfCode(2));
    x = RealOfCode(*insert, 10, 0.0);
    y = RealOfCode(*insert, 20, 0.0);
    z = RealOfCode(*insert, 30, 0.0);
    return 0;
}

// Here 1 means that a name was copied and 0 that the buffer was left alone.
int CKwDxf::GetEntitiesLayerName(char* layer) {
    if (m_data.entity == nullptr || !m_data.entity->m_common.IsPresent(kCommonLayer))
        return 0;
    kw::CopyText(layer, kTextBuffer, m_data.entity->m_common.Value(kCommonLayer));
    return 1;
}

int CKwDxf::GetEntitiesType(char* name) {
    if (m_data.entity == nullptr || !m_data.entity->m_common.IsPresent(kCommonName))
        return 0;
    kw::CopyText(name, kTextBuffer, m_data.entity->Name());
    return 1;
}

int CKwDxf::GetEntitiesSelected(bool* selected) {
    if (m_data.entity != nullptr && selected != nullptr)
        *selected = m_data.entity->m_selected;
    return 0;
}

// Answers from the cursor, as stored by the last SetDataNextPosition, without looking at the
// entity again.
int CKwDxf::GetEntitiesTypeID(unsigned int& type) {
    type = m_data.type;
    return 0;
}

int CKwDxf::GetEntitiesCount(unsigned int& count) {
    count = m_data.count;
    return 0;
}

int CKwDxf::GetEntitiesID(unsigned long& id) {
    id = m_data.id;
    return 0;
}

int CKwDxf::GetEntitiesIDNumbers(unsigned int& id) {
    if (m_data.entity != nullptr)
        id = m_data.entity->m_id;
    return 0;
}

int CKwDxf::GetEntitiesBlockName(char* name) {
    const GroupRecord* insert = InsertRecord(m_data.entity);
    if (insert == nullptr || !insert->IsPresent(insert->FindSlot(2)))
        return 0;
    kw::CopyText(name, kTextBuffer, insert->ValueOfCode(2));
    return 1;
}

// Always writes its outputs and returns 1, so an entity that is no insert looks like an insert at
// the origin.
int CKwDxf::GetEntitiesInsertPos(double& x, double& y, double& z) {
    const GroupRecord* insert = InsertRecord(m_data.entity);
    x = insert ? RealOfCode(*insert, 10, 0.0) : 0.0;
    y = insert ? RealOfCode(*insert, 20, 0.0) : 0.0;
    z = insert ? RealOfCode(*insert, 30, 0.0) : 0.0;
    return 1;
}

// A missing factor counts as 1, not 0, so it leaves that axis at its size.
int CKwDxf::GetEntitiesInsertScale(double& x, double& y, double& z) {
    const GroupRecord* insert = InsertRecord(m_data.entity);
    x = insert ? RealOfCode(*insert, 41, 1.0) : 1.0;
    y = insert ? RealOfCode(*insert, 42, 1.0) : 1.0;
    z = insert ? RealOfCode(*insert, 43, 1.0) : 1.0;
    return 1;
}

int CKwDxf::GetEntitiesInsertRotation(double& rotation) {
    const GroupRecord* insert = InsertRecord(m_data.entity);
    rotation = insert ? RealOfCode(*insert, 50, 0.0) : 0.0;
    return 1;
}

// Without these values the insert counts as a single copy: one column, one row, no spacing.
int CKwDxf::GetEntitiesInsertArray(int& columns, int& rows, double& columnSpacing, double& rowSpacing) {
    const GroupRecord* insert = InsertRecord(m_data.entity);
    columns = insert ? IntegerOfCode(*insert, 70, 1) : 1;
    rows = insert ? IntegerOfCode(*insert, 71, 1) : 1;
    columnSpacing = insert ? RealOfCode(*insert, 44, 0.0) : 0.0;
    rowSpacing = insert ? RealOfCode(*insert, 45, 0.0) : 0.0;
    return 1;
}

// Searches only the drawing's own entities, not those in blocks, and returns 0 even when no entity
// has the identifier.
int CKwDxf::SetDataSelected(unsigned long id) {
    SetSelectionOf(m_listEntities, id, true);
    return 0;
}

int CKwDxf::SetDataUnSelected(unsigned long id) {
    SetSelectionOf(m_listEntities, id, false);
    return 0;
}

int CKwDxf::SetDataUnSelectedAll() {
    for (auto& entity : m_listEntities)
        entity->m_selected = false;
    return 0;
}
