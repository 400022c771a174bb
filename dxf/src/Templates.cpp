// The group-code templates of every record kind the drawing keeps, as static tables: a record only
// points at its template, so a million records cost no template memory.
#include "KwDxf.h"
#include "Records.h"

#include <array>
#include <cstddef>

namespace kw::dxf {

namespace {

// A slot holding N keeps its place, so the slots after it keep their numbers, but SlotIndex leaves
// it out of its lookup arrays and no ordinary code reaches it.
constexpr int N = kNeverCode;

// Joins code runs into one table at compile time.
template <std::size_t... Sizes>
constexpr auto Join(const std::array<int, Sizes>&... parts) {
    // The length is the sum of the parts' lengths, deduced from the arguments. For kDimStyleCodes
    // that is 8 + 9 + 9 + 9 + 10 + 20 + 5 + 2 = 72.
    std::array<int, (Sizes + ...)> result{};
    // The position is shared by the whole fold below, and the comma operator runs the parts from
    // left to right, so they end up one after another in argument order.
    std::size_t at = 0;
    (([&] {
         for (int code : parts)
             result[at++] = code;
     }()),
     ...);
    return result;
}

// count consecutive codes from first on.
template <std::size_t Count>
constexpr std::array<int, Count> Run(int first) {
    // Run<9>(40) gives 40 to 48: Count is the number of codes, not the last code.
    std::array<int, Count> result{};
    for (std::size_t i = 0; i < Count; ++i)
        result[i] = first + static_cast<int>(i);
    return result;
}

// Gives one code Count slots in a row, for a group that may occur that often in a record. The
// occurrences are told apart by slot order, through the chain in kNext.
template <std::size_t Count>
constexpr std::array<int, Count> Repeat(int code) {
    std::array<int, Count> result{};
    for (int& slot : result)
        slot = code;
    return result;
}

// Interleaves two codes instead of putting one run after the other: RepeatPair<10>(49, 74) yields
// 49, 74, 49, 74 and so on over 20 slots, so each pair stays together when slots are walked in
// order.
template <std::size_t Count>
constexpr std::array<int, Count * 2> RepeatPair(int first, int second) {
    std::array<int, Count * 2> result{};
    for (std::size_t i = 0; i < Count; ++i) {
        result[2 * i] = first;
        result[2 * i + 1] = second;
    }
    return result;
}

// Takes the array length from the number of arguments, so adding a code to a table needs no size
// change here, though the static_asserts below pin some of the lengths.
template <class... Codes>
constexpr std::array<int, sizeof...(Codes)> Codes_(Codes... codes) {
    return {static_cast<int>(codes)...};
}

// A code's position in its table is its slot number: here 8 is at slot 7 and 330 at slot 3.
// Inserting or moving a code renumbers the slots behind it, and with them whatever addresses those
// slots by number.
constexpr auto kCommonCodes =
    Codes_(-1, 0, 5, 330, 100, 67, 410, 8, 6, 347, 62, 370, 48, 60, 92, 310, 420, 430, 440, 390, 284);
constexpr auto kLineCodes = Codes_(8, 62, 370, 6, 100, 39, 10, 20, 30, 11, 21, 31, 210, 220, 230);
// Code 100 appears twice, at slots 0 and 6, so the second marker has a slot of its own between the
// codes shared with a circle and the angles.
constexpr auto kArcCodes = Codes_(100, 39, 10, 20, 30, 40, 100, 50, 51, 210, 220, 230);
constexpr auto kCircleCodes = Codes_(100, 39, 10, 20, 30, 40, 210, 220, 230);
constexpr auto kPointCodes = Codes_(100, 10, 20, 30, 39, 210, 220, 230, 50);
constexpr auto kEllipseCodes = Codes_(100, 10, 20, 30, 11, 21, 31, 210, 220, 230, 40, 41, 42);
// The first six slots are the head that WriteEntities_LWPOLYLINE writes before the vertices; it
// writes slots 6 to 8 (210, 220, 230) after them. A code added before 210 has to go together with
// a change of kLWPolyLineHeadSlots.
constexpr auto kLWPolyLineCodes = Codes_(100, 90, 70, 43, 38, 39, 210, 220, 230);
constexpr auto kLWPolyLineVertexCodes = Codes_(10, 20, 40, 41, 42);
constexpr auto kPolyLineCodes =
    Codes_(100, 66, 10, 20, 30, 39, 70, 40, 41, 71, 72, 73, 74, 75, 210, 220, 230);
// The second slot is never filled by any file.
constexpr auto kVertexCodes =
    Codes_(0, N, 5, 100, 8, 62, 100, 100, 10, 20, 30, 40, 41, 42, 70, 50, 71, 72, 73, 74);
constexpr auto kSeqendCodes = Codes_(0, -2, 5, 100, 8, 62);
// Knots, control points and fit points vary in number, so their codes are missing here and have
// small templates of their own, whose records are kept in child lists.
constexpr auto kSplineCodes =
    Codes_(100, 210, 220, 230, 70, 71, 72, 73, 74, 42, 43, 44, 12, 22, 32, 13, 23, 33);
constexpr auto kSplineKnotCodes = Codes_(40, 41);
constexpr auto kSplineControlCodes = Codes_(10, 20, 30);
constexpr auto kSplineFitCodes = Codes_(11, 21, 31);
// WriteEntities_INSERT looks at the value of code 66: when it is 1 and no SEQEND record was kept,
// it writes a bare SEQEND itself.
constexpr auto kInsertCodes = Codes_(100, 66, 2, 10, 20, 30, 41, 42, 43, 50, 70, 71, 44, 45, 210, 220, 230);
constexpr auto kRayCodes = Codes_(100, 10, 20, 30, 11, 21, 31);
constexpr auto kTextCodes =
    Codes_(100, 39, 10, 20, 30, 40, 1, 50, 41, 51, 7, 71, 72, 11, 21, 31, 210, 220, 230, 100, 73);
// The run takes slots 24 to 43 for codes 420 to 439. Codes 63 and 50 occur on both sides of it: 63
// at slots 23 and 45, 50 at slots 19 and 53.
constexpr auto kMTextCodes = Join(
    Codes_(100, 10, 20, 30, 40, 41, 71, 72, 1, 3, 7, 210, 220, 230, 11, 21, 31, 42, 43, 50, 73, 44, 90, 63),
    Run<20>(420), Codes_(45, 63, 441, 75, 76, 78, 79, 48, 49, 50));
constexpr auto kSolidCodes = Codes_(100, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 39, 210, 220, 230);
constexpr auto k3DFaceCodes = Codes_(100, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 70);
constexpr auto kMLineCodes = Codes_(100, 2, 340, 40, 70, 71, 72, 73, 10, 20, 30, 210, 220, 230);
constexpr auto kMLineVertexCodes = Codes_(11, 21, 31, 12, 22, 32, 13, 23, 33);
constexpr std::array<int, 1> kMLineSegmentCodes = {N}; // a segment only holds its two lists
// The single N gives the table a slot without giving any group a place in it; the lookup index
// stays empty.
constexpr std::array<int, 1> kOtherCodes = {N};
constexpr auto kNamedRecordCodes = Codes_(0);
// These four small tables split a segment's parameters into records and their data.
// WriteEntities_MLINE writes a parameter record and then its data children, for the element list
// first and the area list after it.
constexpr auto kMLineElementCodes = Codes_(74);
constexpr auto kMLineElementDataCodes = Codes_(41);
constexpr auto kMLineAreaCodes = Codes_(75);
constexpr auto kMLineAreaDataCodes = Codes_(42);

constexpr auto kClassCodes = Codes_(0, 1, 2, 3, 90, 91, 280, 281);
// Code 2 stands at slot 2. ReadTables picks the template for the entries from the name it gets
// with Value(2), so this position matters.
constexpr auto kTableCodes = Codes_(-1, 0, 2, 5, 102, 360, 102, 330, 100, 70, 100, 71, 340, 340, 137);
constexpr auto kTableEntryCodes = Codes_(-1, 0, 5, 105, 330, 100);
constexpr auto kAppIdCodes = Codes_(100, 2, 70);
// TableKindTemplate picks this table up to version 5 and kBlockRecord6Codes above it. The trailing
// 1070, 1070 between the two 1002 groups are separate slots, 7 and 8.
constexpr auto kBlockRecord5Codes = Codes_(100, 2, 340, 310, 1001, 1000, 1002, 1070, 1070, 1002);
constexpr auto kBlockRecord6Codes = Codes_(100, 2, 340, 70, 280, 281, 1070);
constexpr auto kDimStyleCodes = Join(Codes_(100, 2, 70, 3, 4, 5, 6, 7), Run<9>(40), Run<9>(140), Run<9>(71),
                                     Run<10>(170), Run<20>(270), Run<5>(340), Codes_(371, 372));
constexpr auto kLayerCodes = Codes_(100, 2, 70, 62, 420, 6, 290, 370, 390, 347);
// The ten pairs of 49 and 74 fill slots 7 to 26; the single codes from 75 on start at slot 27.
constexpr auto kLTypeCodes =
    Join(Codes_(100, 2, 70, 3, 72, 73, 40), RepeatPair<10>(49, 74), Codes_(75, 340, 46, 50, 44, 45, 9));
constexpr auto kStyleCodes = Codes_(100, 2, 70, 40, 41, 50, 71, 42, 3, 4);
constexpr auto kUcsCodes =
    Codes_(100, 2, 70, 10, 20, 30, 11, 21, 31, 12, 22, 32, 79, 146, 346, 71, 13, 23, 33);
constexpr auto kViewCodes =
    Codes_(100, 2, 70, 40, 10, 20, 41, 11, 21, 31, 12, 22, 32, 42, 43, 44, 50, 71, 281, 72, 73, 332, 334, 348,
           110, 120, 130, 111, 121, 131, 112, 122, 132, 79, 146, 345, 346);
constexpr auto kVPort5Codes =
    Codes_(100, 2, 70, 10, 20, 11, 21, 12, 22, 13, 23, 14, 24, 15, 25, 16, 26, 36, 17, 27, 37, 40, 41, 42, 43,
           44, 50, 51, 68, 69, 71, 72, 73, 74, 75, 76, 77, 78, 281, 65, 110, 120, 130, 111, 121, 131, 112,
           122, 132, 79, 146, 345, 346);
constexpr auto kVPort6Codes = Codes_(
    100, 2, 70, 10, 20, 11, 21, 12, 22, 13, 23, 14, 24, 15, 25, 16, 26, 36, 17, 27, 37, 40, 41, 42, 43, 44,
    45, 50, 51, 331, 441, 70, 71, 72, 73, 74, 75, 76, 77, 78, 1, 281, 65, 110, 120, 130, 111, 121, 131, 112,
    122, 132, 345, 346, 79, 146, 170, 332, 333, 348, 60, 61, 292, 282, 141, 142, 63, 421, 431);
constexpr auto kBlockCodes = Codes_(0, 5, 330, 100, 67, 8, 100, 2, 70, 10, 20, 30, 3, 1, 4);
constexpr auto kEndBlkCodes = Codes_(0, 5, 330, 100, 67, 8, 100);

constexpr auto kObjectCodes = Codes_(0, 5, 330);
constexpr auto kDictionaryCodes = Codes_(100, 280, 281);
constexpr auto kDictionaryEntryCodes = Codes_(3, 350);
constexpr auto kDictionaryWithDefaultCodes = Codes_(100, 281);
constexpr auto kDictionaryWithDefaultEntryCodes = Codes_(3, 350, 100, 340);
constexpr auto kDictionaryVarCodes = Codes_(100, 280, 1);
// A layout is split over two templates because codes such as 1, 70, 76 and 333 occur in both
// halves; in a single table they would be second occurrences of the same code.
constexpr auto kLayoutPlotSettingsCodes =
    Join(Codes_(0, 5, 102, 330, 102, 330, 100, 1, 2, 4, 6), Run<10>(40), Run<4>(140),
         Codes_(70, 72, 73, 74, 7, 75, 76, 77, 78, 147, 148, 149, 333));
constexpr auto kLayoutCodes = Codes_(100, 1, 70, 71, 10, 20, 11, 21, 12, 22, 32, 14, 24, 34, 15, 25, 35, 146,
                                     13, 23, 33, 16, 26, 36, 17, 27, 37, 76, 330, 331, 345, 346, 333);
// Many codes return late in the table. Code 43 fills slots 20 to 35 and comes once more at slot
// 167, which is its occurrence 16 counted from 0. The N near the end holds slot 177, so the five
// codes after it keep their numbers.
constexpr auto kMaterialCodes =
    Join(Codes_(0, 5, 102, 330, 102, 100, 1, 2, 70, 40, 90, 71, 41, 91, 42, 72, 3, 73, 74, 75),
         Repeat<16>(43), Codes_(44, 76, 45, 92, 46, 77, 4, 78, 79, 170), Repeat<16>(47),
         Codes_(48, 171, 6, 172, 173, 174), Repeat<16>(49), Codes_(140, 141, 175, 7, 176, 177, 178),
         Repeat<16>(142), Codes_(143, 179, 8, 270, 271, 272), Repeat<16>(144),
         Codes_(145, 146, 273, 9, 274, 275, 276), Repeat<16>(147),
         Codes_(460, 461, 462, 463, 290, 464, 270, 271, 465, 42, 72, 3, 73, 74, 75, 43, 293, 272, 273, 300,
                291, 271, 469, 301, 292, N, 62, 420, 430, 270, 271));
constexpr auto kMLineStyleCodes = Codes_(100, 2, 70, 3, 62, 51, 52, 71);
constexpr auto kMLineStyleElementCodes = Codes_(49, 62, 6);
constexpr auto kTableStyleCodes = Codes_(100, 3, 70, 71, 40, 41, 280, 281);
constexpr auto kTableStyleCellCodes = Codes_(7, 140, 170, 62, 63, 283, 90, 91, 1, 274, 284, 64, 275, 285, 65,
                                             276, 286, 66, 277, 287, 67, 278, 288, 68, 279, 289, 69);
constexpr auto kVisualStyleCodes =
    Codes_(100, 2, 70, 71, 72, 73, 90, 40, 41, 62, 63, 421, 74, 91, 64, 65, 75, 175, 42, 92, 66, 43, 76, 77,
           78, 67, 79, 170, 171, 290, 174, 93, 44, 173, 291, 45);
// 100, 280, then 1 to 367, where the slots of the handle codes 5 and 105 match nothing.
constexpr auto kXRecordCodes = [] {
    // Code n lands at slot n + 1, behind the two leading slots. Codes 100 and 280 therefore have
    // two slots each: 0 and 101, 1 and 281.
    auto codes = Join(Codes_(100, 280), Run<367>(1));
    // Index 2 + 4 is the slot of code 5 and 2 + 104 that of code 105. Overwriting them rather than
    // leaving them out keeps slot n + 1 true for the codes behind.
    codes[2 + 4] = N;
    codes[2 + 104] = N;
    return codes;
}();

// The lengths are pinned so that a code lost or doubled while editing stops the build. Two swapped
// codes leave the length unchanged, so the order needs its own check.
static_assert(kCommonCodes.size() == 21 && kLineCodes.size() == 15 && kVertexCodes.size() == 20);
static_assert(kMTextCodes.size() == 54 && kDimStyleCodes.size() == 72 && kLTypeCodes.size() == 34);
static_assert(kViewCodes.size() == 37 && kVPort5Codes.size() == 53 && kVPort6Codes.size() == 69);
static_assert(kLayoutPlotSettingsCodes.size() == 38 && kLayoutCodes.size() == 33);
static_assert(kMaterialCodes.size() == 183 && kVisualStyleCodes.size() == 36 && kXRecordCodes.size() == 369);

// The slot index of one code table; kNeverCode slots match nothing and stay out of it.
template <const auto& Codes>
struct SlotIndex {
    // The flag is needed because 0 is no usable start value: a table whose codes are all positive
    // would keep it as its minimum. A table of N alone returns 0.
    static constexpr int Lowest() {
        int lowest = 0;
        bool any = false;
        for (int code : Codes)
            if (code != N && (!any || code < lowest)) {
                lowest = code;
                any = true;
            }
        return lowest;
    }
    // Returns -1 for a table of N alone, one below what Lowest returns then, so the range reads as
    // empty.
    static constexpr int Highest() {
        int highest = -1;
        bool any = false;
        for (int code : Codes)
            if (code != N && (!any || code > highest)) {
                highest = code;
                any = true;
            }
        return highest;
    }
    static constexpr int kLowest = Lowest();
    static constexpr int kHighest = Highest();
    // An empty range still gets one entry, which stays -1. For kArcCodes the range is 10 to 230,
    // which makes 221 entries.
    static constexpr std::size_t kSpan =
        kHighest >= kLowest ? static_cast<std::size_t>(kHighest - kLowest + 1) : 1;

