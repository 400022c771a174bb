// The compact record storage: the per-drawing text storage and the group-code record whose present
// slots and texts live in one immutable block of it.
#include "Records.h"
#include "KwDxf.h"
#include "RecordBlock.h"
#include "RecordNumbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace kw::dxf {

using namespace record;

// Hands out size bytes starting on a double's boundary and opens a new chunk when the current one
// cannot hold them. What was left of the old chunk is given up, but the chunk itself stays in
// m_chunks, so earlier pointers keep their place until Clear.
void* TextStorage::Allocate(std::size_t size) {
    // Texts are packed without alignment, so the start is aligned here for callers that need it.
    std::size_t misalignment = reinterpret_cast<std::uintptr_t>(m_next) % alignof(double);
    // A start 3 bytes past a boundary of 8 skips 5. Near the end of a chunk fewer bytes than that
    // may be left, so the skip is capped: m_left is unsigned and would otherwise wrap to a huge
    // count, and the size check below would pass.
    if (misalignment != 0) {
        std::size_t padding = alignof(double) - misalignment;
        std::size_t skip = std::min(padding, m_left);
        m_next += skip;
        m_left -= skip;
    }
    if (size > m_left) {
        // The larger of the request and kChunkSize is rounded up to a whole number of
        // kLargeChunkBytes, so a request bigger than a usual chunk still fits in one piece.
        const std::size_t chunk =
            (std::max(size, kChunkSize) + kLargeChunkBytes - 1) / kLargeChunkBytes * kLargeChunkBytes;
        // Left uninitialised: only the bytes handed out are ever touched.
        m_chunks.emplace_back(static_cast<unsigned char*>(AllocateLargeChunk(chunk, !m_chunks.empty())));
        m_next = m_chunks.back().get();
        m_left = chunk;
        m_reserved += chunk;
    }
    void* result = m_next;
    m_next += size;
    m_left -= size;
    return result;
}

// Packs bytes with no alignment, so whatever is stored here has to be read and written with memcpy
// when it is wider than a byte. A request that does not fit goes to Allocate, where the padding
// can only shrink the remainder further, so it starts a new chunk.
unsigned char* TextStorage::AllocateBytes(std::size_t size) {
    if (size > m_left)
        return static_cast<unsigned char*>(Allocate(size));
    unsigned char* result = m_next;
    m_next += size;
    m_left -= size;
    return result;
}

// Chunks are held as plain bytes from AllocateLargeChunk, so that function has to return memory
// that std::free accepts.
void TextStorage::FreeChunk::operator()(unsigned char* chunk) const {
    std::free(chunk);
}

// Frees the chunks, so each record block built in this storage, and each text view into one,
// dangles afterwards. With m_left at 0 the next request for at least one byte opens a chunk again.
void TextStorage::Clear() {
    m_chunks.clear();
    m_next = nullptr;
    m_left = 0;
    m_reserved = 0;
}

