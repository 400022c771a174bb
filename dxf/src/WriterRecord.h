// Writing one group-code record so that the saved file keeps its structure whatever was read: the pair
// that opens a record comes first, and no record can close a table, block or section early.
#pragma once

#include "KwDxf.h"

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

// Writes the present slots of record whose slot numbers lie in [firstSlot, endSlot); false when the
// record was left out (kNamed with a structure keyword as its name).
bool WriteRecord(CKwDxfOutput& file, const GroupRecord& record, RecordOpening opening,
                 std::string_view name = {}, int firstSlot = 0, int endSlot = 1 << 30);

// Writes slots [firstSlot, endSlot) of an entity's kind record so that a reading puts every group back
// into the slot it came from. The common part of an entity ends at the first group of a few codes
// (its stop codes); a kind group of an earlier slot than that group (an R12 colour given after the
// coordinates, say) was stored by the reader's backward search and is written after the groups from
// the hand-over on, as the file had it: in template order the next reading would take it into the
// common part instead, which changes the entity (the colour would become the entity's colour).
void WriteKindRecord(CKwDxfOutput& file, const GroupRecord& record, int version, int firstSlot = 0,
                     int endSlot = 1 << 30);

// SECTION, ENDSEC, EOF, TABLE, ENDTAB, BLOCK and ENDBLK: only the section, table and block framing
// writes them as code-0 values.
bool IsStructureKeyword(std::string_view value);

} // namespace kw::dxf
