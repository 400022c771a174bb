// DXF text written from group pairs, for tests that show one reading or editing rule each: whole files
// from pairs, and the entities the editing tests build their drawings from.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace dxf_text {

using Pairs = std::vector<std::pair<int, std::string>>;

// The pairs as DXF text with the given line end; codeWidth right-aligns the group codes as files
// commonly do ("  0").
inline std::string Text(const Pairs& pairs, const char* lineEnd = "\n", int codeWidth = 0) {
    std::string text;
    for (const auto& [code, value] : pairs) {
        std::string number = std::to_string(code);
        if (static_cast<int>(number.size()) < codeWidth)
            number.insert(0, static_cast<std::size_t>(codeWidth) - number.size(), ' ');
        text += number + lineEnd + value + lineEnd;
    }
    return text;
}

// The pairs as the editing tests' drawings write them: codes in three columns, "\n" line ends.
inline std::string Groups(const Pairs& pairs) {
    return Text(pairs, "\n", 3);
}

inline Pairs Join(std::initializer_list<Pairs> parts) {
    Pairs all;
    for (const Pairs& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Pairs Section(const std::string& name, const Pairs& body) {
    Pairs pairs = {{0, "SECTION"}, {2, name}};
    pairs.insert(pairs.end(), body.begin(), body.end());
    pairs.push_back({0, "ENDSEC"});
    return pairs;
}

inline Pairs Header(const std::string& acadVersion) {
    return Section("HEADER", {{9, "$ACADVER"}, {1, acadVersion}});
}

inline Pairs End() {
    return {{0, "EOF"}};
}

// The number as a value: six decimals, or with %.17g every digit a double holds.
inline std::string Number(double value) {
    return std::to_string(value);
}
inline std::string ExactNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A whole file of an ENTITIES section holding the given entity text.
inline std::string EntitiesSection(const std::string& entities) {
    return Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

inline std::string BlocksAndEntities(const std::string& blocks, const std::string& entities) {
    return Groups({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks + Groups({{0, "ENDSEC"}}) +
           EntitiesSection(entities);
}

// A block whose base point is given as texts.
inline std::string BlockWithBase(const std::string& name, const std::string& baseX, const std::string& baseY,
                                 const std::string& entities) {
    return Groups({{0, "BLOCK"},
                   {8, "0"},
                   {2, name},
                   {70, "0"},
                   {10, baseX},
                   {20, baseY},
                   {30, "0.0"},
                   {3, name}}) +
           entities + Groups({{0, "ENDBLK"}, {8, "0"}});
}

// A block whose base point is (baseX, baseY).
inline std::string BlockAt(const std::string& name, double baseX, double baseY, const std::string& entities) {
    return BlockWithBase(name, Number(baseX), Number(baseY), entities);
}

inline std::string Block(const std::string& name, const std::string& entities) {
    return BlockWithBase(name, "0.0", "0.0", entities);
}

// extra: groups written after the layer.
inline std::string Line(double x0, double y0, double x1, double y1, const std::string& extra = "") {
    return Groups({{0, "LINE"}, {8, "0"}}) + extra +
           Groups({{10, Number(x0)},
                   {20, Number(y0)},
                   {30, "0.0"},
                   {11, Number(x1)},
                   {21, Number(y1)},
                   {31, "0.0"}});
}

inline std::string Point(double x, double y) {
    return Groups({{0, "POINT"}, {8, "0"}, {10, Number(x)}, {20, Number(y)}, {30, "0.0"}});
}

// extra: groups written after the insertion point.
inline std::string Insert(const std::string& name, double x, double y, const std::string& extra = "") {
    return Groups({{0, "INSERT"}, {8, "0"}, {2, name}, {10, Number(x)}, {20, Number(y)}, {30, "0.0"}}) +
           extra;
}

struct Vertex {
    double x, y, bulge;
};

// On layer CUT; extra: groups written after the layer.
inline std::string LWPolyLine(const std::vector<Vertex>& vertices, int flags, const std::string& extra = "") {
    std::string text = Groups({{0, "LWPOLYLINE"}, {8, "CUT"}}) + extra +
                       Groups({{90, std::to_string(vertices.size())}, {70, std::to_string(flags)}});
    for (const Vertex& v : vertices) {
        text += Groups({{10, Number(v.x)}, {20, Number(v.y)}});
        if (v.bulge != 0)
            text += Groups({{42, Number(v.bulge)}});
    }
    return text;
}

// A SPLINE entity in the order files give its groups; extra: groups written after the layer.
inline std::string Spline(int degree, const std::vector<double>& knots,
                          const std::vector<std::pair<double, double>>& controls,
                          const std::string& extra = "") {
    std::string text = Groups({{0, "SPLINE"}, {8, "0"}}) + extra +
                       Groups({{100, "AcDbSpline"},
                               {70, "8"},
                               {71, std::to_string(degree)},
                               {72, std::to_string(knots.size())},
                               {73, std::to_string(controls.size())},
                               {74, "0"}});
    for (double knot : knots)
        text += Groups({{40, ExactNumber(knot)}});
    for (const auto& [x, y] : controls)
        text += Groups({{10, ExactNumber(x)}, {20, ExactNumber(y)}, {30, "0.0"}});
    return text;
}

} // namespace dxf_text