namespace {

// Texts that recur in nearly every drawing: entity and subclass names, line types, small numbers. A
// slot holding exactly one of them refers to this table instead of keeping its own copy; the table
// is immutable and lives as long as the program, so its views stay valid however long a record does.
constexpr std::string_view kSharedTexts[] = {"AcDbEntity",
                                             "AcDbLine",
                                             "AcDbCircle",
                                             "AcDbArc",
                                             "AcDbPolyline",
                                             "AcDbSpline",
                                             "AcDbEllipse",
                                             "AcDbPoint",
                                             "AcDbRay",
                                             "AcDbXline",
                                             "AcDbBlockReference",
                                             "AcDbText",
                                             "AcDbMText",
                                             "AcDb2dPolyline",
                                             "AcDb3dPolyline",
                                             "AcDbVertex",
                                             "AcDb2dVertex",
                                             "AcDb3dPolylineVertex",
                                             "AcDbTrace",
                                             "AcDbFace",
                                             "AcDbMline",
                                             "AcDbHatch",
                                             "AcDbSymbolTable",
                                             "AcDbSymbolTableRecord",
                                             "AcDbLayerTableRecord",
                                             "AcDbBlockBegin",
                                             "AcDbBlockEnd",
                                             "AcDbSequenceEnd",
                                             "LINE",
                                             "ARC",
                                             "CIRCLE",
                                             "POINT",
                                             "ELLIPSE",
                                             "LWPOLYLINE",
                                             "POLYLINE",
                                             "VERTEX",
                                             "SEQEND",
                                             "SPLINE",
                                             "INSERT",
                                             "TEXT",
                                             "MTEXT",
                                             "RAY",
                                             "XLINE",
                                             "SOLID",
                                             "3DFACE",
                                             "MLINE",
                                             "HATCH",
                                             "Continuous",
                                             "CONTINUOUS",
                                             "ByLayer",
                                             "BYLAYER",
                                             "ByBlock",
                                             "BYBLOCK",
                                             "Standard",
                                             "STANDARD",
                                             "0.0",
                                             "1.0",
                                             "0.0000000001",
                                             "1e-10",
                                             "0.000001",
                                             "-1.0",
                                             "0",
                                             "1",
                                             "2",
                                             "3",
                                             "4",
                                             "5",
                                             "6",
                                             "7",
                                             "8",
                                             "9",
                                             "256",
                                             "     0",
                                             "     1",
                                             "     2",
                                             "     3",
                                             "     4",
                                             "     5",
                                             "     6",
                                             "     7",
                                             "     8",
                                             "     9",
                                             "   256",
                                             "        0",
                                             "        1",
                                             "        2",
                                             "        3",
                                             "        4",
                                             "        5",
                                             "        6",
                                             "        7",
                                             "        8",
                                             "        9",
                                             "       10",
                                             "       12",
                                             "       16"};
constexpr int kSharedTextCount = static_cast<int>(std::size(kSharedTexts));
static_assert(kSharedTextCount < 256, "a shared text is referred to by one byte");

// The shared-text number of text, or -1. Texts are found by a hash of their length and first and
// last characters, so a coordinate of seventeen digits, or a handle, is compared with one shared
// text at most, and the one-digit numbers of a length are told apart without comparing.
int SharedTextIndex(std::string_view text) {
    // The bucket of "0" is (1 * 37 + 48 * 11 + 48) % 512 = 101 and that of "1" is 113: a digit
    // alone moves the sum by 12. Behind leading spaces only the last character differs, so the
    // digits fall into neighbouring buckets.
    constexpr unsigned kBuckets = 512;
    auto bucket = [](std::string_view of) {
        return (static_cast<unsigned>(of.size()) * 37u + static_cast<unsigned char>(of.front()) * 11u +
                static_cast<unsigned char>(of.back())) %
               kBuckets;
    };
    struct Index {
        // Per bucket its first text, per text the next one in its bucket: a text's number plus one,
        // 0 for none. A bucket lists its texts in ascending order.
        unsigned char first[kBuckets] = {};
        unsigned char next[kSharedTextCount] = {};
        explicit Index(unsigned (*bucketOf)(std::string_view)) {
            // Each text is pushed to the front of its bucket's list, so walking the table
            // backwards is what leaves the lists in ascending order.
            for (int index = kSharedTextCount - 1; index >= 0; --index) {
                const unsigned at = bucketOf(kSharedTexts[index]);
                next[index] = first[at];
                // The largest number stored is kSharedTextCount itself, which the assertion beside
                // the table keeps within one byte.
                first[at] = static_cast<unsigned char>(index + 1);
            }
        }
    };
    static const Index index(+bucket);
    // front() and back() are undefined on an empty view, so an empty text has to leave before it
    // is hashed.
    if (text.empty())
        return -1;
    for (int entry = index.first[bucket(text)]; entry != 0; entry = index.next[entry - 1])
        if (kSharedTexts[entry - 1] == text)
            return entry - 1;
    return -1;
}

// One byte holds either a shared text number or a tag, and only its range tells them apart:
// numbers below 0x80 are shared texts, 0x80 to 0xbf decimals, 0xe0 and up whole doubles. A table
// growing past 0x80 entries would have its last texts read as decimals.
static_assert(kSharedTextCount <= kDecimal, "shared text numbers stay below the number tags");

// Chooses between the two block formats. The answer depends on the template alone and is not
// looked up in the block, so a block must be read with the same template it was built for. A
// record without a template counts as wide.
bool IsCompact(const GroupTemplate* kind) {
    return kind && kind->count <= kCompactSlots;
}

// The bytes a compact slot takes among the texts (kept here so that the walks inline it).
std::size_t SlotTextBytes(unsigned char slot, unsigned char length) {
    // Per tag of a shared-flag slot, by one look-up: every slot of a walk needs it.
    static constexpr auto kTagBytes = [] {
        // Entries start at 0, which stays right for shared texts, as they take no room among the
        // texts. Tag 0x82 gives 2 bytes, 0xa2 has the wide bit and gives 4, and 0xe2 gives 8.
        std::array<unsigned char, 256> bytes{};
        for (int tag = 0; tag < 256; ++tag) {
            const auto value = static_cast<unsigned char>(tag);
            if (IsNumberTag(value))
                bytes[static_cast<std::size_t>(tag)] = sizeof(double);
            else if (IsDecimalTag(value))
                bytes[static_cast<std::size_t>(tag)] = static_cast<unsigned char>(DecimalBytes(value));
        }
        return bytes;
    }();
    // Without the flag the length byte is a plain length. With it the byte is a form, and its size
    // comes from the table; mixing the two up would shift the start of every later text in the
    // block.
    return (slot & kSharedFlag) ? kTagBytes[length] : length;
}

} // namespace

