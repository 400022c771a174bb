// The record storage of a drawing: group-code templates, the compact records built on them, the
// per-drawing text storage, and the entity, table, block and object records CKwDxf keeps in its lists.
#pragma once

#include "KwDxf.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kw::dxf {

// A group code that no file can hold: parsed codes are clamped well inside the int range, so a
// template slot with this code never becomes present.
constexpr int kNeverCode = 0x7fffffff;
// The code that opens an application-defined group ("{ACAD_REACTORS" ...) in every record kind.
constexpr int kSkipCode = 102;
// The longest value text a slot keeps; longer values keep their first kMaxValueLength characters.
constexpr std::size_t kMaxValueLength = 255;

// The fixed group-code layout of one record kind: one slot per code, in the order in which files
// normally give them. A code may occur more than once (two subclass-marker slots, for example).
struct GroupTemplate {
    const char* name; // what the record is, for diagnostics
    int count;
    int skipCode;
    const int* codes;
    // The slot index built with the template, so that finding a code's slot takes no search: the
    // first slot of each code from lowestCode to highestCode (-1 for none) and, per slot, the next
    // slot with the same code (-1 after the last).
    int lowestCode = 0;
    int highestCode = -1;
    const short* firstSlot = nullptr;
    const short* nextSlot = nullptr;

    // The slot of the occurrence-th slot with this code (0 = first), or -1.
    int FindSlot(int code, int occurrence = 0) const;
    // The first slot at or after `from` with this code, or -1.
    int FindSlotFrom(int code, int from) const {
        if (code < lowestCode || code > highestCode)
            return -1;
        int slot = firstSlot[code - lowestCode];
        while (slot >= 0 && slot < from)
            slot = nextSlot[slot];
        return slot;
    }
};

// Templates, defined in Templates.cpp. Entities:
extern const GroupTemplate kCommon;
extern const GroupTemplate kLine, kArc, kCircle, kPoint, kEllipse, kRay, kInsert;
extern const GroupTemplate kLWPolyLine, kLWPolyLineVertex;
extern const GroupTemplate kPolyLine, kVertex, kSeqend;
extern const GroupTemplate kSpline, kSplineKnot, kSplineControl, kSplineFit;
extern const GroupTemplate kText, kMText, kSolid, k3DFace;
// Entities of kinds without queries, and sub-records kept whole (ATTRIB): every group after the common
// part is kept in the record's layout (kOther has no slot; kNamedRecord only its code-0 name).
extern const GroupTemplate kOther, kNamedRecord;
extern const GroupTemplate kMLine, kMLineVertex, kMLineSegment, kMLineElement, kMLineElementData, kMLineArea,
    kMLineAreaData;
// CLASSES, TABLES, BLOCKS:
extern const GroupTemplate kClass, kTable, kTableEntry;
extern const GroupTemplate kAppId, kBlockRecord5, kBlockRecord6, kDimStyle, kLayer, kLType, kStyle, kUcs,
    kView, kVPort5, kVPort6;
extern const GroupTemplate kBlock, kEndBlk;
// OBJECTS:
extern const GroupTemplate kObject, kDictionary, kDictionaryEntry, kDictionaryWithDefault,
    kDictionaryWithDefaultEntry, kDictionaryVar, kLayoutPlotSettings, kLayout, kMaterial, kMLineStyle,
    kMLineStyleElement, kTableStyle, kTableStyleCell, kVisualStyle, kXRecord;

// Slots of the common template that other code addresses by position.
constexpr int kCommonName = 1;   // code 0: "LINE", "ARC", ...
constexpr int kCommonHandle = 2; // code 5
constexpr int kCommonLayer = 7;  // code 8
constexpr int kCommonColor = 10; // code 62

// Memory for a large chunk of records or texts, bytes a multiple of kLargeChunkBytes, aligned to
// kLargeChunkBytes (EntityStorage.cpp). std::free returns it; throws std::bad_alloc. With huge set
// it is offered to the kernel as huge pages, so that filling it takes one page fault instead of one
// per 4 KiB: set once a storage has filled a chunk, so that a small drawing keeps no more resident
// than it touches.
constexpr std::size_t kLargeChunkBytes = std::size_t{2} << 20;
void* AllocateLargeChunk(std::size_t bytes, bool huge);

