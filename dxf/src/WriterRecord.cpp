/*
 * Turns stored group records back into group pairs on a CKwDxfOutput. WriteRecord settles the name
 * pair first; a record with a layout then goes to WriteLaidOut, which follows the reading order,
 * while one without is walked in slot order. WriteKindRecord sits above both and may split one
 * record into two slot ranges. Stored code-0 values that are structure keywords are dropped on
 * either path. Write errors are not reported here, since they gather in the stream until the save
 * flushes it.
 */
#include "WriterRecord.h"

#include "RecordLayout.h"
#include "WriterOutput.h"

#include <bitset>
#include <climits>

namespace kw::dxf {

namespace {

// The slot holding a record's name pair: the first slot, or the second after a -1 slot.
int NameSlot(const GroupTemplate& kind) {
    if (kind.count > 0 && kind.codes[0] == 0)
        return 0;
    if (kind.count > 1 && kind.codes[0] == -1 && kind.codes[1] == 0)
        return 1;
    // With no name slot, WriteRecord opens the record without a name pair and no slot is skipped
    // as the name.
    return -1;
}

// The codes that end an entity's common part, by the rules of the drawing's version.
bool IsCommonStopCode(int code, int version) {
    // Below version 5 the coordinates' code 10 already ends the common part; from 5 on it does
    // not, while code 100 does in both.
    if (version < 5)
        return code == 10 || code == 100 || code == 39 || code == 66 || code == 2 || code == 90 ||
               code == 210;
    return code == 100 || code == 170 || code == 340 || code == -2 || code == 0;
}

} // namespace

bool IsStructureKeyword(std::string_view value) {
    // Judged by what is written of the value, which ends at a line break.
    value = CKwDxfOutput::WrittenValue(value);
    // The length picks the candidates, so "LINE" with 4 characters is rejected without a
    // comparison. Matching is exact, case and spaces included.
    switch (value.size()) {
    case 3:
        return value == "EOF";
    case 5:
        return value == "TABLE" || value == "BLOCK";
    case 6:
        return value == "ENDSEC" || value == "ENDTAB" || value == "ENDBLK";
    case 7:
        return value == "SECTION";
    default:
        return false;
    }
}

unsigned WriteLaidOut(CKwDxfOutput& file, const GroupRecord& record, int nameSlot, const LayoutWriting& how) {
    const GroupTemplate& kind = *record.Template();
    // Templates are far smaller; a larger one would have its slots taken as placed.
    constexpr int kMostSlots = 512;
    // Collected before anything is written, so that a slot whose item comes later in the layout is
    // not mistaken for one added by an edit. Common slots stay out because their numbers index
    // kCommon, not this template.
    std::bitset<kMostSlots> listed;
    layout::Item item;
    for (layout::Reader items(record.Layout()); items.Next(item);)
        if ((item.tag == layout::kSlot || item.tag == layout::kElsewhere || item.tag == layout::kQuiet) &&
            item.slot < kMostSlots)
            listed.set(static_cast<std::size_t>(item.slot));
    auto writeSlot = [&](const GroupRecord& from, int code, int slot) {
        std::string_view value;
        if (slot == nameSlot || !from.FindValue(slot, value))
            return;
        if (code == 0 && IsStructureKeyword(value))
            return;
        file.WriteGroup(code, value);
    };
    const int present = record.PresentCount();
    int next = 0;
    // The index next only moves forward, so a slot is passed once; this needs present slots in
    // rising order. With slots 3 and 7 in the layout and 5 added by an edit, the call for 7 passes
    // 3 as listed and writes 5, and then 7 follows.
    auto writeUnlistedBelow = [&](int limit) {
        for (; next < present && record.PresentSlot(next) < limit; ++next) {
            const int slot = record.PresentSlot(next);
            if (slot >= kMostSlots || !listed.test(static_cast<std::size_t>(slot)))
                writeSlot(record, kind.codes[slot], slot);
        }
    };
    unsigned placed = 0;
    for (layout::Reader items(record.Layout()); items.Next(item);) {
        switch (item.tag) {
        case layout::kSlot:
        case layout::kElsewhere:
            writeUnlistedBelow(item.slot);
            // A kElsewhere slot held back here is still listed, so the sweep for unlisted slots
            // does not write it either.
            if (item.tag == layout::kSlot || how.elsewhereHere)
                writeSlot(record, kind.codes[item.slot], item.slot);
            break;
        case layout::kQuiet:
            // A quiet slot writes nothing itself but still marks the place before which lower
            // unlisted slots belong.
            writeUnlistedBelow(item.slot);
            break;
        case layout::kCommonSlot:
            if (how.common)
                writeSlot(*how.common, kCommon.codes[item.slot], item.slot);
            break;
        case layout::kChildren:
            // The mask has one bit per list, so numbers from 32 on cannot be recorded. A result of
            // 5 means lists 0 and 2 are done and WriteLaidOutKind writes only the others.
            if (how.writeList && item.slot < 32) {
                how.writeList(how.context, item.slot);
                placed |= 1u << item.slot;
            }
            break;
        case layout::kExtra:
            // A pair with code 0 would start a new record for the next reader.
            if (item.code != 0)
                file.WriteGroup(item.code, item.text);
            break;
        }
    }
    // Brings out unlisted slots above the last one in the layout.
    writeUnlistedBelow(INT_MAX);
    return placed;
}

bool WriteRecord(CKwDxfOutput& file, const GroupRecord& record, RecordOpening opening, std::string_view name,
                 int firstSlot, int endSlot, const LayoutWriting& how) {
    const GroupTemplate* kind = record.Template();
    // Without a template no slot has a code, so nothing is written. The false for a named record
    // makes WriteTables and WriteObjects skip what belongs to it.
    if (kind == nullptr)
        return opening == RecordOpening::kPlain;
    int present = record.PresentCount();
    int nameSlot = opening == RecordOpening::kPlain ? -1 : NameSlot(*kind);
    if (nameSlot >= 0 && nameSlot >= firstSlot && nameSlot < endSlot) {
        // The fallback name needs at least one present group, so an empty entry does not become a
        // record of its own.
        bool hasName = opening == RecordOpening::kKeyword || (!name.empty() && present > 0);
        if (opening == RecordOpening::kNamed && record.IsPresent(nameSlot)) {
            name = record.Value(nameSlot);
            hasName = true;
        }
        if (hasName) {
            // Tested before the first write, so a refused record leaves nothing behind. Keyword
            // openings are exempt because their names are such words.
            if (opening == RecordOpening::kNamed && IsStructureKeyword(name))
                return false;
            file.WriteGroup(0, name);
        }
    }
    if (firstSlot == 0 && record.Layout()) {
        WriteLaidOut(file, record, nameSlot, how);
        return true;
    }
    for (int index = 0; index < present; ++index) {
        int slot = record.PresentSlot(index);
        if (slot < firstSlot || slot == nameSlot)
            continue;
        // Stopping here relies on present slots rising with the index.
        if (slot >= endSlot)
            break;
        int code = kind->codes[slot];
        std::string_view value = record.PresentValue(index);
        if (code == 0 && IsStructureKeyword(value))
            continue;
        file.WriteGroup(code, value);
    }
    return true;
}

void WriteKindRecord(CKwDxfOutput& file, const GroupRecord& record, int version, int firstSlot, int endSlot) {
    const GroupTemplate* kind = record.Template();
    if (kind == nullptr)
        return;
    int handOver = -1;
    for (int index = 0; index < record.PresentCount() && handOver < 0; ++index) {
        int slot = record.PresentSlot(index);
        // Only present slots count: a stop code the record does not hold cannot end the common
        // part.
        if (slot >= firstSlot && slot < endSlot && IsCommonStopCode(kind->codes[slot], version))
            handOver = slot;
    }
    // Either no stop code is present or it opens the range, so nothing stands ahead of it and slot
    // order is right.
    if (handOver <= firstSlot) {
        WriteRecord(file, record, RecordOpening::kPlain, {}, firstSlot, endSlot);
        return;
    }
    // With version 4 and codes 62, 10 and 20 in slots 3, 5 and 6, the hand-over is slot 5: 10 and
    // 20 go out first, then 62.
    WriteRecord(file, record, RecordOpening::kPlain, {}, handOver, endSlot);
    WriteRecord(file, record, RecordOpening::kPlain, {}, firstSlot, handOver);
}

void WriteKindRecord(CKwDxfOutput& file, const GroupRecord& record, const GroupRecord& common, int version) {
    // False means that nothing was written, so the fallback cannot repeat groups. No lists are
    // handed in, hence the empty list writer.
    if (!WriteLaidOutKind(file, record, common, 0, [](int) {}))
        WriteKindRecord(file, record, version);
}

} // namespace kw::dxf
