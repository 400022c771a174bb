// Where the drawing pass puts the members of a block reference: the placing the drawing gives for the
// reference (base point, scales, rotation, extrusion, array cells), composed with the placement of the
// references it is nested in. A source that gives no placings (an NC program) moves members by the
// insertion point.
#pragma once

#include "kw/Placement.h"

namespace quadrel::draw_pass {

// The placing of the current top-level reference (nested: the current block member), whose
// insertion point the block parameters gave as x, y, z; asked before its block is walked.
template <class Source>
kw::InsertPlacing ReferencePlacing(Source& source, bool nested, double x, double y, double z) {
    kw::InsertPlacing placing;
    placing.insertion = {x, y, z};
    if constexpr (requires { source.GetDataInsertPlacing(placing); }) {
        if (nested)
            source.GetBlocksDataInsertPlacing(placing);
        else
            source.GetDataInsertPlacing(placing);
    }
    return placing;
}

// Calls member() for each member of the block of the reference whose placing is given, once per cell,
// with the blocks cursor on the member and placement set to where it goes. The block must have been
// selected (SetBlocksName) and is walked from its head each time.
template <class Source, class Member>
void ForEachPlacedMember(Source& source, const kw::InsertPlacing& placing, const kw::Placement& enclosing,
                         Member member) {
    for (std::size_t cell = 0, cells = kw::InsertCellCount(placing); cell < cells; ++cell) {
        const kw::Placement placement = kw::Compose(enclosing, kw::InsertCellPlacement(placing, cell));
        // A reference that flattens its block (a scale of 0) draws nothing.
        if (placement.Flattens())
            continue;
        source.SetBlocksDataHeadPosition();
        while (source.IsBlocksDataAvailable()) {
            source.SetBlocksDataNextPosition();
            member(placement);
        }
    }
}

} // namespace quadrel::draw_pass