// The per-drawing storage of record texts: a bump allocator over large chunks. What it
// hands out stays valid until Clear; nothing is freed one by one.
class TextStorage {
public:
    TextStorage() = default;
    TextStorage(const TextStorage&) = delete;
    TextStorage& operator=(const TextStorage&) = delete;

    // size bytes aligned for doubles.
    void* Allocate(std::size_t size);
    // size bytes without alignment, for texts.
    unsigned char* AllocateBytes(std::size_t size);
    void Clear();
    std::size_t BytesReserved() const { return m_reserved; }

private:
    static constexpr std::size_t kChunkSize = 4u << 20;
    struct FreeChunk {
        void operator()(unsigned char* chunk) const;
    };
    std::vector<std::unique_ptr<unsigned char[], FreeChunk>> m_chunks;
    unsigned char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_reserved = 0;
};

class GroupRecord;

// Sub-record lists of a record: vertices of a polyline, knots/control/fit points of a spline, the
// VERTEX and SEQEND records of a POLYLINE, the nested lists of an MLINE.
struct RecordChildren {
    static constexpr int kListCount = 3;
    std::vector<GroupRecord> lists[kListCount];
};

// One text to put into a slot, for SetSlotTexts.
struct SlotText {
    int slot;
    std::string_view text;
};

// A group-code record: the template of its kind, and the texts of the slots that are present. The
// texts live in the drawing's TextStorage in one immutable block per record: changing a slot builds
// a new block, so a copy of a record may share the block of the original.
class GroupRecord {
public:
    GroupRecord() = default;
    explicit GroupRecord(const GroupTemplate& kind) : m_template(&kind) {}
    GroupRecord(GroupRecord&&) noexcept = default;
    GroupRecord& operator=(GroupRecord&&) noexcept = default;

    // A copy with the same texts and copies of every sub-record.
    GroupRecord Clone() const;

    const GroupTemplate* Template() const { return m_template; }
    int Count() const { return m_template ? m_template->count : 0; }
    int Code(int slot) const { return m_template->codes[slot]; }
    bool IsPresent(int slot) const;
    // The text of the slot, empty when the slot is not present.
    std::string_view Value(int slot) const;
    // The text of the slot into text, in one walk over the record: false (text untouched) when the
    // slot is not present.
    bool FindValue(int slot, std::string_view& text) const;
    // The slot of the occurrence-th slot with this code in this record's template, or -1.
    int FindSlot(int code, int occurrence = 0) const {
        return m_template ? m_template->FindSlot(code, occurrence) : -1;
    }
    // The value of the first slot with that code ("" when absent).
    std::string_view ValueOfCode(int code) const;
    // The slot's text as a number (TextToReal), or absent when the slot is not present. Numbers the
    // record keeps as values come back without formatting and parsing their text.
    double RealValue(int slot, double absent = 0.0) const;
    // The numbers of several slots in one pass over the record: values[i] becomes the number of
    // slots[i], and stays as it is when that slot is not present. Slots in ascending order (-1 for
    // none anywhere) take one walk over the record; any other order takes one per slot.
    void RealValues(const int* slots, int count, double* values) const;

    // The present slots in slot order.
    int PresentCount() const;
    int PresentSlot(int index) const;
    std::string_view PresentValue(int index) const;
    // The record's reading order when its groups did not all come in template order or some had no
    // slot (dxf/src/RecordLayout.h), or null: the writer then writes the present slots in slot order.
    const unsigned char* Layout() const;
    bool HasBlock() const { return m_block != nullptr; }

    // Replaces the texts of the given slots (a slot given twice keeps its last text); texts are cut
    // at kMaxValueLength. The other present slots keep theirs.
    void SetSlotTexts(TextStorage& storage, std::initializer_list<SlotText> texts);
    void SetSlotText(TextStorage& storage, int slot, std::string_view text);
    // Sets the record to exactly these present slots; slots must be ascending and unique.
    void Assign(TextStorage& storage, const SlotText* texts, int count);
    // Sets the record to a block the reader built in the drawing's storage in this record's layout
    // (dxf/src/RecordBlock.h), or to no present slot for null.
    void AdoptBlock(const unsigned char* block) { m_block = block; }

    bool HasChildren() const { return m_children != nullptr; }
    std::vector<GroupRecord>& Children(int list);
    const std::vector<GroupRecord>& Children(int list) const;

private:
    const GroupTemplate* m_template = nullptr;
    // [uint16 present][uint16 slot x present][uint8 length x present][texts], or null when none.
    const unsigned char* m_block = nullptr;
    std::unique_ptr<RecordChildren> m_children;
};

