// The drawing part of a drawing view, without a toolkit: the Draw control's life in the view, the
// paint pass that turns the document's entities into IDraw calls, the first fit of the view, and the
// picking pass. The editor's view (app/ui) forwards its window events here; `quadrel-cli render` drives
// the same object on an offscreen surface.
#pragma once

#include "quadrel/Settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CKwDxf;
class CKwNC;

namespace kw {
class IDraw;
class IDrawPicture;
class ValueBuffers;
} // namespace kw

namespace quadrel {

class CQuadrelDoc;
class DrawRequestQueue;
class PickIndex;
struct PickBox;

struct FitRectangle {
    double x0 = -1000, y0 = -1000, z0 = 0, x1 = 1000, y1 = 1000, z1 = 0;
};

// The size in pixels the command line takes for the editor's view when it reports or draws the first
// view (a maximised window on a common screen, less its bars).
constexpr int kFirstViewWidth = 1600;
constexpr int kFirstViewHeight = 900;

// What the first view of a drawing or program shows: its extents (the fallback ±1000 when the query
// fails, the fit then not valid) and the range the view is set to. The range is the stored drawing
// size when that holds the extents within 1 % of their size (grown to hold them wholly), else the
// extents: a stored size that crops the drawing is not used. Meaningful for a source with entities.
struct FirstViewRange {
    FitRectangle fit;
    bool fitValid = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
FirstViewRange FirstViewOf(CKwDxf& drawing);
FirstViewRange FirstViewOf(CKwNC& program);

struct SnapMarker {
    int kind = 0;
    double x = 0, y = 0;
    bool shown = false;
};

// Spline display parameters of one view (the spline tool bar's values).
struct SplineDisplay {
    double tolerance = 0.05;
    double lineLength = 0.01;
    double radius = 50000.0;
    int method = 0;
    int showPolyline = 1;
};

class DrawingView {
public:
    DrawingView();
    ~DrawingView();
    DrawingView(const DrawingView&) = delete;
    DrawingView& operator=(const DrawingView&) = delete;

    // Window created: creates the Draw control by its class identifier, creates its rendering context
    // on dc and sets the plan view, the initial range and the background. False when the control
    // cannot be created or answers anything but S_OK.
    bool OnCreate(long dc, const CustomData& custom = CustomData());
    // Window destroyed: the control's context goes and the control is released.
    void OnDestroy();
    void OnSize(int width, int height);
    void ApplyBackground(const CustomData& custom);
    void SetDocument(CQuadrelDoc* document);
    // Document updated: fits the view once, on the first update that finds entities.
    void FitView();
    // The fit of FitView with its range given: the control's window then shows that range at the
    // view's size. quadrel-cli reports the editor's first window through it.
    void FitTo(const FirstViewRange& first);
    // Zoom to the drawing's extents (also Zoom Fit and the middle-button double click).
    void ApplyFitRange();

    // The paint pass; false when the control reported a failure. Skipped while another pass runs.
    bool DrawPass();
    // The entity ids the pick region of size × size pixels around (x, y) hits, in hit order. Only the
    // entities whose box meets the region (and those without a box, and the selected ones, whose
    // grips and guides reach beyond it) are replayed; withIndex false replays them all.
    std::vector<unsigned long> PickEntities(int x, int y, int size, bool withIndex = true);
    // The first of PickEntities' hits (0 for none), found without replaying every entity behind it: the
    // candidates are replayed in walk order a growing batch at a time until a batch hits.
    unsigned long PickFirstEntity(int x, int y, int size);
    // Forgets the spatial index, for when the drawing's entities changed.
    void InvalidatePickIndex();

    // Whether the view keeps the picture it shows between passes (the editor's view does; an offscreen
    // render does not need to). While kept, a pass after nothing but hover changes starts from the
    // picture and redraws only the window rectangle those changes touch, with the entities that reach
    // it, in their order: the pixels are those of a whole pass.
    void SetKeepPicture(bool keep);
    // Something besides the hover changed what the view shows: the next pass draws the whole window.
    void InvalidatePicture() { pictureCurrent_ = recordingCurrent_ = false; }
    // The view was panned and nothing else changed: the next pass may move the kept picture by the pan
    // and draw only what comes into the window, or draw again what the control recorded of the last
    // whole pass, which covered more than the window for this.
    void ViewPanned() { panned_ = true; }
    // Pans that cannot move the kept picture (a drawing at several elevations, a surface without the
    // back-buffer copy) record and draw again only drawings of at least this many entities: below, the
    // renderer's replay of a recording takes about as long as a whole pass, whose walk runs beside the
    // renderer (100 000 entities: 144-163 ms replayed against 97-149 ms whole), and recording doubles the
    // pass. At 1 000 000 the walk dominates and a replay takes 0.24-0.44 of a whole pass.
    void SetRecordPansFrom(int entities) { recordPansFrom_ = entities; }
    // Pans move the kept picture only in drawings of at least this many entities: the move costs about
    // 20-25 ms whatever the drawing (the renderer copies colour and depth and draws the background
    // again), more than a whole pass of a small drawing (191 entities: 13 ms moved against 11 ms whole,
    // 10 000: 37 against 53 ms).
    void SetScrollPansFrom(int entities) { scrollPansFrom_ = entities; }
    // Whether the last pass drew the recording again (for tests and measurements).
    bool LastPassWasReplay() const { return lastPassReplay_; }
    // Whether the last pass redrew only part of the window (for tests and measurements).
    bool LastPassWasRegion() const { return lastPassRegion_; }
    // Whether the last pass moved the kept picture by a pan and drew only what came into the window.
    bool LastPassWasScroll() const { return lastPassScroll_; }