// Tries the forms from the cheapest up: a shared text costs no bytes, a decimal two or four, a
// double eight. The result is the byte to store in the length place, or -1 when the text has to be
// kept as it is. Only the member of number that belongs to the returned form is meaningful.
int record::CompactForm(std::string_view text, CompactNumber& number) {
    int form = SharedTextIndex(text);
    if (form < 0)
        form = DecimalTag(text, number.decimal);
    if (form < 0)
        form = NumberTag(text, number.value);
    return form;
}

// Writes the payload of a form and returns its size, which has to equal what SlotTextBytes gives
// for the same form, since BuildCompactBlock reserves room by that and readers step by it. A
// shared text writes nothing and returns 0.
std::size_t record::WriteCompactForm(unsigned char form, const CompactNumber& number, unsigned char* out) {
    if (IsNumberTag(form)) {
        // The payload follows packed texts and may start at any address, hence a copy instead of a
        // store through a double pointer.
        std::memcpy(out, &number.value, sizeof(double));
        return sizeof(double);
    }
    if (IsDecimalTag(form)) {
        if (form & kDecimalWide) {
            std::memcpy(out, &number.decimal, sizeof(std::uint32_t));
        } else {
            const std::uint16_t narrow = static_cast<std::uint16_t>(number.decimal);
            std::memcpy(out, &narrow, sizeof narrow);
        }
        return DecimalBytes(form);
    }
    return 0;
}

namespace {

// The text of a compact slot whose texts start at text.
std::string_view CompactText(unsigned char slot, unsigned char length, const unsigned char* text) {
    // The source of the view decides how long it lasts: a plain text points into the block, a
    // shared text into the static table, and a kept number into the scratch ring, where later
    // formatting overwrites it. Callers that hold on to a value for long have to copy it.
    if (!(slot & kSharedFlag))
        return std::string_view(reinterpret_cast<const char*>(text), length);
    if (IsNumberTag(length))
        return NumberText(text, length);
    if (IsDecimalTag(length))
        return DecimalText(length, text);
    return kSharedTexts[length];
}

// Reads both block formats by position. A compact block has a count byte, then a byte per slot, a
// byte per length and the texts: with three slots the lengths start at offset 4 and the texts at
// 7. A wide block uses two bytes for the count and for each slot, so there the lengths start at 8
// and the texts at 11.
struct BlockView {
    const unsigned char* block;
    bool compact;