    // Maps a code, less kLowest, to its first slot. The table is walked backwards so that earlier
    // slots overwrite later ones: for code 100 of kArcCodes, 6 is stored first and then replaced
    // by 0.
    static constexpr std::array<short, kSpan> kFirst = [] {
        std::array<short, kSpan> first{};
        // Zero is a valid slot number, so codes in the range that the table lacks must be marked
        // with -1.
        for (short& slot : first)
            slot = -1;
        for (std::size_t slot = Codes.size(); slot-- > 0;)
            if (Codes[slot] != N)
                first[static_cast<std::size_t>(Codes[slot] - kLowest)] = static_cast<short>(slot);
        return first;
    }();
    // Links each slot to the next one with the same code, -1 ending the chain. In kArcCodes slot 0
    // leads to 6 and slot 6 to -1. The nested search runs at compile time.
    static constexpr std::array<short, Codes.size()> kNext = [] {
        std::array<short, Codes.size()> next{};
        for (std::size_t slot = 0; slot < Codes.size(); ++slot) {
            next[slot] = -1;
            if (Codes[slot] == N)
                continue;
            for (std::size_t later = slot + 1; later < Codes.size(); ++later)
                if (Codes[later] == Codes[slot]) {
                    next[slot] = static_cast<short>(later);
                    break;
                }
        }
        return next;
    }();
};

// Takes the table as a template argument, by reference, so that each table gets its own SlotIndex.
// The template stores bare pointers, which stay valid because the tables and index arrays have
// static storage.
template <const auto& Codes>
constexpr GroupTemplate Make(const char* name) {
    using Index = SlotIndex<Codes>;
    // Slot numbers are stored as short, with -1 reserved for no slot.
    static_assert(Codes.size() < 32767);
    return GroupTemplate{name,
                         static_cast<int>(Codes.size()),
                         kSkipCode,
                         Codes.data(),
                         Index::kLowest,
                         Index::kHighest,
                         Index::kFirst.data(),
                         Index::kNext.data()};
}

} // namespace

// Returns the slot of the given occurrence of a code, counted from 0, or -1 when the table has
// fewer. For kArc, code 100 gives slot 0 for occurrence 0, slot 6 for occurrence 1 and -1 for
// occurrence 2.
int GroupTemplate::FindSlot(int code, int occurrence) const {
    // Without this test a negative occurrence would skip the loop at the end and come back as the
    // first slot.
    if (occurrence < 0)
        return -1;
    // These slots are not in the index, so they are found by scanning the table. The count goes
    // down on matching slots alone, since && skips the decrement for the others.
    if (code == kNeverCode) {
        for (int slot = 0; slot < count; ++slot)
            if (codes[slot] == code && occurrence-- == 0)
                return slot;
        return -1;
    }
    int slot = FindSlotFrom(code, 0);
    while (slot >= 0 && occurrence-- > 0)
        slot = nextSlot[slot];
    return slot;
}

// Templates are identified by address: WriteEntities compares a record's template pointer with
// &kLWPolyLine, &kPolyLine and others to choose a writer. Records must point at these objects, as
// a copy would compare unequal and be written by WriteEntities_LINE.
const GroupTemplate kCommon = Make<kCommonCodes>("common");
const GroupTemplate kLine = Make<kLineCodes>("LINE");
const GroupTemplate kArc = Make<kArcCodes>("ARC");
const GroupTemplate kCircle = Make<kCircleCodes>("CIRCLE");
const GroupTemplate kPoint = Make<kPointCodes>("POINT");
const GroupTemplate kEllipse = Make<kEllipseCodes>("ELLIPSE");
const GroupTemplate kRay = Make<kRayCodes>("RAY");
const GroupTemplate kInsert = Make<kInsertCodes>("INSERT");
const GroupTemplate kLWPolyLine = Make<kLWPolyLineCodes>("LWPOLYLINE");
const GroupTemplate kLWPolyLineVertex = Make<kLWPolyLineVertexCodes>("LWPOLYLINE vertex");
const GroupTemplate kPolyLine = Make<kPolyLineCodes>("POLYLINE");
const GroupTemplate kVertex = Make<kVertexCodes>("VERTEX");
const GroupTemplate kSeqend = Make<kSeqendCodes>("SEQEND");
const GroupTemplate kSpline = Make<kSplineCodes>("SPLINE");
const GroupTemplate kSplineKnot = Make<kSplineKnotCodes>("SPLINE knot");
const GroupTemplate kSplineControl = Make<kSplineControlCodes>("SPLINE control point");
const GroupTemplate kSplineFit = Make<kSplineFitCodes>("SPLINE fit point");
const GroupTemplate kText = Make<kTextCodes>("TEXT");
const GroupTemplate kMText = Make<kMTextCodes>("MTEXT");
const GroupTemplate kSolid = Make<kSolidCodes>("SOLID");
const GroupTemplate k3DFace = Make<k3DFaceCodes>("3DFACE");
const GroupTemplate kMLine = Make<kMLineCodes>("MLINE");
const GroupTemplate kMLineVertex = Make<kMLineVertexCodes>("MLINE vertex");
const GroupTemplate kMLineSegment = Make<kMLineSegmentCodes>("MLINE segment");
const GroupTemplate kMLineElement = Make<kMLineElementCodes>("MLINE element");
// TableKindTemplate falls back to this one when GetTablesSymbolEnum returns -1 for a table name it
// does not know.
const GroupTemplate kOther = Make<kOtherCodes>("other");
const GroupTemplate kNamedRecord = Make<kNamedRecordCodes>("named record");
const GroupTemplate kMLineElementData = Make<kMLineElementDataCodes>("MLINE element data");
const GroupTemplate kMLineArea = Make<kMLineAreaCodes>("MLINE area");
const GroupTemplate kMLineAreaData = Make<kMLineAreaDataCodes>("MLINE area data");

const GroupTemplate kClass = Make<kClassCodes>("CLASS");
const GroupTemplate kTable = Make<kTableCodes>("TABLE");
const GroupTemplate kTableEntry = Make<kTableEntryCodes>("table entry");
const GroupTemplate kAppId = Make<kAppIdCodes>("APPID");
// Both block record templates carry the same name, as do the two VPORT ones, so the name does not
// tell which version's slots a record has.
const GroupTemplate kBlockRecord5 = Make<kBlockRecord5Codes>("BLOCK_RECORD");
const GroupTemplate kBlockRecord6 = Make<kBlockRecord6Codes>("BLOCK_RECORD");
const GroupTemplate kDimStyle = Make<kDimStyleCodes>("DIMSTYLE");
const GroupTemplate kLayer = Make<kLayerCodes>("LAYER");
const GroupTemplate kLType = Make<kLTypeCodes>("LTYPE");
const GroupTemplate kStyle = Make<kStyleCodes>("STYLE");
const GroupTemplate kUcs = Make<kUcsCodes>("UCS");
const GroupTemplate kView = Make<kViewCodes>("VIEW");
const GroupTemplate kVPort5 = Make<kVPort5Codes>("VPORT");
const GroupTemplate kVPort6 = Make<kVPort6Codes>("VPORT");
const GroupTemplate kBlock = Make<kBlockCodes>("BLOCK");
const GroupTemplate kEndBlk = Make<kEndBlkCodes>("ENDBLK");

const GroupTemplate kObject = Make<kObjectCodes>("object");
const GroupTemplate kDictionary = Make<kDictionaryCodes>("DICTIONARY");
const GroupTemplate kDictionaryEntry = Make<kDictionaryEntryCodes>("DICTIONARY entry");
const GroupTemplate kDictionaryWithDefault = Make<kDictionaryWithDefaultCodes>("ACDBDICTIONARYWDFLT");
const GroupTemplate kDictionaryWithDefaultEntry =
    Make<kDictionaryWithDefaultEntryCodes>("ACDBDICTIONARYWDFLT entry");
const GroupTemplate kDictionaryVar = Make<kDictionaryVarCodes>("DICTIONARYVAR");
const GroupTemplate kLayoutPlotSettings = Make<kLayoutPlotSettingsCodes>("LAYOUT plot settings");
const GroupTemplate kLayout = Make<kLayoutCodes>("LAYOUT");
const GroupTemplate kMaterial = Make<kMaterialCodes>("MATERIAL");
const GroupTemplate kMLineStyle = Make<kMLineStyleCodes>("MLINESTYLE");
const GroupTemplate kMLineStyleElement = Make<kMLineStyleElementCodes>("MLINESTYLE element");
const GroupTemplate kTableStyle = Make<kTableStyleCodes>("TABLESTYLE");
const GroupTemplate kTableStyleCell = Make<kTableStyleCellCodes>("TABLESTYLE cell style");
const GroupTemplate kVisualStyle = Make<kVisualStyleCodes>("VISUALSTYLE");
const GroupTemplate kXRecord = Make<kXRecordCodes>("XRECORD");

} // namespace kw::dxf
