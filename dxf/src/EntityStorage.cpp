// Entity records come from large chunks instead of one allocation each: a drawing of a million
// entities would otherwise pay the allocator's bookkeeping per record and scatter its records over
// the heap. A chunk goes back to the system when the last record in it is deleted; records are not
// reused one by one, as a drawing frees most of its records together.
//
// Under the address sanitizer every record is an allocation of its own, so that its checks see each
// record's lifetime.
#include "KwDxf.h"
#include "Records.h"
#include "kw/SpinLock.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define KW_DXF_SEPARATE_ENTITIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_DXF_SEPARATE_ENTITIES 1
#endif
#endif

namespace kw::dxf {

void* AllocateLargeChunk(std::size_t bytes, bool huge) {
    void* memory = std::aligned_alloc(kLargeChunkBytes, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    // Only advice: where the kernel has no huge page to give, the chunk is filled page by page.
    if (huge)
        madvise(memory, bytes, MADV_HUGEPAGE);
#else
    (void)huge;
#endif
    return memory;
}

#if defined(KW_DXF_SEPARATE_ENTITIES)

void* Entity::operator new(std::size_t size) {
    return ::operator new(size);
}

// The unsized form: not every compiler offers sized deallocation by default.
void Entity::operator delete(void* record, std::size_t) {
    ::operator delete(record);
}

#else

namespace {

// Chunks are aligned to their size, so a record finds its chunk's header by masking its address.
constexpr std::size_t kChunkBytes = kLargeChunkBytes;

struct ChunkHeader {
    std::size_t live = 0; // records handed out from the chunk and not yet deleted
};

constexpr std::size_t kFirstOffset =
    (sizeof(ChunkHeader) + alignof(Entity) - 1) / alignof(Entity) * alignof(Entity);

struct EntityChunks {
    kw::SpinLock access;
    ChunkHeader* current = nullptr;
    std::size_t next = 0; // offset of the next record in the current chunk
};

EntityChunks& Chunks() {
    // Never destroyed: records may outlive every other static object.
    static EntityChunks* chunks = new EntityChunks;
    return *chunks;
}

ChunkHeader* ChunkOf(void* record) {
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(record) & ~(kChunkBytes - 1));
}

} // namespace

void* Entity::operator new(std::size_t size) {
    // A class derived from Entity is allocated on its own.
    if (size != sizeof(Entity))
        return ::operator new(size);
    EntityChunks& chunks = Chunks();
    std::lock_guard<kw::SpinLock> lock(chunks.access);
    if (chunks.current == nullptr || chunks.next + size > kChunkBytes) {
        void* memory = AllocateLargeChunk(kChunkBytes, chunks.current != nullptr);
        // The chunk left behind is returned when its last record goes; if none is live, now.
        if (chunks.current != nullptr && chunks.current->live == 0)
            std::free(chunks.current);
        chunks.current = new (memory) ChunkHeader;
        chunks.next = kFirstOffset;
    }
    void* record = reinterpret_cast<unsigned char*>(chunks.current) + chunks.next;
    chunks.next += size;
    ++chunks.current->live;
    return record;
}

void Entity::operator delete(void* record, std::size_t size) {
    if (record == nullptr)
        return;
    if (size != sizeof(Entity)) {
        ::operator delete(record); // unsized, as above
        return;
    }
    EntityChunks& chunks = Chunks();
    std::lock_guard<kw::SpinLock> lock(chunks.access);
    ChunkHeader* chunk = ChunkOf(record);
    if (--chunk->live != 0)
        return;
    if (chunk == chunks.current)
        chunks.next = kFirstOffset; // the current chunk is empty again: start it over
    else
        std::free(chunk);
}

#endif

} // namespace kw::dxf