    // The count goes through BlockPresent and not straight from the first bytes, because
    // WriteBlockCount also records there whether the block has a layout.
    int Present() const { return block ? BlockPresent(block, compact) : 0; }
    // The index must be below Present(): neither it nor a null block is checked here.
    int Slot(int index) const {
        if (compact)
            return block[1 + index] & ~kSharedFlag;
        std::uint16_t slot;
        std::memcpy(&slot, block + 2 + 2 * index, sizeof slot);
        return slot;
    }
    int IndexOf(int slot) const {
        int count = Present();
        for (int index = 0; index < count; ++index)
            if (Slot(index) == slot)
                return index;
        return -1;
    }
    // No offsets are stored, so the start of a text is the sum of the sizes before it. One call
    // costs a walk up to index, and reading all the texts this way grows with the square of their
    // number.
    std::string_view Text(int index) const {
        int count = Present();
        if (compact) {
            const unsigned char* slots = block + 1;
            const unsigned char* lengths = slots + count;
            std::size_t offset = 0;
            for (int i = 0; i < index; ++i)
                offset += SlotTextBytes(slots[i], lengths[i]);
            return CompactText(slots[index], lengths[index], lengths + count + offset);
        }
        const unsigned char* lengths = block + 2 + 2 * count;
        std::size_t offset = 0;
        for (int i = 0; i < index; ++i)
            offset += lengths[i];
        return std::string_view(reinterpret_cast<const char*>(lengths + count) + offset, lengths[index]);
    }
};

// Works in two passes, as the block is allocated once at its exact size: the first picks each
// slot's form and adds up the bytes, the second writes them. Slots are stored in the order given,
// and that has to be ascending, because GroupRecord::RealValues merges on it.
const unsigned char* BuildCompactBlock(TextStorage& storage, const SlotText* texts, int count,
                                       const unsigned char* layout) {
    // Per slot: its shared text number or number tag (with kSharedFlag in the slot byte), or -1.
    int forms[kCompactSlots];
    CompactNumber numbers[kCompactSlots];
    count = std::min(count, kCompactSlots);
    std::size_t textBytes = 0;
    for (int i = 0; i < count; ++i) {
        // Texts are cut to kMaxValueLength before a form is sought, so that the form describes the
        // same characters that the plain path below would store, and the length fits its byte.
        std::string_view text = texts[i].text.substr(0, std::min(texts[i].text.size(), kMaxValueLength));
        forms[i] = CompactForm(text, numbers[i]);
        textBytes +=
            forms[i] < 0 ? text.size() : SlotTextBytes(kSharedFlag, static_cast<unsigned char>(forms[i]));
    }
    unsigned char* block =
        AllocateBlock(storage, 1 + 2 * static_cast<std::size_t>(count) + textBytes, layout);
    WriteBlockCount(block, true, count, layout != nullptr);
    unsigned char* slots = block + 1;
    unsigned char* lengths = slots + count;
    unsigned char* text = lengths + count;
    for (int i = 0; i < count; ++i) {
        if (forms[i] >= 0) {
            // The flag shares the byte with the slot number, so slot numbers in a compact template
            // must leave that bit free.
            slots[i] = static_cast<unsigned char>(texts[i].slot) | kSharedFlag;
            lengths[i] = static_cast<unsigned char>(forms[i]);
            text += WriteCompactForm(lengths[i], numbers[i], text);
            continue;
        }
        std::size_t length = std::min(texts[i].text.size(), kMaxValueLength);
        slots[i] = static_cast<unsigned char>(texts[i].slot);
        lengths[i] = static_cast<unsigned char>(length);
        // An empty view may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (length > 0)
            std::memcpy(text, texts[i].text.data(), length);
        text += length;
    }
    return block;
}

// The wide format has no flag bit in its slot numbers, so each value is kept as text here, numbers
// included. The fixed cost is two bytes for the count and three per slot: two for its number and
// one for its length.
const unsigned char* BuildWideBlock(TextStorage& storage, const SlotText* texts, int count,
                                    const unsigned char* layout) {
    std::size_t textBytes = 0;
    for (int i = 0; i < count; ++i)
        textBytes += std::min(texts[i].text.size(), kMaxValueLength);
    unsigned char* block =
        AllocateBlock(storage, 2 + 3 * static_cast<std::size_t>(count) + textBytes, layout);
    WriteBlockCount(block, false, count, layout != nullptr);
    unsigned char* lengths = block + 2 + 2 * count;
    char* text = reinterpret_cast<char*>(lengths + count);
    for (int i = 0; i < count; ++i) {
        std::uint16_t slot = static_cast<std::uint16_t>(texts[i].slot);
        std::memcpy(block + 2 + 2 * i, &slot, sizeof slot);
        std::size_t length = std::min(texts[i].text.size(), kMaxValueLength);
        lengths[i] = static_cast<unsigned char>(length);
        if (length > 0)
            std::memcpy(text, texts[i].text.data(), length);
        text += length;
    }
    return block;
}

} // namespace

