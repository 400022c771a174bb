// Random outlines and open paths for checking offsets, in families: straight outlines (stars with
// random radii, rectilinear outlines with slots and tabs, combs, gears with narrow teeth), outlines
// whose every corner is rounded by a tangent arc (gears, plates with round-ended slots and tabs,
// random outlines), outlines whose sides are arcs meeting at corners, small ones among them, and
// open paths. Every outline is simple (checked, and drawn again if not); the
// same seed gives the same outline on every machine.
#pragma once

#include "OffsetCheckGeometry.h"

#include <cstdint>
#include <random>

namespace offset_check {

// Uniform numbers from a fixed engine, independent of the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    double Uniform(double low, double high) {
        return low + (high - low) * static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }
    int Integer(int low, int high) { return low + static_cast<int>(engine_() % (high - low + 1)); }
    bool Chance(double probability) { return Uniform(0.0, 1.0) < probability; }

private:
    std::mt19937_64 engine_;
};

enum class Family {
    Stars,
    Rectilinear,
    Combs,
    Gears,
    FilletedGears,
    RoundEndedSlots,
    FilletedOutlines,
    BulgedOutlines,
    OpenPaths,
};

inline constexpr Family kFamilies[] = {Family::Stars,
                                       Family::Rectilinear,
                                       Family::Combs,
                                       Family::Gears,
                                       Family::FilletedGears,
                                       Family::RoundEndedSlots,
                                       Family::FilletedOutlines,
                                       Family::BulgedOutlines,
                                       Family::OpenPaths};

// What is checked: straight outlines against the mitred offset, rounded outlines and outlines with
// arcs that meet their neighbours at corners against the true offset and the rounded offset of the
// flattened outline (with the mitres of straight corners), open paths for their clearance.
enum class Kind { Straight, Rounded, Bulged, Open };

const char* FamilyName(Family family);
Kind KindOf(Family family);

struct Outline {
    Vertices vertices;
    bool closed = true;
};

Outline Generate(Family family, std::uint64_t seed);

// Large outlines for timing, simple by construction and counter-clockwise: a comb of random teeth
// (widths and gaps 1 to 6, heights 3 to 30), and a star whose vertices lie about 1 apart around a
// circle that grows with the count, their radii varying by up to 5 either way.
Vertices LargeComb(std::uint64_t seed, int vertices);
Vertices LargeStar(std::uint64_t seed, int vertices);

// True when no two segments cross or overlap and no segment is shorter than 1e-6 of the size.
bool IsSimple(const Outline& outline);

} // namespace offset_check
