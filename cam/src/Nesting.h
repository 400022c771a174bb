// Which closed contours hold which: found through a grid of the contours' boxes, so that each
// contour is tested only against the contours whose box holds a point of it.
#pragma once

#include "PathGeometry.h"

#include <kw/Cam.h>

#include <vector>

namespace kw::cam {

struct Nesting {
    // How many closed contours hold contour i.
    std::vector<int> holders;
    // The innermost closed contour that holds contour i, or -1.
    std::vector<int> parent;
    // The area contour i encloses, positive when it runs counter-clockwise; 0 for an open path.
    std::vector<double> signedArea;
    // The box around contour i, arcs included.
    std::vector<Box> boxes;
};

Nesting FindNesting(const std::vector<Contour>& contours);

} // namespace kw::cam