const unsigned char* record::BuildBlock(TextStorage& storage, const GroupTemplate* kind,
                                        const SlotText* texts, int count, const unsigned char* layout) {
    // An empty record normally needs no block, and readers take a null block as having no slots.
    // With a layout an empty block is still built, so that the layout is not lost.
    if (count == 0 && !layout)
        return nullptr;
    return IsCompact(kind) ? BuildCompactBlock(storage, texts, count, layout)
                           : BuildWideBlock(storage, texts, count, layout);
}

// Copies share the block, which works because a block is never changed once built: setting a text
// on either record points only that one to a new block. The text storage therefore has to outlive
// both. Children are owned by their record and so are cloned one by one, to any depth.
GroupRecord GroupRecord::Clone() const {
    GroupRecord copy;
    copy.m_template = m_template;
    copy.m_block = m_block;
    if (m_children) {
        copy.m_children = std::make_unique<RecordChildren>();
        for (int list = 0; list < RecordChildren::kListCount; ++list) {
            copy.m_children->lists[list].reserve(m_children->lists[list].size());
            for (const GroupRecord& child : m_children->lists[list])
                copy.m_children->lists[list].push_back(child.Clone());
        }
    }
    return copy;
}

// Tells a slot that is present with an empty text from an absent one; Value returns an empty view
// for both.
bool GroupRecord::IsPresent(int slot) const {
    return BlockView{m_block, IsCompact(m_template)}.IndexOf(slot) >= 0;
}

std::string_view GroupRecord::Value(int slot) const {
    std::string_view text;
    FindValue(slot, text);
    return text;
}

// Returns false and leaves text untouched when the slot is absent. A slot of -1, as a failed
// search for a code gives, matches nothing and needs no check by the caller.
bool GroupRecord::FindValue(int slot, std::string_view& text) const {
    // One pass over slot numbers and lengths: records hold few slots, and this is every query's path.
    if (!m_block)
        return false;
    if (IsCompact(m_template)) {
        int count = BlockPresent(m_block, true);
        const unsigned char* slots = m_block + 1;
        const unsigned char* lengths = slots + count;
        std::size_t offset = 0;
        for (int index = 0; index < count; ++index) {
            unsigned char present = slots[index];
            if ((present & ~kSharedFlag) == slot) {
                text = CompactText(present, lengths[index], lengths + count + offset);
                return true;
            }
            // The size has to be added for each slot passed over, in the form its flag says, or
            // the text found later would start at the wrong byte.
            offset += SlotTextBytes(present, lengths[index]);
        }
        return false;
    }
    const int count = BlockPresent(m_block, false);
    const unsigned char* slots = m_block + 2;
    const unsigned char* lengths = slots + 2 * count;
    std::size_t offset = 0;
    for (int index = 0; index < count; ++index) {
        std::uint16_t present;
        std::memcpy(&present, slots + 2 * index, sizeof present);
        if (present == slot) {
            text = std::string_view(reinterpret_cast<const char*>(lengths + count) + offset, lengths[index]);
            return true;
        }
        offset += lengths[index];
    }
    return false;
}

