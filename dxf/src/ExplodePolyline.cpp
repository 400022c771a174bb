// A polyline's segments as entities: a LINE for every straight segment, an ARC (always counter-
// clockwise) for every bulged one, each moved by the explode offset and copied into history-new.
#include "KwDxf.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

int CKwDxf::PolyLineToLineArc(EntityList& entities, EntityList& historyNew, double* x, double* y, double* z,
                              double* bulge, int closed, int count, int color, const char* layer) {
    if (count <= 0)
        return 0;
    std::vector<double> vx(x, x + count), vy(y, y + count), vz(z, z + count), vb(bulge, bulge + count);
    if (closed == 1) {
        vx.push_back(vx.front());
        vy.push_back(vy.front());
        vz.push_back(vz.front());
        vb.push_back(vb.front());
    }
    for (std::size_t i = 0; i + 1 < vx.size(); ++i) {
        double dx = vx[i + 1] - vx[i];
        double dy = vy[i + 1] - vy[i];
        double chord = std::sqrt(dx * dx + dy * dy);
        double chordAngle = std::atan2(dy, dx);
        double halfSweep = 2 * std::atan(vb[i]);
        if (vb[i] == 0) {
            AddLine(entities, ++m_entityNumber, vx[i] + m_explodeOffsetX, vy[i] + m_explodeOffsetY,
                    vz[i] + m_explodeOffsetZ, vx[i + 1] + m_explodeOffsetX, vy[i + 1] + m_explodeOffsetY,
                    vz[i + 1] + m_explodeOffsetZ, color, layer);
            ModifyCopy_LINE(historyNew, entities.GetTail(), 0, 0, 0, false);
            continue;
        }
        double radius, startAngle, endAngle, toCenter;
        if (vb[i] > 0) {
            radius = chord / (2 * std::sin(halfSweep));
            double phi = kPi / 2 - halfSweep;
            toCenter = chordAngle + phi;
            startAngle = (toCenter - kPi) * kDegreesPerRadian;
            endAngle = (chordAngle - phi) * kDegreesPerRadian;
            if (endAngle <= startAngle)
                endAngle += 360;
        } else if (vb[i] < 0) {
            radius = -chord / (2 * std::sin(halfSweep));
            double phi = -kPi / 2 - halfSweep;
            toCenter = chordAngle + phi;
            // The same arc traversed counter-clockwise: from the end vertex to the start vertex.
            startAngle = (chordAngle - phi) * kDegreesPerRadian;
            endAngle = (toCenter - kPi) * kDegreesPerRadian;
            if (endAngle <= startAngle)
                endAngle += 360;
        } else {
            continue; // a bulge that is not a number describes no segment
        }
        double centerX = vx[i] + radius * std::cos(toCenter);
        double centerY = vy[i] + radius * std::sin(toCenter);
        AddArc(entities, ++m_entityNumber, centerX + m_explodeOffsetX, centerY + m_explodeOffsetY,
               vz[i] + m_explodeOffsetZ, radius, startAngle, endAngle, color, layer);
        ModifyCopy_ARC(historyNew, entities.GetTail(), 0, 0, 0, false);
    }
    return 0;
}
