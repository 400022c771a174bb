// The segment batch of the Draw control: unstippled lines outside pick passes are collected with their
// colours and drawn in one vertex-array call when anything else is about to reach the renderer. The
// software renderer spends far more per immediate-mode vertex and primitive than per vertex of an
// array, and one call keeps the segments in the order they were given, so every pixel comes out as it
// would have one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw {

struct Rgb {
    std::uint8_t red, green, blue;
};

// One vertex of a batch: its position and its colour's bytes, which the renderer converts as it does
// a glColor*ub colour.
struct BatchVertex {
    float x, y, z;
    std::uint8_t red, green, blue, alpha;
};

class SegmentBatch {
public:
    // Bounds the batch's memory (about 230 kB) while keeping the calls few.
    static constexpr std::size_t kMostVertices = 1u << 13;

    bool Empty() const { return m_vertices.empty(); }
    bool Full() const { return m_vertices.size() >= kMostVertices; }
    std::size_t Size() const { return m_vertices.size(); }

    // One segment in one colour. Inline: it runs for every batched segment.
    void Add(float x0, float y0, float z0, float x1, float y1, float z1, Rgb colour, std::uint8_t alpha) {
        if (m_vertices.capacity() == 0)
            m_vertices.reserve(kMostVertices);
        m_vertices.push_back({x0, y0, z0, colour.red, colour.green, colour.blue, alpha});
        m_vertices.push_back({x1, y1, z1, colour.red, colour.green, colour.blue, alpha});
    }
    // Vertices written in place (the held-back previews'): the batch grows or shrinks to size.
    void Resize(std::size_t size) { m_vertices.resize(size); }
    BatchVertex* Data() { return m_vertices.data(); }

    // Points the renderer's vertex and colour arrays at the batch (DrawBatch.cpp).
    void Bind() const;
    // Gives the renderer's arrays back and empties the batch.
    void Release();
    void Clear() { m_vertices.clear(); }

private:
    // Two vertices per segment.
    std::vector<BatchVertex> m_vertices;
};

} // namespace kw
