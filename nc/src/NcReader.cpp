// Reading a line of an NC program in the machine dialect: one step per block kind.
#include "KwNC.h"

#include "NcBlock.h"
#include "NcGeometry.h"

#include <cmath>
#include <string_view>

namespace {

using kw::nc::BlockWords;
using kw::nc::Coordinate;
using kw::nc::Point;

// Each axis is settled by itself. From (10, 5) a lone X word of 3 gives (3, 5) in absolute mode
// and (13, 5) in incremental mode.
Point EndPoint(const BlockWords& words, kw::nc::Word xWord, kw::nc::Word yWord, Point start, bool absolute) {
    return {Coordinate(words.Has(xWord), words.Get(xWord), start.x, absolute),
            Coordinate(words.Has(yWord), words.Get(yWord), start.y, absolute)};
}

} // namespace

// Handles one line; the position and the absolute or incremental mode pass from line to line in
// state, so lines must come in program order. A line whose first character is not G, even a blank,
// is skipped.
void CKwNC::ReadBlock(const char* lineText, ReaderState& state) {
    std::string_view line(lineText); // a zero byte ends the line like its end
    if (line.empty() || line[0] != 'G')
        return;
    if (line.size() > 1 && line[1] == '9') {
        // Only a 1 as third character selects incremental mode; every other line starting with G9
        // selects absolute. The rest of the line is not read, so "G91X5" moves nothing.
        state.absolute = !(line.size() > 2 && line[2] == '1');
        return;
    }
    // The words start after three characters, but a shorter line must not be overrun: for "G1" the
    // offset is 2, which points at the closing zero byte.
    const char* words = lineText + std::min<std::size_t>(line.size(), 3);
    switch (kw::nc::BlockCodeOf(line)) {
    case kw::nc::kRapid:
        Read_G00(words, state);
        break;
    case kw::nc::kLinear:
        Read_G01(words, state);
        break;
    case kw::nc::kClockwise:
        Read_G02(words, state);
        break;
    case kw::nc::kCounterClockwise:
        Read_G03(words, state);
        break;
    case kw::nc::kThreePoint:
        Read_G05(words, state);
        break;
    default:
        break;
    }
}

// A rapid move adds no entity; it only shifts the point from which the next block starts.
void CKwNC::Read_G00(const char* text, ReaderState& state) {
    BlockWords words = kw::nc::ReadWords(text, kw::nc::kRapid);
    if (!words.Has(kw::nc::kX) && !words.Has(kw::nc::kY))
        return;
    Point end = EndPoint(words, kw::nc::kX, kw::nc::kY, {state.x, state.y}, state.absolute);
    state.x = end.x;
    state.y = end.y;
}

void CKwNC::Read_G01(const char* text, ReaderState& state) {
    BlockWords words = kw::nc::ReadWords(text, kw::nc::kLinear);
    if (!words.Has(kw::nc::kX) && !words.Has(kw::nc::kY))
        return;
    Point end = EndPoint(words, kw::nc::kX, kw::nc::kY, {state.x, state.y}, state.absolute);
    // The line is added before the position changes, because state still holds its start point.
    AddData_LINE(state.x, state.y, end.x, end.y, state);
    state.x = end.x;
    state.y = end.y;
}

void CKwNC::Read_G02(const char* text, ReaderState& state) {
    Read_Circular(text, state, true);
}

void CKwNC::Read_G03(const char* text, ReaderState& state) {
    Read_Circular(text, state, false);
}

void CKwNC::Read_Circular(const char* text, ReaderState& state, bool clockwise) {
    BlockWords words = kw::nc::ReadWords(text, clockwise ? kw::nc::kClockwise : kw::nc::kCounterClockwise);
    if (!words.Has(kw::nc::kX) && !words.Has(kw::nc::kY) && !words.Has(kw::nc::kI) && !words.Has(kw::nc::kJ))
        return;
    Point start{state.x, state.y};
    Point end = EndPoint(words, kw::nc::kX, kw::nc::kY, start, state.absolute);
    double offsetX = words.Get(kw::nc::kI); // a missing word reads as 0
    double offsetY = words.Get(kw::nc::kJ);
    Point centre{start.x + offsetX, start.y + offsetY};
    double radius = std::hypot(offsetX, offsetY);
    double startAngle = 0.0;
    double endAngle = 360.0;
    // An end equal to the start, as when X and Y are both missing, keeps the full turn of 0 to
    // 360. Otherwise, from (10, 0) to (0, 10) with I -10, the centre is (0, 0) and the radius 10:
    // counter-clockwise stores 0 to 90, clockwise 90 to 0, the other three quarters.
    if (end.x != start.x || end.y != start.y) {
        double fromAngle = kw::AngleDegrees(centre, start);
        double toAngle = kw::AngleDegrees(centre, end);
        // Stored arcs always run counter-clockwise, so a clockwise one swaps its ends.
        startAngle = clockwise ? toAngle : fromAngle;
        endAngle = clockwise ? fromAngle : toAngle;
    }
    AddData_ARC(centre.x, centre.y, radius, startAngle, endAngle, clockwise, state);
    state.x = end.x;
    state.y = end.y;
}

void CKwNC::Read_G05(const char* text, ReaderState& state) {
    BlockWords words = kw::nc::ReadWords(text, kw::nc::kThreePoint);
    for (int word = 0; word < kw::nc::kWordCount; ++word)
        if (word != kw::nc::kI && word != kw::nc::kJ && !words.present[word])
            return;
    Point start{state.x, state.y};
    Point pass = EndPoint(words, kw::nc::kX, kw::nc::kY, start, state.absolute);
    // In incremental mode both points count from the start, not the second from the first: from
    // (10, 0), words 5, 5 and 10, 0 give a pass point of (15, 5) and an end of (20, 0).
    Point end = EndPoint(words, kw::nc::kSecondX, kw::nc::kSecondY, start, state.absolute);
    kw::nc::StoredArc arc;
    bool clockwise = false;
    if (!kw::nc::ThreePointArc(start, pass, end, arc, clockwise))
        return;
    AddData_ARC(arc.centre.x, arc.centre.y, arc.radius, arc.startAngle, arc.endAngle, clockwise, state);
    state.x = end.x;
    state.y = end.y;
}
