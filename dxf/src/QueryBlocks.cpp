// The walk over the members of a block, with a stack so that nested block references can be walked
// and the enclosing walk resumed.
#include "KwDxf.h"
#include "Records.h"

#include "kw/Text.h"

using namespace kw::dxf;

namespace {

// Walks the entities of one named block at a time and answers queries about the entity the walk
// stands on. SetBlocksName opens a walk, SetBlocksDataHeadPosition and SetBlocksDataNextPosition
// move it, and ReleaseBlocksName closes it and resumes the one around it. All walks share the
// cursor m_blocks, so each stack entry keeps its own copy of the position for the cursor to be
// restored from. The getters read the cursor and leave the stack alone.
constexpr std::size_t kTextBuffer = kMaxValueLength + 1;

const GroupRecord* InsertRecord(const Entity* entity) {
    // An INSERT is told by the address of its template, not by its name text.
    return entity != nullptr && entity->m_kind.Template() == &kInsert ? &entity->m_kind : nullptr;
}

double RealOfCode(const GroupRecord& record, int code) {
    int slot = record.FindSlot(code);
    return slot >= 0 ? record.RealValue(slot) : 0.0;
}

} // namespace

BlockRecord* CKwDxf::FindBlock(std::string_view name) {
    // With duplicate names the first block in the list wins. A block without slot 7 is passed
    // over, so an empty wanted name cannot pick it.
    for (auto& block : m_listBlocks)
        if (block->block.IsPresent(7) && block->Name() == name)
            return block.get();
    return nullptr;
}

// Returns 1 when a walk was opened and 0 when the reference is refused. With A and then B on the
// stack, a reference to A inside B finds A's entry, pushes nothing, returns 0 and puts the cursor
// back to B's position.
int CKwDxf::SetBlocksName(const char* name) {
    std::string_view wanted = name ? std::string_view(name) : std::string_view();
    BlockRecord* block = FindBlock(wanted);
    // A block that is already being walked refers to itself, directly or through other blocks:
    // walking it again would never end, so the reference is treated like one to a missing block.
    for (const auto& entry : m_listBlockStack)
        if (entry->block == block)
            block = nullptr;
    // The old position belongs to another block's list, so it is dropped before the new walk
    // starts; SetBlocksDataHeadPosition must follow to give it a first member.
    m_blocks.MoveTo(EntityPosition());
    if (block == nullptr) {
        // The enclosing walk, if any, goes on where it was.
        if (!m_listBlockStack.IsEmpty())
            m_blocks.position = m_listBlockStack.GetTail()->position;
        return 0;
    }
    auto entry = std::make_unique<BlockStackEntry>();
    entry->block = block;
    entry->name.assign(wanted.substr(0, kMaxValueLength));
    m_listBlockStack.AddTail(std::move(entry));
    return 1;
}

int CKwDxf::SetBlocksDataHeadPosition() {
    if (m_listBlockStack.IsEmpty())
        return 0;
    BlockStackEntry* top = m_listBlockStack.GetTail();
    m_blocks.position = top->block->entities.GetHeadPosition();
    // Saved at once, so a nested walk opened before the first step still returns to the head.
    top->position = m_blocks.position;
    return 0;
}

bool CKwDxf::IsBlocksDataAvailable() {
    return static_cast<bool>(m_blocks.position);
}

int CKwDxf::SetBlocksDataNextPosition() {
    if (m_listBlockStack.IsEmpty())
        return 0;
    BlockStackEntry* top = m_listBlockStack.GetTail();
    int result = SetCommonEntitiesNextPosition(m_blocks, top->block->entities);
    // The entry has to follow each step: it is the only record of where this walk stands once a
    // nested one takes over the cursor.
    top->position = m_blocks.position;
    return result;
}

int CKwDxf::GetBlocksDataParams(unsigned int& type, unsigned int& count) {
    type = m_blocks.type;
    count = m_blocks.count;
    return 0;
}

int CKwDxf::GetBlocksEntitiesTypeID(int& type) {
    type = static_cast<int>(m_blocks.type);
    return 0;
}

int CKwDxf::GetBlocksEntitiesCount(unsigned int& count) {
    count = m_blocks.count;
    return 0;
}

int CKwDxf::GetBlocksDataLineParams(unsigned int& first, unsigned int& second, unsigned long& color,
                                    char* text) {
    return GetEntitiesLineParams(m_blocks.entity, first, second, color, text);
}

