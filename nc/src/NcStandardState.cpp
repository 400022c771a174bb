/*
 * Follows a program block by block, keeping the tool position and modal settings, and turns each
 * block into the lines and arcs it draws. Read closes a finished curve, applies the modes, drops
 * blocks that do not move the tool in a way that can be followed, and hands the rest to Move,
 * which draws by the modal motion and then advances the position. Blocks must come in program
 * order, since each starts where the last one ended. Finish belongs after the last block, to
 * release a curve still open.
 */
#include "NcStandardState.h"

#include "NcStandardArc.h"

#include <cmath>

namespace kw::nc {

namespace {

// G codes in tenths.
enum Code : int {
    kRapidMove = 0,
    kLinearMove = 10,
    kClockwiseArc = 20,
    kCounterClockwiseArc = 30,
    kCubicSpline = 50, // also the three-point arc of the machine dialect
    kQuadraticSpline = 51,
    kNurbsStart = 52,
    kNurbsEnd = 53,
    kPlaneXY = 170,
    kInches = 200,
    kMillimetres = 210,
    kCycleCancel = 800,
    kAbsolute = 900,
    kAbsoluteCentre = 901,
    kIncremental = 910,
    kIncrementalCentre = 911,
};

// Codes that set the modal motion: the drawn ones, and the moves that position without cutting
// (threading, probing, canned cycles, cycle cancel).
bool IsMotion(int code) {
    switch (code) {
    case kRapidMove:
    case kLinearMove:
    case kClockwiseArc:
    case kCounterClockwiseArc:
    case kCubicSpline:
    case kQuadraticSpline:
    case kNurbsStart:
    case 330:
    case 331:
    case 382:
    case 383:
    case 384:
    case 385:
    case 730:
    case 760:
    case kCycleCancel:
        return true;
    default:
        // Whole codes G81 to G89 only; a variant with a fraction, such as 811, is refused by the
        // remainder test.
        return code >= 810 && code <= 890 && code % 10 == 0;
    }
}

// Codes whose axis words are not a move of the tool along the program: data setting, the return to
// a reference point and coordinate system offsets.
bool TakesAxisWords(int code) {
    switch (code) {
    case 100:
    case 280:
    case 281:
    case 300:
    case 301:
    case 520:
    case 920:
    case 921:
    case 922:
    case 923:
        return true;
    default:
        return false;
    }
}

bool HasAxisWord(const StandardBlock& block) {
    // An unreadable word counts as present, since the axis is still named on the line even though
    // its value is unknown.
    for (char letter : {'X', 'Y', 'Z', 'A', 'B', 'C', 'U', 'V', 'W'})
        if (block.Has(letter) || block.Unreadable(letter))
            return true;
    return false;
}

// The order of the five values is the ARC layout that StandardMove documents for its geometry
// array.
StandardMove ArcMove(const StoredArc& stored, bool clockwise) {
    StandardMove arc;
    arc.arc = true;
    arc.clockwise = clockwise;
    arc.geometry[0] = stored.centre.x;
    arc.geometry[1] = stored.centre.y;
    arc.geometry[2] = stored.radius;
    arc.geometry[3] = stored.startAngle;
    arc.geometry[4] = stored.endAngle;
    return arc;
}

} // namespace

StandardMoves StandardState::Read(const StandardBlock& block) {
    StandardMoves moves;
    if (block.ignored)
        return moves;
    int motion = kUnknownCode;
    // The last motion code on the line wins: G0 G1 X5 is read as a linear move.
    for (std::size_t i = 0; i < block.gCodeCount; ++i)
        if (IsMotion(block.gCodes[i]))
            motion = block.gCodes[i];
    // A repeated G5.2 does not end the curve, but any other motion code does, even without a G5.3.
    bool endsCurve = block.HasGCode(kNurbsEnd) || (motion != kUnknownCode && motion != kNurbsStart);
    // This has to come before Move, because the curve ends at the position the previous block
    // left. With a curve from (0,0) to (10,5), a following G1 X20 in absolute mode gives the line
    // to (10,5) first and then the line on to (20,5).
    if (m_curveOpen && endsCurve)
        CloseCurve(moves);
    bool axisWordsTaken = false;
    // Modes take effect for the whole block before its coordinates are read, so a G91 written
    // after the X word still applies to it.
    ApplyModes(block, axisWordsTaken);
    // Stored before the early returns below, so a motion code stays modal even when its own block
    // moves nothing. After G5.3 the motion is a cancelled one, and bare coordinates then change
    // the position without drawing.
    if (motion != kUnknownCode)
        m_motion = motion;
    else if (block.HasGCode(kNurbsEnd))
        m_motion = kCycleCancel;
    if (axisWordsTaken)
        return moves;
    // A coordinate given by a parameter or an expression cannot be followed: the block moves nothing.
    for (char letter : {'X', 'Y', 'I', 'J', 'R'})
        if (block.Unreadable(letter))
            return moves;
    // Without a motion code, a block needs an axis word to continue the modal motion; F200 or a
    // lone I5 does nothing. With the code present, G2 I5 goes through without one.
    if (motion == kUnknownCode && !HasAxisWord(block))
        return moves;
    Move(block, moves);
    return moves;
}

StandardMoves StandardState::Finish() {
    StandardMoves moves;
    // CloseCurve clears the flag, so a second call adds nothing.
    if (m_curveOpen)
        CloseCurve(moves);
    return moves;
}

// Codes are applied in line order, so of two opposing ones the later holds. axisWordsTaken is only
// ever raised here, so the caller must start it as false. The unit is just recorded: coordinates
// are not scaled, and only the arc tolerance depends on it.
void StandardState::ApplyModes(const StandardBlock& block, bool& axisWordsTaken) {
    for (std::size_t i = 0; i < block.gCodeCount; ++i) {
        int code = block.gCodes[i];
        switch (code) {
        case kInches:
            m_inches = true;
            break;
        case kMillimetres:
            m_inches = false;
            break;
        case kAbsolute:
            m_absolute = true;
            break;
        case kIncremental:
            m_absolute = false;
            break;
        case kAbsoluteCentre:
            m_absoluteCentre = true;
            break;
        case kIncrementalCentre:
            m_absoluteCentre = false;
            break;
        case kPlaneXY:
            m_plane = Plane::XY;
            break;
        case 171: // the UV plane
        case 180:
        case 181:
        case 190:
        case 191:
            m_plane = Plane::Other;
            break;
        default:
            axisWordsTaken = axisWordsTaken || TakesAxisWords(code);
            break;
        }
    }
}

Point StandardState::EndPoint(const StandardBlock& block) const {
    return {Coordinate(block.Has('X'), block.Get('X'), m_position.x, m_absolute),
            Coordinate(block.Has('Y'), block.Get('Y'), m_position.y, m_absolute)};
}

// Leaves m_position alone; Move advances it once the drawing is done.
void StandardState::AddLine(Point end, bool badArc, StandardMoves& moves) const {
    StandardMove line;
    line.badArc = badArc;
    line.geometry[0] = m_position.x;
    line.geometry[1] = m_position.y;
    line.geometry[2] = end.x;
    line.geometry[3] = end.y;
    moves.Add(line);
}

void StandardState::Move(const StandardBlock& block, StandardMoves& moves) {
    bool planeWords = block.Has('X') || block.Has('Y');
    // Computed for every motion, because moves that draw nothing still change the position.
    Point end = EndPoint(block);
    switch (m_motion) {
    case kLinearMove:
    case kQuadraticSpline:
        if (planeWords)
            AddLine(end, false, moves);
        break;
    case kClockwiseArc:
    case kCounterClockwiseArc:
        if (m_plane != Plane::XY) {
            // An arc across the XY plane shows there as the straight line between its ends.
            if (planeWords)
                AddLine(end, false, moves);
        } else if (planeWords || block.Has('I') || block.Has('J') || block.Has('R')) {
            Arc(block, end, moves);
        }
        break;
    case kCubicSpline:
        // Both letters must come twice; otherwise the block is drawn as a straight line to its X
        // and Y.
        if (block.Count('X') >= 2 && block.Count('Y') >= 2) {
            ThreePointArc(block, moves);
            // ThreePointArc moves the position itself, and only when it draws, so the common
            // update below must be skipped.
            return;
        }
        if (planeWords)
            AddLine(end, false, moves);
        break;
    case kNurbsStart:
        // Bare coordinate lines inside the curve come here again, as G5.2 is still the modal
        // motion. Only the first block records the start; the later ones just move the position
        // on.
        if (!m_curveOpen) {
            m_curveOpen = true;
            m_curveStart = m_position;
        }
        break;
    default:
        break;
    }
    m_position = end;
}

void StandardState::Arc(const StandardBlock& block, Point end, StandardMoves& moves) {
    bool clockwise = m_motion == kClockwiseArc;
    ArcTolerance tolerance = ArcToleranceFor(m_inches);
    StoredArc stored;
    bool drawn = false;
    if (block.Has('R')) {
        drawn = RadiusFormArc(m_position, end, block.Get('R'), clockwise, tolerance, stored);
    } else if (block.Has('I') || block.Has('J')) {
        Point offset{block.Get('I'), block.Get('J')}; // a missing word reads as 0
        // CentreFormArc is given the centre relative to the start: a centre at (15,5) seen from
        // (10,5) becomes (5,0).
        if (m_absoluteCentre)
            offset = {offset.x - m_position.x, offset.y - m_position.y};
        drawn = CentreFormArc(m_position, end, offset, clockwise, tolerance, stored);
    }
    if (drawn) {
        moves.Add(ArcMove(stored, clockwise));
    } else {
        AddLine(end, true, moves);
    }
}

// G5 with two X and two Y words is the machine dialect's arc from the start through the first point
// to the second, read the way that dialect reads it.
void StandardState::ThreePointArc(const StandardBlock& block, StandardMoves& moves) {
    // The first X and Y give the pass point and the last ones the end: X5 Y5 X10 Y0 passes (5,5)
    // and ends at (10,0) in absolute mode. Both points are resolved against the same start, as
    // m_position does not change in between.
    Point start = m_position;
    Point pass{Coordinate(true, block.GetFirst('X'), start.x, m_absolute),
               Coordinate(true, block.GetFirst('Y'), start.y, m_absolute)};
    Point end = EndPoint(block);
    StoredArc stored;
    bool clockwise = false;
    // The qualified name is needed because this member hides the free function of the same name.
    // When no arc results, the position stays at the start.
    if (!kw::nc::ThreePointArc(start, pass, end, stored, clockwise))
        return;
    moves.Add(ArcMove(stored, clockwise));
    m_position = end;
}

// Call only while a curve is open. AddLine cannot be used, since it starts at m_position, which
// here is the end of the line.
void StandardState::CloseCurve(StandardMoves& moves) {
    m_curveOpen = false;
    StandardMove line;
    line.geometry[0] = m_curveStart.x;
    line.geometry[1] = m_curveStart.y;
    line.geometry[2] = m_position.x;
    line.geometry[3] = m_position.y;
    moves.Add(line);
}

} // namespace kw::nc
