// The modal state of a program in the standard dialect and the moves each block makes: which motion
// continues on a line of bare coordinates, absolute or incremental coordinates and arc centres, the
// units and the plane.
#pragma once

#include "NcGeometry.h"
#include "NcStandardBlock.h"

namespace kw::nc {

// What a block adds to the program: a line, an arc as stored, and whether a line stands for an arc
// that could not be drawn as one.
struct StandardMove {
    bool arc = false;
    bool clockwise = false;
    bool badArc = false;
    double geometry[5] = {}; // LINE: x0, y0, x1, y1; ARC: centre x, y, radius, start, end angle
};

// A block adds at most two moves: the end of a curve block and the block's own move.
struct StandardMoves {
    StandardMove move[2];
    int count = 0;
    void Add(const StandardMove& added) {
        if (count < 2)
            move[count++] = added;
    }
};

class StandardState {
public:
    // Applies one block and reports the moves it adds.
    StandardMoves Read(const StandardBlock& block);
    // The moves still pending at the end of the program (a curve block that was not closed).
    StandardMoves Finish();

    Point Position() const { return m_position; }
    bool Inches() const { return m_inches; }

private:
    enum class Plane { XY, Other };

    void ApplyModes(const StandardBlock& block, bool& axisWordsTaken);
    void Move(const StandardBlock& block, StandardMoves& moves);
    void Arc(const StandardBlock& block, Point end, StandardMoves& moves);
    void ThreePointArc(const StandardBlock& block, StandardMoves& moves);
    void CloseCurve(StandardMoves& moves);
    Point EndPoint(const StandardBlock& block) const;
    void AddLine(Point end, bool badArc, StandardMoves& moves) const;

    Point m_position;
    bool m_absolute = true;        // G90 / G91
    bool m_absoluteCentre = false; // G90.1 / G91.1
    bool m_inches = false;         // G20 / G21
    Plane m_plane = Plane::XY;
    int m_motion = 0; // the modal motion code in tenths; a program starts as after G0
    // A NURBS block (G5.2 to G5.3) is drawn as one line from where it starts to its last point.
    bool m_curveOpen = false;
    Point m_curveStart;
};

} // namespace kw::nc
