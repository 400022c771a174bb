// A polyline's segments as entities: a LINE for every straight segment, an ARC (always counter-
// clockwise) for every bulged one, each moved by the explode offset and copied into history-new.
#include "KwDxf.h"
#include "Records.h"

#include "ExplodeGeometry.h"

int CKwDxf::PolyLineToLineArc(EntityList& entities, EntityList& historyNew, double* x, double* y, double* z,
                              double* bulge, int closed, int count, int color, const char* layer) {
    if (count <= 0)
        return 0;
    const double dx = m_explodeOffsetX, dy = m_explodeOffsetY, dz = m_explodeOffsetZ;
    for (const kw::explode::PolylinePiece& piece :
         kw::explode::PolylinePieces(x, y, z, bulge, closed == 1, static_cast<std::size_t>(count))) {
        if (piece.arc)
            AddArc(entities, ++m_entityNumber, piece.arc->centre.x + dx, piece.arc->centre.y + dy,
                   piece.startZ + dz, piece.arc->radius, piece.arc->startAngle, piece.arc->endAngle, color,
                   layer);
        else
            AddLine(entities, ++m_entityNumber, piece.start.x + dx, piece.start.y + dy, piece.startZ + dz,
                    piece.end.x + dx, piece.end.y + dy, piece.endZ + dz, color, layer);
        ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    }
    return 0;
}