namespace {

// The shared texts as numbers, so that a query never parses one.
struct SharedReals {
    // Filled with TextToReal for the whole table, names included, so a slot gives the same number
    // whether its text was stored plainly or as a shared one.
    double values[kSharedTextCount];
    SharedReals() {
        for (int index = 0; index < kSharedTextCount; ++index)
            values[index] = TextToReal(kSharedTexts[index]);
    }
};

// The number of a compact slot whose texts start at text.
double CompactReal(unsigned char slot, unsigned char length, const unsigned char* text) {
    // Kept numbers are read from their bytes without being formatted and parsed again. A slot with
    // tag 0x92 and digits 25, for example, is 25 / 100 with the sign bit set: -0.25.
    if (slot & kSharedFlag) {
        if (IsNumberTag(length)) {
            double value;
            std::memcpy(&value, text, sizeof value);
            return value;
        }
        if (IsDecimalTag(length))
            return DecimalValue(length, text);
        // Built on the first call that needs it; initialisation of a local static is guarded by
        // the language, so threads may arrive together.
        static const SharedReals shared;
        return shared.values[length];
    }
    return TextToReal(std::string_view(reinterpret_cast<const char*>(text), length));
}

} // namespace

double GroupRecord::RealValue(int slot, double absent) const {
    // The parameter serves as the result as well: RealValues overwrites it only when the slot is
    // present, so otherwise the caller's default comes back.
    RealValues(&slot, 1, &absent);
    return absent;
}

// Fills values[i] with the number of slot wanted[i] and leaves it alone when that slot is absent,
// so callers set their defaults first. Slots of -1 are allowed anywhere in the list and count as
// absent.
void GroupRecord::RealValues(const int* wanted, int count, double* values) const {
    if (!m_block)
        return;
    if (!IsCompact(m_template)) {
        for (int i = 0; i < count; ++i)
            if (IsPresent(wanted[i]))
                values[i] = TextToReal(Value(wanted[i]));
        return;
    }
    // Rows ask for their slots in template order nearly always, and present slots are ascending
    // too: the two lists are merged, and the record is walked once, only up to the last slot wanted.
    // Any other list is asked for one slot at a time.
    for (int i = 0, last = -1; i < count; ++i) {
        // A repeated slot has to leave the merge too, since the merge moves past a present slot
        // after its first match. The single requests cannot recurse further: with one entry, last
        // is still -1 when it is tested.
        if (wanted[i] >= 0 && wanted[i] <= last) {
            for (int single = 0; single < count; ++single)
                RealValues(wanted + single, 1, values + single);
            return;
        }
        // Taking the maximum keeps a -1 in the middle from resetting the order check.
        last = std::max(last, wanted[i]);
    }
    // The list must have an entry before wanted[0] is read below.
    if (count <= 0)
        return;
    const unsigned char* block = m_block;
    const int present = BlockPresent(block, true);
    const unsigned char* slots = block + 1;
    const unsigned char* lengths = slots + present;
    const unsigned char* text = lengths + present;
    int next = 0;
    int want = wanted[0];
    for (int index = 0; index < present; ++index) {
        const unsigned char slot = slots[index];
        const unsigned char length = lengths[index];
        const int number = slot & ~kSharedFlag;
        // Absent slots (and -1) come before every present one.
        while (want < number) {
            if (++next == count)
                return;
            want = wanted[next];
        }
        if (want == number) {
            values[next] = CompactReal(slot, length, text);
            if (++next == count)
                return;
            want = wanted[next];
        }
        // Reached for matched and unmatched slots alike, so text stays at the start of the next
        // slot's bytes.
        text += SlotTextBytes(slot, length);
    }
}