int CKwDxf::GetBlocksDataValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                               double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                               double* a9, double* a10, double* a11, double* a12, char** texts) {
    return GetCommonEntitiesParam(m_blocks.entity, type, color, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10,
                                  a11, a12, texts);
}

int CKwDxf::GetBlocksDataMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                                double& maxZ) {
    return GetCurrentEntitiesMinMax(m_blocks.entity, minX, minY, minZ, maxX, maxY, maxZ);
}

int CKwDxf::GetBlocksEntitiesMinMax(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                                    double& maxZ) {
    // Turns the 0 that GetBlocksDataMinMax passes through into 1, and any other result into -1.
    return GetCurrentEntitiesMinMax(m_blocks.entity, minX, minY, minZ, maxX, maxY, maxZ) == 0 ? 1 : -1;
}

// The two char references are the first characters of buffers that must each have room for
// kTextBuffer characters. On -1 the point is left unset, but the layer may already have been
// written, since it is copied before the entity is known to be an INSERT.
int CKwDxf::GetBlocksDataBlocksParams(char& layer, char& blockName, double& x, double& y, double& z) {
    if (m_blocks.entity == nullptr || !m_blocks.entity->m_common.IsPresent(kCommonLayer))
        return -1;
    kw::CopyText(&layer, kTextBuffer, m_blocks.entity->m_common.Value(kCommonLayer));
    const GroupRecord* insert = InsertRecord(m_blocks.entity);
    if (insert == nullptr || !insert->IsPresent(insert->FindSlot(2)))
        return -1;
    kw::CopyText(&blockName, kTextBuffer, insert->ValueOfCode(2));
    x = RealOfCode(*insert, 10);
    y = RealOfCode(*insert, 20);
    z = RealOfCode(*insert, 30);
    return 0;
}

int CKwDxf::GetBlocksEntitiesLayerName(char* layer) {
    if (m_blocks.entity == nullptr || !m_blocks.entity->m_common.IsPresent(kCommonLayer))
        return 0;
    kw::CopyText(layer, kTextBuffer, m_blocks.entity->m_common.Value(kCommonLayer));
    return 1;
}

int CKwDxf::GetBlocksEntitiesID(unsigned long& id) {
    id = m_blocks.id;
    return 0;
}

int CKwDxf::GetBlocksEntitiesType(char* name) {
    if (m_blocks.entity == nullptr || !m_blocks.entity->m_common.IsPresent(kCommonName))
        return 0;
    kw::CopyText(name, kTextBuffer, m_blocks.entity->Name());
    return 1;
}

int CKwDxf::GetBlocksEntitiesBlockName(char* name) {
    const GroupRecord* insert = InsertRecord(m_blocks.entity);
    if (insert == nullptr || !insert->IsPresent(insert->FindSlot(2)))
        return 0;
    kw::CopyText(name, kTextBuffer, insert->ValueOfCode(2));
    return 1;
}

// Anything but an INSERT gives 0, 0, 0 with the same result as an INSERT placed at the origin, so
// the caller must check the type first.
int CKwDxf::GetBlocksEntitiesInsertPos(double& x, double& y, double& z) {
    const GroupRecord* insert = InsertRecord(m_blocks.entity);
    x = insert ? RealOfCode(*insert, 10) : 0.0;
    y = insert ? RealOfCode(*insert, 20) : 0.0;
    z = insert ? RealOfCode(*insert, 30) : 0.0;
    return 0;
}

// Call this only after SetBlocksName returned 1. A refused reference pushed nothing, and for a
// block that refers to itself the name would match the enclosing walk's entry and end that walk.
int CKwDxf::ReleaseBlocksName(const char* name) {
    std::string_view wanted = name ? std::string_view(name) : std::string_view();
    auto position = m_listBlockStack.GetTailPosition();
    while (position) {
        auto here = position;
        // GetPrev moves position on, so the entry's own position is kept in here for the removal.
        // Going from the tail finds the innermost walk of that name.
        BlockStackEntry* entry = m_listBlockStack.GetPrev(position);
        if (entry->name == wanted) {
            m_listBlockStack.RemoveAt(here);
            break;
        }
    }
    // Only the position is restored here, so what is needed of the reference's own entity should
    // be read before its block is entered. With no walk left the position is empty and
    // IsBlocksDataAvailable turns false.
    m_blocks.position = m_listBlockStack.IsEmpty() ? EntityPosition() : m_listBlockStack.GetTail()->position;
    return 0;
}
