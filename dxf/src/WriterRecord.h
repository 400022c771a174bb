// Writing one group-code record so that the saved file keeps its structure whatever was read: the pair
// that opens a record comes first, and no record can close a table, block or section early.
#pragma once

#include "KwDxf.h"
#include "Records.h"

#include <string_view>

class CKwDxfOutput;

namespace kw::dxf {

enum class RecordOpening {
    // Every present slot in template order (kind records and sub-records without a name pair).
    kPlain,
    // The record's code-0 pair is the stored name, or the fallback when none was read; a record whose
    // name is a structure keyword is not written at all.
    kNamed,
    // The record's code-0 pair is always the given keyword (BLOCK, ENDBLK, TABLE, CLASS, VERTEX, SEQEND),
    // written even when the file lacked it, so every opened block and table is also closed.
    kKeyword,
};

// How a record with a layout (RecordLayout.h) is written: the common record whose slots its kind
// record places among its own groups, whether slots that stood among the kind's groups are written in
// this record (when the kind record has no layout to place them), and the writer of a sub-record list.
struct LayoutWriting {
    const GroupRecord* common = nullptr;
    bool elsewhereHere = true;
    void (*writeList)(void* context, int list) = nullptr;
    void* context = nullptr;
};

// Writes the present slots of record whose slot numbers lie in [firstSlot, endSlot); false when the
// record was left out (kNamed with a structure keyword as its name). A record with a layout is written
// whole in its reading order instead (when firstSlot is 0).
bool WriteRecord(CKwDxfOutput& file, const GroupRecord& record, RecordOpening opening,
                 std::string_view name = {}, int firstSlot = 0, int endSlot = 1 << 30,
                 const LayoutWriting& how = {});

// Writes a record's groups in its layout's order, without its name pair (nameSlot); slots present
// but not in the layout (given by an edit) are written before the first later slot. Answers the
// sub-record lists that the layout placed, one bit per list.
unsigned WriteLaidOut(CKwDxfOutput& file, const GroupRecord& record, int nameSlot, const LayoutWriting& how);

// Writes a kind record and its sub-record lists: by its layout, lists where they stood and the
// others after it in list order, when it has one; else false, and nothing is written.
template <class ListWriter>
bool WriteLaidOutKind(CKwDxfOutput& file, const GroupRecord& kind, const GroupRecord& common, int lists,
                      ListWriter writeList) {
    if (!kind.Layout())
        return false;
    LayoutWriting how;
    how.common = &common;
    how.writeList = [](void* context, int list) { (*static_cast<ListWriter*>(context))(list); };
    how.context = &writeList;
    const unsigned placed = WriteLaidOut(file, kind, -1, how);
    for (int list = 0; list < lists; ++list)
        if (!(placed & (1u << list)))
            writeList(list);
    return true;
}

// Writes slots [firstSlot, endSlot) of an entity's kind record so that a reading puts every group back
// into the slot it came from. The common part of an entity ends at the first group of a few codes
// (its stop codes); a kind group of an earlier slot than that group (an R12 colour given after the
// coordinates, say) was stored by the reader's backward search and is written after the groups from
// the hand-over on, as the file had it: in template order the next reading would take it into the
// common part instead, which changes the entity (the colour would become the entity's colour).
void WriteKindRecord(CKwDxfOutput& file, const GroupRecord& record, int version, int firstSlot = 0,
                     int endSlot = 1 << 30);
// The same for a kind record that may have a layout, with the common record it places slots of.
void WriteKindRecord(CKwDxfOutput& file, const GroupRecord& record, const GroupRecord& common, int version);

// SECTION, ENDSEC, EOF, TABLE, ENDTAB, BLOCK and ENDBLK: only the section, table and block framing
// writes them as code-0 values.
bool IsStructureKeyword(std::string_view value);

} // namespace kw::dxf
