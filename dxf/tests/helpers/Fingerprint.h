// Geometric fingerprints of what an edit leaves in a drawing (how many pieces, the area the closed
// ones enclose, their length and their extents), kept in data files beside the tests and compared
// with tolerances, and the reversed form of a drawing's polylines and lines to run each case again.
//
// Recording: run the test with KW_RECORD_FINGERPRINTS=1 in the environment; it writes the data file
// it compares with (in dxf/tests/data) from what the current code gives, and passes. Look at the
// difference before committing it: every changed figure is a changed result.
#pragma once

#include "EditTestDrawing.h"

#include "kw/EntityValues.h"
#include "kw/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace fingerprint {

using Arc = kw::ArcValues;
using Line = kw::LineValues;
using Polyline = kw::PolylineValues;

struct Fingerprint {
    std::size_t pieces = 0;
    double area = 0.0;   // the sum of |area| over the closed pieces
    double length = 0.0; // of every piece
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    bool HasExtents() const { return minX <= maxX; }
    void Take(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

// An arc counter-clockwise from startDegrees through sweepDegrees (> 0): its length and extents.
inline void AddArc(Fingerprint& print, kw::PlanePoint centre, double radius, double startDegrees,
                   double sweepDegrees) {
    print.length += radius * sweepDegrees * kw::kRadiansPerDegree;
    auto at = [&](double degrees) {
        print.Take(centre.x + radius * std::cos(degrees * kw::kRadiansPerDegree),
                   centre.y + radius * std::sin(degrees * kw::kRadiansPerDegree));
    };
    at(startDegrees);
    at(startDegrees + sweepDegrees);
    // The quarter-turn points the arc passes through.
    for (double quarter = std::ceil(startDegrees / 90.0) * 90.0; quarter < startDegrees + sweepDegrees;
         quarter += 90.0)
        at(quarter);
}

// A polyline's vertices and bulges; closed adds the segment back to the first vertex.
inline void AddPolyline(Fingerprint& print, const std::vector<dxf_text::Vertex>& vertices, bool closed) {
    const std::size_t n = vertices.size();
    double signedArea = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const dxf_text::Vertex& a = vertices[i];
        print.Take(a.x, a.y);
        if (i + 1 == n && !closed)
            break;
        const dxf_text::Vertex& b = vertices[(i + 1) % n];
        signedArea += (a.x * b.y - b.x * a.y) / 2.0;
        if (const auto arc = kw::ArcOfBulge({a.x, a.y}, {b.x, b.y}, a.bulge)) {
            AddArc(print, arc->centre, arc->radius, arc->startAngle, arc->endAngle - arc->startAngle);
            // The circular segment between the chord and the arc, on the bulge's side.
            const double segment = arc->radius * arc->radius / 2.0 * (arc->sweep - std::sin(arc->sweep));
            signedArea += arc->clockwise ? -segment : segment;
        } else {
            print.length += std::hypot(b.x - a.x, b.y - a.y);
        }
    }
    if (closed)
        print.area += std::fabs(signedArea);
}

// The polyline a query gave: its vertices with their bulges.
inline std::vector<dxf_text::Vertex> PolylineVertices(const edit_test::Values& values) {
    std::vector<dxf_text::Vertex> vertices;
    for (unsigned int i = 0; i < values.count; ++i)
        vertices.push_back(
            {values.a[Polyline::kX][i], values.a[Polyline::kY][i], values.a[Polyline::kBulge][i]});
    return vertices;
}

// Adds one entity as the query gave it; kinds without a plane shape here count as pieces only.
inline void Add(Fingerprint& print, const edit_test::Values& values) {
    ++print.pieces;
    switch (values.type) {
    case kw::kTypeLine:
        print.length += std::hypot(values.a[Line::kEndX][0] - values.a[Line::kStartX][0],
                                   values.a[Line::kEndY][0] - values.a[Line::kStartY][0]);
        print.Take(values.a[Line::kStartX][0], values.a[Line::kStartY][0]);
        print.Take(values.a[Line::kEndX][0], values.a[Line::kEndY][0]);
        break;
    case kw::kTypeArc: {
        double sweep = std::fmod(values.a[Arc::kEndAngle][0] - values.a[Arc::kStartAngle][0], 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
        AddArc(print, {values.a[Arc::kCentreX][0], values.a[Arc::kCentreY][0]}, values.a[Arc::kRadius][0],
               values.a[Arc::kStartAngle][0], sweep);
        break;
    }
    case kw::kTypeCircle:
        AddArc(print, {values.a[Arc::kCentreX][0], values.a[Arc::kCentreY][0]}, values.a[Arc::kRadius][0],
               0.0, 360.0);
        print.area += std::numbers::pi * values.a[Arc::kRadius][0] * values.a[Arc::kRadius][0];
        break;
    case kw::kTypeLWPolyLine:
    case kw::kTypePolyLine:
        AddPolyline(print, PolylineVertices(values),
                    (kw::CountOfValue(values.a[Polyline::kFlags][0]) & 1) != 0);
        break;
    default:
        break;
    }
}

// The fingerprints of a test by case name ("drawing<TAB>case"), as the data file holds them.
using Prints = std::map<std::string, Fingerprint>;

inline std::string DataLine(const std::string& name, const Fingerprint& print) {
    char text[256];
    if (print.HasExtents())
        std::snprintf(text, sizeof text, "\t%zu\t%.10g\t%.10g\t%.10g\t%.10g\t%.10g\t%.10g", print.pieces,
                      print.area, print.length, print.minX, print.minY, print.maxX, print.maxY);
    else
        std::snprintf(text, sizeof text, "\t%zu\t%.10g\t%.10g\t-\t-\t-\t-", print.pieces, print.area,
                      print.length);
    return name + text;
}

inline Prints Read(const std::string& path) {
    Prints prints;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');)
            fields.push_back(field);
        if (fields.size() != 9)
            continue;
        Fingerprint print;
        print.pieces = std::stoul(fields[2]);
        print.area = std::stod(fields[3]);
        print.length = std::stod(fields[4]);
        if (fields[5] != "-") {
            print.Take(std::stod(fields[5]), std::stod(fields[6]));
            print.Take(std::stod(fields[7]), std::stod(fields[8]));
        }
        prints[fields[0] + "\t" + fields[1]] = print;
    }
    return prints;
}

inline bool Recording() {
    const char* record = std::getenv("KW_RECORD_FINGERPRINTS");
    return record != nullptr && std::string(record) == "1";
}

inline void Write(const std::string& path, const std::string& header, const Prints& prints) {
    std::ofstream file(path);
    file << header;
    for (const auto& [name, print] : prints)
        file << DataLine(name, print) << "\n";
}

// Whether two values agree within a relative tolerance of scale (at least 1).
inline bool Near(double a, double b, double tolerance, double scale) {
    return std::fabs(a - b) <= tolerance * std::max({1.0, scale, std::fabs(a), std::fabs(b)});
}

// What differs between two fingerprints beyond the tolerance ("" when none does).
inline std::string Difference(const Fingerprint& found, const Fingerprint& expected, double tolerance) {
    std::ostringstream out;
    if (found.pieces != expected.pieces)
        out << " pieces " << found.pieces << " not " << expected.pieces;
    const double size =
        expected.HasExtents() ? std::max(expected.maxX - expected.minX, expected.maxY - expected.minY) : 1.0;
    if (!Near(found.area, expected.area, tolerance, size * size))
        out << " area " << found.area << " not " << expected.area;
    if (!Near(found.length, expected.length, tolerance, size))
        out << " length " << found.length << " not " << expected.length;
    if (found.HasExtents() != expected.HasExtents())
        out << " extents " << (found.HasExtents() ? "present" : "absent");
    else if (found.HasExtents()) {
        const double values[4][2] = {{found.minX, expected.minX},
                                     {found.minY, expected.minY},
                                     {found.maxX, expected.maxX},
                                     {found.maxY, expected.maxY}};
        for (const auto& pair : values)
            if (!Near(pair[0], pair[1], tolerance, size)) {
                out << " extents " << found.minX << "," << found.minY << " " << found.maxX << ","
                    << found.maxY << " not " << expected.minX << "," << expected.minY << " " << expected.maxX
                    << "," << expected.maxY;
                break;
            }
    }
    return out.str();
}

// Every fingerprint found is the one the file records, and every recorded one is found.
inline void ExpectAsRecorded(const Prints& found, const std::string& path, double tolerance) {
    const Prints recorded = Read(path);
    ASSERT_FALSE(recorded.empty()) << "no fingerprints in " << path;
    for (const auto& [name, print] : found) {
        const auto expected = recorded.find(name);
        if (expected == recorded.end())
            ADD_FAILURE() << name << ": no recorded fingerprint";
        else
            EXPECT_EQ(Difference(print, expected->second, tolerance), "") << name;
    }
    for (const auto& [name, print] : recorded)
        EXPECT_TRUE(found.count(name)) << name << ": recorded, not found";
}

// Creates every top-level LWPOLYLINE and LINE of the drawing again, run the other way when reversed
// (vertices in reverse order, each bulge on the segment it bends, negated), with its colour and
// identifier, and deletes the one it replaces: the new ones stand at the end of the list, their values
// written as created values are, and without layer or width. Arcs, circles and ellipses run one way
// only; splines and heavy polylines stay as they are. Returns how many were created.
// A line or polyline's values for the same shape run the other way.
inline void Reverse(edit_test::Values& values) {
    if (values.type == kw::kTypeLine) {
        std::swap(values.a[Line::kStartX][0], values.a[Line::kEndX][0]);
        std::swap(values.a[Line::kStartY][0], values.a[Line::kEndY][0]);
        std::swap(values.a[Line::kStartZ][0], values.a[Line::kEndZ][0]);
        return;
    }
    const std::size_t n = values.count;
    std::vector<double> x(n), y(n), bulge(n);
    for (std::size_t j = 0; j < n; ++j) {
        x[j] = values.a[Polyline::kX][n - 1 - j];
        y[j] = values.a[Polyline::kY][n - 1 - j];
        bulge[j] = -values.a[Polyline::kBulge][(2 * n - 2 - j) % n];
    }
    std::copy(x.begin(), x.end(), values.a[Polyline::kX].begin());
    std::copy(y.begin(), y.end(), values.a[Polyline::kY].begin());
    std::copy(bulge.begin(), bulge.end(), values.a[Polyline::kBulge].begin());
}

inline std::size_t CreateLinesAndPolylinesAgain(CKwDxf& drawing, bool reversed) {
    std::vector<edit_test::Values> again;
    for (edit_test::Values& values : edit_test::QueryEntities(drawing)) {
        const bool line = values.type == kw::kTypeLine;
        const bool polyline = values.type == kw::kTypeLWPolyLine && values.count > 0;
        if (!line && !polyline)
            continue;
        if (reversed)
            Reverse(values);
        again.push_back(values);
    }
    for (edit_test::Values& values : again) {
        EXPECT_EQ(drawing.ModifyDelete(values.id, false), 0);
        auto& a = values.a;
        EXPECT_EQ(drawing.CreateData(values.type, values.color, values.id, a[0].data(), a[1].data(),
                                     a[2].data(), a[3].data(), a[4].data(), a[5].data(), a[6].data(),
                                     a[7].data(), a[8].data(), a[9].data(), a[10].data(), a[11].data(),
                                     a[12].data(), nullptr, false, true),
                  0);
    }
    return again.size();
}

} // namespace fingerprint
