// Object snap geometry: the characteristic points of lines, arcs, ellipses, polylines and splines, and
// the choice among them of the point the cursor snaps to. Free functions over a candidate list, so that
// they need no drawing; CKwDxf's GetOSnapPosition_* members and GetOSanp are thin calls into them.
#pragma once

#include "KwDxf.h"

#include <cstddef>
#include <vector>

namespace kw::snap {

using Candidate = CKwDxf::SnapCandidate;

// Snap kinds, as the snap switches number them.
constexpr unsigned int kEndPoint = 1;
constexpr unsigned int kMidPoint = 2;
constexpr unsigned int kCenter = 3;
constexpr unsigned int kQuadrant = 5;
constexpr unsigned int kInsertion = 8;
constexpr int kSnapKinds = 13;

// Candidates of one query at most; a block of millions of members stops adding beyond it.
constexpr std::size_t kMostCandidates = 4000000;

// Where the candidates of one entity go: only kinds whose switch (kinds 1 to 13) is 1 are kept, and
// none beyond kMostCandidates.
class CandidateList {
public:
    CandidateList(std::vector<Candidate>& list, const int (&switches)[kSnapKinds])
        : list_(list), switches_(switches) {}
    void Add(unsigned long id, unsigned int kind, unsigned int type, unsigned int segment, double x,
             double y);
    bool Full() const { return list_.size() >= kMostCandidates; }

private:
    std::vector<Candidate>& list_;
    const int (&switches_)[kSnapKinds];
};

// Both ends and the middle.
void AddLineCandidates(CandidateList& out, unsigned long id, double x1, double y1, double x2, double y2,
                       unsigned int segment);
// Both ends, the middle of the counter-clockwise sweep, the centre and the quadrant points strictly
// inside the sweep; angles in degrees.
void AddArcCandidates(CandidateList& out, unsigned long id, double centerX, double centerY, double radius,
                      double startAngle, double endAngle, unsigned int segment);
void AddPointCandidates(CandidateList& out, unsigned long id, double x, double y);
// As an arc, over the parameters (radians); the major axis end is relative to the centre.
void AddEllipseCandidates(CandidateList& out, unsigned long id, double centerX, double centerY, double majorX,
                          double majorY, double ratio, double startParameter, double endParameter);
// Each segment as a line or an arc (by its bulge), numbered by its first vertex; flags 1 closes it.
void AddPolylineCandidates(CandidateList& out, unsigned long id, const double* x, const double* y,
                           const double* bulge, double flags, std::size_t count);
// The start of the curve; -1 for fewer than 2 knots, else 0.
int AddSplineCandidates(CandidateList& out, unsigned long id, int degree, const double* knots,
                        std::size_t knotCount, const double* controlX, const double* controlY,
                        std::size_t controlCount, const double* weights, std::size_t weightCount);
// Appends more to list, as far as the list has room below kMostCandidates.
void AppendCandidates(std::vector<Candidate>& list, const std::vector<Candidate>& more);
// Moves every candidate of the list.
void MoveCandidates(std::vector<Candidate>& list, double dx, double dy, double dz);

// The candidate to snap to: of kind wanted (0 for any), the nearest to the cursor. For any kind, a
// nearest one farther than the aperture gives way to the centre of its arc, circle or ellipse or the
// insertion point of its block reference (of the same segment), or to none. Null for none.
const Candidate* ChooseCandidate(const std::vector<Candidate>& list, unsigned int wanted, double cursorX,
                                 double cursorY, double aperture);

} // namespace kw::snap
