// A polyline's segments as entities: a LINE for every straight segment, an ARC (always counter-
// clockwise) for every bulged one, each placed by the explode placement and copied into history-new.
#include "KwDxf.h"
#include "Records.h"

#include "ExplodeGeometry.h"

int CKwDxf::PolyLineToLineArc(EntityList& entities, EntityList& historyNew, double* x, double* y, double* z,
                              double* bulge, int closed, int count, int color, const char* layer) {
    if (count <= 0)
        return 0;
    for (const kw::explode::PolylinePiece& piece :
         kw::explode::PolylinePieces(x, y, z, bulge, closed == 1, static_cast<std::size_t>(count))) {
        if (piece.arc)
            AddPlacedArc(entities, historyNew, {piece.arc->centre.x, piece.arc->centre.y, piece.startZ},
                         piece.arc->radius, piece.arc->startAngle, piece.arc->endAngle, color, layer);
        else
            AddPlacedLine(entities, historyNew, {piece.start.x, piece.start.y, piece.startZ},
                          {piece.end.x, piece.end.y, piece.endZ}, color, layer);
    }
    return 0;
}
