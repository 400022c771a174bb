// EXPLODE of block references: the members of the block, placed where the reference puts them (base
// point, scale, rotation, extrusion, each cell of an array reference; nested references composed).
#include "KwDxf.h"
#include "RecordGroups.h"
#include "RecordValues.h"
#include "Records.h"

#include "CreateRecordTexts.h"
#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace kw::dxf;
using kw::dxf::create::InheritedColor;
using kw::dxf::create::InheritedLayer;

namespace {

// The first version whose drawings hold ELLIPSE entities (AC1012).
constexpr int kFirstEllipseVersion = 3;

// Chords along one placed arc at most: a tolerance far below the curve's size asks for no more.
constexpr double kMostChords = 100000;

} // namespace

int CKwDxf::ModifyExplode_INSERT(EntityList& entities, EntityList& historyNew, Entity* insert,
                                 double splineTolerance, double lineTolerance, double radiusTolerance,
                                 int method, bool /*nested*/, bool /*temporary*/) {
    insert->m_selected = false;
    BlockRecord* block = ReferencedBlock(*insert);
    // A block that refers to itself, directly or through others, is expanded once: the reference met
    // inside its own expansion leaves nothing.
    if (!block || std::find(m_blocksBeingExploded.begin(), m_blocksBeingExploded.end(), block) !=
                      m_blocksBeingExploded.end())
        return 0;
    const kw::InsertPlacing placing = InsertPlacingOf(*insert, block);
    const kw::Placement enclosing = m_explodePlacement;
    m_blocksBeingExploded.push_back(block);
    for (std::size_t cell = 0, cells = kw::InsertCellCount(placing); cell < cells; ++cell) {
        m_explodePlacement = kw::Compose(enclosing, kw::InsertCellPlacement(placing, cell));
        // A reference that flattens its block (a scale of 0) leaves no curve to place.
        if (m_explodePlacement.Flattens())
            continue;
        ModifyExplode_BLOCK_ENTITIES(entities, block->entities, historyNew, splineTolerance, lineTolerance,
                                     radiusTolerance, method, true);
    }
    m_blocksBeingExploded.pop_back();
    m_explodePlacement = enclosing;
    return 0;
}

std::size_t CKwDxf::CountInsertExpansion(const Entity& insert, std::size_t limit) {
    BlockRecord* block = ReferencedBlock(insert);
    if (!block || std::find(m_blocksBeingExploded.begin(), m_blocksBeingExploded.end(), block) !=
                      m_blocksBeingExploded.end())
        return 0;
    // The count walks the blocks the expansion would walk and stops as soon as it passes the limit,
    // so references that multiply cost no more than the limit to reject.
    m_blocksBeingExploded.push_back(block);
    const std::size_t cells = kw::InsertCellCount(InsertPlacingOf(insert, block));
    std::size_t count = 0;
    for (std::size_t cell = 0; cell < cells && count <= limit; ++cell)
        for (auto& member : block->entities) {
            if (!member->m_common.IsPresent(kCommonName))
                continue;
            if (member->Name() == "INSERT")
                count += CountInsertExpansion(*member, limit - count);
            else
                ++count;
            if (count > limit)
                break;
        }
    m_blocksBeingExploded.pop_back();
    return count;
}

void CKwDxf::PlaceBlockMember(EntityList& entities, EntityList& historyNew, Entity* member) {
    Entity* tail = entities.GetTail();
    if (!ModifyCopyPlaced(entities, member, m_explodePlacement, true)) {
        // An ARC or CIRCLE that the placement does not keep round: the curve it becomes.
        const unsigned int type = GetEntitiesTypeOf(*member);
        if ((type != kTypeArc && type != kTypeCircle) || !member->HasKind())
            return;
        double a[kw::kValueArrays];
        if (!OneRowValues(*member, type, a))
            return;
        // The values are in world coordinates (the member's own extrusion applied).
        using A = kw::ArcValues;
        const std::string layer = InheritedLayer(*member);
        AddPlacedArc(entities, historyNew, {a[A::kCentreX], a[A::kCentreY], a[A::kCentreZ]}, a[A::kRadius],
                     a[A::kStartAngle], a[A::kEndAngle], InheritedColor(*member), layer.c_str());
        return;
    }
    if (entities.GetTail() != tail)
        ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
}

void CKwDxf::AddPlacedLine(EntityList& entities, EntityList& historyNew, kw::SpacePoint start,
                           kw::SpacePoint end, int color, const char* layer) {
    const kw::Placement& placement = m_explodePlacement;
    const kw::SpacePoint from =
        placement.IsTranslation() ? kw::SpacePoint{start.x + placement.offset.x, start.y + placement.offset.y,
                                                   start.z + placement.offset.z}
                                  : placement.Point(start.x, start.y, start.z);
    const kw::SpacePoint to = placement.IsTranslation()
                                  ? kw::SpacePoint{end.x + placement.offset.x, end.y + placement.offset.y,
                                                   end.z + placement.offset.z}
                                  : placement.Point(end.x, end.y, end.z);
    AddLine(entities, ++m_entityNumber, from.x, from.y, from.z, to.x, to.y, to.z, color, layer);
    ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
}

void CKwDxf::AddPlacedArc(EntityList& entities, EntityList& historyNew, kw::SpacePoint centre, double radius,
                          double startAngle, double endAngle, int color, const char* layer) {
    const kw::Placement& placement = m_explodePlacement;
    if (placement.IsTranslation() || placement.KeepsCircles()) {
        kw::PlacedArc arc{
            {centre.x + placement.offset.x, centre.y + placement.offset.y, centre.z + placement.offset.z},
            radius,
            startAngle,
            endAngle};
        if (!placement.IsTranslation()) {
            arc = kw::PlaceArc(placement, centre, radius, startAngle, endAngle);
            arc.endAngle = std::fmod(arc.endAngle, 360.0);
        }
        AddArc(entities, ++m_entityNumber, arc.centre.x, arc.centre.y, arc.centre.z, arc.radius,
               arc.startAngle, arc.endAngle, color, layer);
        ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
        return;
    }
    if (m_version >= kFirstEllipseVersion) {
        const kw::PlacedEllipse e = kw::PlaceArcAsEllipse(placement, centre, radius, startAngle, endAngle);
        AddEllipse(entities, ++m_entityNumber, e.centre.x, e.centre.y, e.centre.z, e.major.x, e.major.y,
                   e.major.z, e.ratio, e.startParameter, e.endParameter, color, layer);
        ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
        return;
    }
    // A drawing without ellipses gets the placed curve as chords that keep within the curve tolerance
    // of it (a chord over a parameter step s strays at most R (1 - cos s/2), R the largest half-axis).
    const double sweep = kw::ArcSweepDegrees(startAngle, endAngle) * kw::kRadiansPerDegree;
    const double largest = radius * placement.LargestStretch();
    const double step = largest > m_explodeCurveTolerance
                            ? 2.0 * std::acos(1.0 - m_explodeCurveTolerance / largest)
                            : std::numbers::pi / 2.0;
    const int chords = static_cast<int>(std::clamp(std::ceil(sweep / step), 1.0, kMostChords));
    auto pointAt = [&](int k) {
        const double angle = startAngle * kw::kRadiansPerDegree + sweep * k / chords;
        return kw::SpacePoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle),
                              centre.z};
    };
    for (int k = 0; k < chords; ++k)
        AddPlacedLine(entities, historyNew, pointAt(k), pointAt(k + 1), color, layer);
}