// Child list numbers by kind.
constexpr int kVertexList = 0;          // LWPOLYLINE vertices, POLYLINE VERTEX records, MLINE vertices
constexpr int kSeqendList = 1;          // POLYLINE SEQEND records
constexpr int kKnotList = 0;            // SPLINE
constexpr int kControlList = 1;         // SPLINE
constexpr int kFitList = 2;             // SPLINE
constexpr int kSegmentList = 0;         // MLINE vertex: its segments
constexpr int kElementList = 0;         // MLINE segment: element records
constexpr int kAreaList = 1;            // MLINE segment: area records
constexpr int kElementDataList = 0;     // MLINE element / area record: its data records
constexpr int kAttributeList = 0;       // INSERT: its ATTRIB records
constexpr int kAttributeSeqendList = 1; // INSERT: the SEQEND after its attributes

// The numbers of an entity as its type packs them into thirteen arrays, read from its records on
// each query. Only the arrays the entity's type defines are laid out (a SPLINE's knot, control and
// fit arrays each by its own list); ValueLayout says where each array lies. The others read as zeros.
struct ValueLayout {
    std::uint32_t offset[kw::kValueArrays] = {};
    std::uint32_t length[kw::kValueArrays] = {};
    std::uint32_t total = 0;
};

// One entity: its box, identifier, selection, common record and kind record.
class Entity {
public:
    double m_minimum[3];
    double m_maximum[3];
    std::uint32_t m_id = 0;
    bool m_selected = false;
    // A SPLINE whose stated counts disagree with its lists has had the mismatch reported; it is
    // reported once, not on every query.
    bool m_mismatchReported = false;
    // The type number derived from the entity name, kept after the first query (kTypeUnknown
    // until then); whoever changes the name of an entity resets it.
    mutable std::uint8_t m_type = kTypeUnknown;
    static constexpr std::uint8_t kTypeUnknown = 0xff;
    GroupRecord m_common{kCommon};
    // The kind record; its template is null for an entity whose kind is not kept.
    GroupRecord m_kind;

    Entity();
    // Records are allocated from large chunks (EntityStorage.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);
    void ResetBox();
    bool HasKind() const { return m_kind.Template() != nullptr; }
    std::string_view Name() const { return m_common.Value(kCommonName); }
};

// One HEADER variable as read: its name and every group that followed it.
struct HeaderRecord {
    bool present = false;
    bool named = true; // false for groups that came before the first variable name
    short index = -1;  // its number in the table of known variables, -1 for another
    short groupCount = 0;
    short valueType = 0;
    std::vector<int> codes;
    std::string name;
    std::vector<std::string> values;
    // The value of the group-th group, empty when there is none.
    std::string_view Value(std::size_t group) const {
        return group < values.size() ? std::string_view(values[group]) : std::string_view();
    }
};

struct TableEntry {
    GroupRecord entry{kTableEntry};
    GroupRecord kind;
};

struct TableRecord {
    GroupRecord table{kTable};
    kw::PtrList<TableEntry> entries;
};

struct BlockRecord {
    GroupRecord block{kBlock};
    GroupRecord endBlock{kEndBlk};
    kw::PtrList<Entity> entities;
    std::string_view Name() const { return block.Value(7); }
};

// An OBJECTS record: name, handle and owner, then its kind records in the order they are written
// (the main record followed by its entries, elements or cell styles; LAYOUT: plot settings, layout).
struct ObjectRecord {
    GroupRecord object{kObject};
    std::vector<GroupRecord> kinds;
};

// A section of a kind the drawing has no records for (THUMBNAILIMAGE, ACDSDATA, ...): its pairs as
// read, written back after the others.
struct OtherSection {
    std::string name;
    std::vector<int> codes;
    std::vector<std::string> values;
};

struct BlockStackEntry {
    BlockRecord* block = nullptr;
    EntityPosition position;
    std::string name;
};

// Number conversions with the standard library's atof/atoi meaning (leading blanks, a sign, the
// longest number prefix, 0 when there is none), without needing a terminated text.
double TextToReal(std::string_view text);
int TextToInteger(std::string_view text);

} // namespace kw::dxf
