// The colours the drawing pass draws block members in. A drawing resolves them (ByLayer, ByBlock,
// the layer "0" of a block) from what the INSERT that places a member hands down; a source without
// display colours (an NC program) draws the colours its queries give.
#pragma once

#include <KwDxf.h>

namespace quadrel::draw_pass {

using PlacingColors = CKwDxf::PlacingColors;

template <class Source>
concept HasDisplayColours = requires(Source& source, const PlacingColors& placing) {
    source.GetBlocksDataDisplayColor(placing);
    source.GetBlocksDataPlacingColors(placing);
    source.GetDataPlacingColors();
};

// What the current top-level INSERT hands to its members.
template <class Source>
PlacingColors InsertPlacing(Source& source) {
    if constexpr (HasDisplayColours<Source>)
        return source.GetDataPlacingColors();
    else
        return {};
}

// What the current block member, itself an INSERT placed by placing, hands to its members.
template <class Source>
PlacingColors MemberInsertPlacing(Source& source, const PlacingColors& placing) {
    if constexpr (HasDisplayColours<Source>)
        return source.GetBlocksDataPlacingColors(placing);
    else
        return placing;
}

// The colour of the current block member; queried is the colour its line parameters gave.
template <class Source>
unsigned long MemberColour(Source& source, const PlacingColors& placing, unsigned long queried) {
    if constexpr (HasDisplayColours<Source>)
        return source.GetBlocksDataDisplayColor(placing);
    else
        return queried;
}

} // namespace quadrel::draw_pass