// Empty both when the template has no slot for the code and when the slot is absent from the
// record.
std::string_view GroupRecord::ValueOfCode(int code) const {
    int slot = FindSlot(code);
    return slot < 0 ? std::string_view() : Value(slot);
}

const unsigned char* GroupRecord::Layout() const {
    return BlockLayout(m_block, IsCompact(m_template));
}

int GroupRecord::PresentCount() const {
    return BlockView{m_block, IsCompact(m_template)}.Present();
}
// The index counts present slots, from 0 to PresentCount() - 1, and the result is the slot's
// number in the template. The range is not checked.
int GroupRecord::PresentSlot(int index) const {
    return BlockView{m_block, IsCompact(m_template)}.Slot(index);
}
std::string_view GroupRecord::PresentValue(int index) const {
    return BlockView{m_block, IsCompact(m_template)}.Text(index);
}

// Replaces the whole content; slots not listed become absent, and no layout is carried over,
// unlike in SetSlotTexts. The texts have to come in ascending slot order, as nothing sorts them
// here.
void GroupRecord::Assign(TextStorage& storage, const SlotText* texts, int count) {
    m_block = BuildBlock(storage, m_template, texts, count);
}

// Blocks are immutable, so a change merges the old slots with the new texts and builds another
// block. The old one stays in the storage until it is cleared, so frequent edits make the storage
// grow. The views into it hold during the build, because allocating never moves existing chunks.
void GroupRecord::SetSlotTexts(TextStorage& storage, std::initializer_list<SlotText> texts) {
    std::vector<SlotText> merged;
    BlockView view{m_block, IsCompact(m_template)};
    int present = view.Present();
    merged.reserve(static_cast<std::size_t>(present) + texts.size());
    for (int index = 0; index < present; ++index)
        merged.push_back({view.Slot(index), view.Text(index)});
    for (const SlotText& text : texts) {
        // Slots outside the template are skipped without notice; the other texts in the list still
        // apply.
        if (text.slot < 0 || text.slot >= Count())
            continue;
        // Looks among the texts added in this call as well, so when the list names a slot twice
        // the later text wins. An empty text does not remove a slot: it stays present with no
        // characters.
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const SlotText& s) { return s.slot == text.slot; });
        if (same != merged.end())
            same->text = text.text;
        else
            merged.push_back(text);
    }
    // Newly added slots were appended at the end, and RealValues depends on ascending slot numbers
    // in the block.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const SlotText& a, const SlotText& b) { return a.slot < b.slot; });
    // The record keeps its reading order: the writer puts a new slot where the template has it.
    m_block = BuildBlock(storage, m_template, merged.data(), static_cast<int>(merged.size()), Layout());
}

// Each call rebuilds the block, so several slots are better set together through SetSlotTexts.
void GroupRecord::SetSlotText(TextStorage& storage, int slot, std::string_view text) {
    SetSlotTexts(storage, {SlotText{slot, text}});
}

// Asking for a list through a non-const record allocates all its child lists, even if nothing is
// added. list must be below RecordChildren::kListCount; it is not checked.
std::vector<GroupRecord>& GroupRecord::Children(int list) {
    if (!m_children)
        m_children = std::make_unique<RecordChildren>();
    return m_children->lists[list];
}

// Reading never allocates: a record without children answers with one shared empty list.
const std::vector<GroupRecord>& GroupRecord::Children(int list) const {
    static const std::vector<GroupRecord> none;
    return m_children ? m_children->lists[list] : none;
}

Entity::Entity() {
    ResetBox();
}

// Leaves the box inside out, with each minimum above its maximum, so that growing it by a first
// point sets both ends: with 5, min(largest, 5) and max(-largest, 5) are both 5. The negated
// maximum is needed because numeric_limits<double>::min() is a tiny positive number.
void Entity::ResetBox() {
    constexpr double largest = std::numeric_limits<double>::max();
    for (int axis = 0; axis < 3; ++axis) {
        m_minimum[axis] = largest;
        m_maximum[axis] = -largest;
    }
}

} // namespace kw::dxf
