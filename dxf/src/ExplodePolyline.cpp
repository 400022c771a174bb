// A polyline's segments as entities: a LINE for every straight segment, an ARC (always counter-
// clockwise) for every bulged one, each moved by the explode offset and copied into history-new.
#include "KwDxf.h"
#include "Records.h"
#include "kw/PlaneGeometry.h"

#include <vector>

namespace {

// An ARC is written with seven decimals: an arc of a smaller radius would be written as a point.
constexpr double kSmallestWrittenRadius = 0.5e-7;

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
        // A segment with no arc that can be represented (bulge 0 or not a finite number, coincident
        // ends, a radius far beyond the chord, or too small to be written) is the straight segment.
        const auto arc = kw::ArcOfBulge({vx[i], vy[i]}, {vx[i + 1], vy[i + 1]}, vb[i]);
        if (!arc || arc->radius < kSmallestWrittenRadius) {
            AddLine(entities, ++m_entityNumber, vx[i] + m_explodeOffsetX, vy[i] + m_explodeOffsetY,
                    vz[i] + m_explodeOffsetZ, vx[i + 1] + m_explodeOffsetX, vy[i + 1] + m_explodeOffsetY,
                    vz[i + 1] + m_explodeOffsetZ, color, layer);
            ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
            continue;
        }
        AddArc(entities, ++m_entityNumber, arc->centre.x + m_explodeOffsetX, arc->centre.y + m_explodeOffsetY,
               vz[i] + m_explodeOffsetZ, arc->radius, arc->startAngle, arc->endAngle, color, layer);
        ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    }
    return 0;
}
