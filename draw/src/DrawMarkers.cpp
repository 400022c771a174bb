// Object-snap markers and the rubber-band selection rectangle. Neither carries a pick name.
#include "Draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace kw {

namespace {

// Draws the snap markers and the selection rectangle straight to the renderer with glBegin and
// glEnd, past the segment batch. Both entry points therefore flush first, to keep the drawing
// order, and send the colour after that, since a flush that draws something leaves the renderer's
// colour undefined. OSnap turns the pixel size into drawing units and lets a Marker trace shapes
// given as offsets around its centre. SelectRect reads the selection kind from the drag direction
// before it sorts the corners.
enum SnapKind : std::int32_t {
    kEndPoint = 1,
    kMidPoint,
    kCentre,
    kNode,
    kQuadrant,
    kIntersection,
    kExtension,
    kInsertion,
    kPerpendicular,
    kTangent,
    kNearest,
    kApparentIntersection,
    kParallel,
};

// In radians, so neighbouring points lie about 0.05 h apart: 0.5 units for an h of 10. The number
// of points does not depend on the marker's size.
constexpr double kMarkerCircleStep = 0.05;

// A centre and a half-size h in drawing units. Offsets are multiples of h, so {-1, 1} is the upper
// left corner of the marker's box, and the whole shape lies at the elevation z.
struct Marker {
    double x, y, z, h;

    // Joins the offsets in order and does not close the shape; a closed outline repeats its first
    // point at the end.
    void Strip(std::initializer_list<PlanePoint> offsets) const {
        glBegin(GL_LINE_STRIP);
        for (const PlanePoint& offset : offsets)
            glVertex3d(x + offset.x * h, y + offset.y * h, z);
        glEnd();
    }
    void Segment(PlanePoint from, PlanePoint to) const { Strip({from, to}); }
    void Square() const { Strip({{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}}); }
    void Cross() const {
        Segment({-1, 1}, {1, -1});
        Segment({-1, -1}, {1, 1});
    }
    void Circle() const {
        glBegin(GL_LINE_STRIP);
        const int steps = static_cast<int>(2.0 * std::numbers::pi / kMarkerCircleStep);
        for (int k = 0; k <= steps; ++k) {
            const double t = k * kMarkerCircleStep;
            glVertex3d(x + h * std::cos(t), y + h * std::sin(t), z);
        }
        glEnd();
    }
};

} // namespace

// Uses the colour set last. An unknown type draws nothing and still returns S_OK, though the flush
// and the elevation note have happened by then.
HRESULT CDraw::OSnap(std::int32_t nType, double dX, double dY, double dZ, std::int32_t nSize) {
    FlushSegments();
    SendColour();
    // The marker is nSize pixel diagonals across.
    const Marker marker{dX, dY, dZ, nSize * m_unit / 2.0};
    NoteElevation(dZ);
    switch (nType) {
    case kEndPoint:
        marker.Square();
        break;
    case kMidPoint:
        marker.Strip({{0, 1}, {1, -1}, {-1, -1}, {0, 1}});
        break;
    case kCentre:
        marker.Circle();
        break;
    case kNode:
        marker.Circle();
        marker.Cross();
        break;
    case kQuadrant:
        marker.Strip({{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}});
        break;
    case kIntersection:
        marker.Cross();
        break;
    case kExtension:
        marker.Segment({-1, 0}, {0, 0});
        // Starts at 0.5 to leave a gap after the first dash, so the line looks broken.
        marker.Segment({0.5, 0}, {1, 0});
        break;
    case kInsertion:
        // One strip that passes through the centre twice and so outlines two squares, upper left
        // and lower right, that touch there.
        marker.Strip({{-1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, -1}, {0, -1}, {0, 0}, {-1, 0}, {-1, 1}});
        break;
    case kPerpendicular:
        marker.Strip({{-1, 1}, {-1, -1}, {1, -1}});
        // Closes a small square into the corner of the L drawn before it, as a right-angle sign.
        marker.Strip({{-1, 0}, {0, 0}, {0, -1}});
        break;
    case kTangent:
        marker.Circle();
        // Runs along y = 1, where it touches the top of the circle.
        marker.Segment({-1, 1}, {1, 1});
        break;
    case kNearest:
        // The two diagonals and the two level edges form an hourglass in a single strip.
        marker.Strip({{-1, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}});
        break;
    case kApparentIntersection:
        marker.Square();
        marker.Cross();
        break;
    case kParallel:
        marker.Segment({-1, -0.5}, {-0.5, 1});
        marker.Segment({-0.5, -1}, {1, 0.5});
        break;
    default:
        break;
    }
    return S_OK;
}

HRESULT CDraw::SelectRect(double dX0, double dY0, double dX1, double dY1) {
    // Dragged to the right is a window selection (blue), to the left a crossing selection (green).
    const Rgb outline = dX0 < dX1 ? Rgb{0, 0, 255} : Rgb{0, 255, 0};
    constexpr std::uint8_t kFillAlpha = 100;
    // Sorted only after the outline colour is chosen, because the direction of the drag is lost
    // here. Equal x values count as a crossing selection.
    const double x0 = std::min(dX0, dX1), x1 = std::max(dX0, dX1);
    const double y0 = std::min(dY0, dY1), y1 = std::max(dY0, dY1);
    FlushSegments();
    NoteElevation(0.0);
    Colour(outline);
    SendColour();
    glBegin(GL_LINE_STRIP);
    glVertex3d(x0, y0, 0.0);
    glVertex3d(x1, y0, 0.0);
    glVertex3d(x1, y1, 0.0);
    glVertex3d(x0, y1, 0.0);
    glVertex3d(x0, y0, 0.0);
    glEnd();
    glBegin(GL_QUADS);
    // The fill runs from white on the lower edge to the outline colour on the upper one. An alpha
    // of 100 out of 255 lets about 39 percent of it cover the drawing, which needs the blending
    // enabled in Create.
    ColourWithAlpha({255, 255, 255}, kFillAlpha);
    SendColour();
    glVertex3d(x0, y0, 0.0);
    glVertex3d(x1, y0, 0.0);
    // This colour and its alpha stay current after the call, until the next Colour or
    // ColourWithAlpha.
    ColourWithAlpha(outline, kFillAlpha);
    SendColour();
    glVertex3d(x1, y1, 0.0);
    glVertex3d(x0, y1, 0.0);
    glEnd();
    return S_OK;
}

} // namespace kw
