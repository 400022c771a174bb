// KwCam: NC programs from drawings. The closed contours of a drawing are found (polylines, circles,
// and chains of lines, arcs and open polylines whose ends meet), compensated for the tool radius
// through the polyline offset, ordered (holes before the outlines that hold them, each next contour
// the one nearest the tool) and written in either G-code dialect that KwNC reads.
#pragma once

#include <kw/OffsetPath.h>
#include <kw/Progress.h>

#include <string>
#include <vector>

class CKwDxf;

namespace kw::cam {

// A tool path or a contour: {x, y, bulge} vertices, closed or open.
using Path = kw::offset::OffsetPolyline;

// Which side of a closed contour the tool's centre runs on. Auto: outside of an outline that an even
// number of contours hold (none, or a part inside a hole), inside of a hole.
enum class Side { Auto, Outside, Inside, On };
enum class Dialect { Machine, Standard };

struct ContourOptions {
    // Ends of lines, arcs and open polylines closer than this are joined into one contour.
    double joinTolerance = 0.001;
    // Only entities on these layers count; empty: every layer.
    std::vector<std::string> layers;
    // Splines and block references are expanded as EXPLODE expands them, with its tolerances;
    // ellipses become lines that stay within the spline tolerance of the curve.
    double splineTolerance = 0.05;
    double lineTolerance = 0.01;
    double radiusTolerance = 50000.0;
};

struct Contour {
    Path path;
    // A contour that was a CIRCLE, so that its cut can start at any point of it.
    bool circle = false;
};

struct ProgramOptions {
    Dialect dialect = Dialect::Machine;
    double toolRadius = 0.0;
    Side side = Side::Auto;
    bool closedOnly = false;
    // Straight lead-in and lead-out of this length on the waste side; 0 for none.
    double lead = 0.0;
    int decimals = 4;
    // Feed rate written with the first cutting move; 0 for none.
    double feed = 0.0;
    // Standard dialect: G20 instead of G21.
    bool inches = false;
    // Standard dialect: the header comment's source name.
    std::string source;
};

// One cut: the tool path of one contour (or an open path), in cutting order.
struct Cut {
    Path path;
    int contour = -1;
};

struct ExportSummary {
    int contours = 0; // closed contours and open paths found
    int cut = 0;      // of those, cut
    int skipped = 0;  // not cut: compensation left nothing, or open paths with closedOnly
    double rapidLength = 0.0;
    double cutLength = 0.0;
    // One line for each contour that is not cut, saying which and why.
    std::vector<std::string> skippedReasons;
};

// How far an export has come, job by job; each may be empty. Reporting is all they do (the export
// completes whatever they answer), but for the reading: a stop there fails the export as a drawing
// that cannot be read.
struct ExportProgress {
    kw::Progress reading;  // bytes of the drawing file, as the drawing's Open reports them
    kw::Progress contours; // top-level entities walked for contours (after blocks and splines are exploded)
    kw::Progress planning; // contours compensated for the tool and ordered
    kw::Progress writing;  // cuts written
};

// The contours of the drawing's top-level entities. The drawing is changed: block references and
// splines are exploded in it. Closed contours come first, the longest first, then open paths.
// progress hears of the entities walked, at every whole percent and at the end.
std::vector<Contour> ReadContours(CKwDxf& drawing, const ContourOptions& options,
                                  const kw::Progress& progress = {});

// The tool paths of the contours, in cutting order, starting from the origin. progress hears of the
// contours planned, at every whole percent and at the end.
std::vector<Cut> PlanCuts(const std::vector<Contour>& contours, const ProgramOptions& options,
                          ExportSummary& summary, const kw::Progress& progress = {});

// The program text of the cuts.
std::string WriteProgram(const std::vector<Cut>& cuts, const ProgramOptions& options);

// Writes the program of the drawing's contours to ncPath (through a file beside it, so that a failed
// write leaves what was there). The drawing is changed as ReadContours changes it. Returns 0, or -1
// when the program cannot be written (message says why).
int ExportDrawing(CKwDxf& drawing, const char* ncPath, const ContourOptions& contourOptions,
                  ProgramOptions programOptions, ExportSummary& summary, std::string& message,
                  const ExportProgress& progress = {});

// Reads the drawing at dxfPath and writes the program to ncPath. Returns 0, or -1 when the drawing
// cannot be read or the program cannot be written (message says why).
int ExportProgram(const char* dxfPath, const char* ncPath, const ContourOptions& contourOptions,
                  ProgramOptions programOptions, ExportSummary& summary, std::string& message,
                  const ExportProgress& progress = {});

} // namespace kw::cam