    kw::IDraw* Control() const { return control_; }
    long DeviceContext() const { return dc_; }
    SplineDisplay& Spline() { return spline_; }
    SnapMarker& Snap() { return snap_; }
    // A hover that moves from one entity to another changes only their part of the window; with a kept
    // picture the next pass redraws that part alone.
    void SetHoveredEntity(unsigned long id);
    // The entity's own drawing changed (it was selected or deselected) and nothing else: with a kept
    // picture the next pass redraws its part of the window alone.
    void EntityRestyled(unsigned long id);
    unsigned long ShownEntity() const { return shown_; }
    void SetSelectionCount(int count) { selectionCount_ = count; }
    // A file preview draws the drawing alone, without the axis icon a view shows.
    void SetAxisIconShown(bool shown) { axisIconShown_ = shown; }
    // The rubber-band rectangle from the point where the button went down to the cursor, while dragging.
    void SetRubberBand(bool shown, double x0 = 0, double y0 = 0, double x1 = 0, double y1 = 0);
    const FitRectangle& Fit() const { return fit_; }
    bool FitValid() const { return fitValid_; }
    bool Busy() const { return busy_; }

    // One walk over the document's entities issuing IDraw calls (also the picking pass). candidates,
    // when given, are the walk positions (sorted) of the only entities to replay. False when the
    // control reported a failure.
    bool DrawEntities(const std::vector<std::uint32_t>* candidates = nullptr);

private:
    bool ApplySize();
    // What a pass's picture depends on besides the entities' own state and the hover.
    using FrameState = std::array<double, 26>;
    FrameState CurrentFrameState() const;
    // Adds the window rectangles an entity's drawing (highlighted or not) can reach to the damage: one
    // per piece of a line's or polyline's strokes, where it can have them, else its box's.
    void AddEntityDamage(unsigned long id);
    // The boxes of the strokes the entity at this walk position draws within the window, when it is a
    // line or polyline of a drawing that draws nothing besides them (not selected); false otherwise.
    bool StrokeDamage(unsigned long id, std::uint32_t position, double pieceLength, const double (&view)[6],
                      std::vector<PickBox>& boxes);
    // Adds a box (drawing units) grown by the pixels a drawing can reach beyond it; false when it has no
    // place in the window.
    bool AddDamageBox(const PickBox& box, const double (&view)[6]);
    // The pass over the damaged rectangle only; false when it cannot be done and the whole window is
    // to be drawn.
    bool TryRegionPass(const FrameState& state, bool& ok);
    // The pass after a pan by whole pixels: the kept picture moved, and the rectangles the move uncovers
    // drawn; false when it cannot be done.
    bool TryScrollPass(const FrameState& state, bool& ok);
    // Draws the window rectangles (none empty) of a region frame, each with the entities that can reach
    // it; begun: the frame is begun (else the first rectangle begins it). False when the frame could not
    // be begun.
    bool DrawRegions(const std::vector<std::array<int, 4>>& regions, bool begun, bool& ok);
    // The pass drawing the recording again; false when it cannot be done.
    bool TryReplayPass(const FrameState& state, bool& ok);
    // The drawing area the walk culls against: the window, grown while a pass records.
    void WalkArea(double (&area)[4]) const;
    bool DrawEntitiesWalk(const std::vector<std::uint32_t>* candidates, bool tracksShown);
    // The walk positions of the entities whose box meets the pick region, building the index first.
    std::vector<std::uint32_t> PickCandidates(int x, int y, int size);
    // One selection pass of the pick region over the candidates (all entities when null): the hit
    // names in hit order.
    std::vector<unsigned long> SelectionPass(int x, int y, int size,
                                             const std::vector<std::uint32_t>* candidates);

    kw::IDraw* control_ = nullptr;
    long dc_ = 0;
    CQuadrelDoc* document_ = nullptr;
    int clientWidth_ = 0, clientHeight_ = 0;
    int appliedWidth_ = 0, appliedHeight_ = 0;
    bool busy_ = false;
    bool fitted_ = false;
    FitRectangle fit_;
    bool fitValid_ = false;
    SplineDisplay spline_;
    SnapMarker snap_;
    unsigned long hovered_ = 0;
    unsigned long shown_ = 0;
    int selectionCount_ = 0;
    bool axisIconShown_ = true;
    bool rubberBand_ = false;
    double rubberBandPoints_[4] = {};
    std::unique_ptr<kw::ValueBuffers> buffers_;
    // Carries a walk's draw requests from its thread to this one; kept for the next walk.
    std::unique_ptr<DrawRequestQueue> requests_;
    std::unique_ptr<PickIndex> pickIndex_;
    std::vector<std::uint32_t> pickBuffer_;
    kw::IDrawPicture* picture_ = nullptr;
    bool keepPicture_ = false;
    bool pictureCurrent_ = false;
    bool lastPassRegion_ = false;
    bool lastPassReplay_ = false;
    bool lastPassScroll_ = false;
    // The recording of the last whole pass: current, made at which state and hover, over which area.
    bool recordingCurrent_ = false;
    bool recordingPass_ = false;
    // A pan came since the last pass: a whole pass then records, for the pans after it (recording costs
    // the renderer about as much as the pass itself, so other passes do not).
    bool panned_ = false;
    int recordPansFrom_ = 300000;
    int scrollPansFrom_ = 5000;
    FrameState recordState_{};
    unsigned long recordHovered_ = 0;
    double recordArea_[4] = {};
    FrameState keptState_{};
    // The damaged window rectangles (x0, y0, x1, y1, none empty), or unknown extent.
    std::vector<std::array<int, 4>> damage_;
    bool damageUnbounded_ = false;
};

} // namespace quadrel
