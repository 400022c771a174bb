// CDraw: the Draw control object. Its COM identity lives in DrawObject.cpp (the class factory and
// registration in DrawModule.cpp), the rendering context and frame in DrawFrame.cpp, the kept picture,
// region frames and recording in DrawPicture.cpp, the view geometry in DrawView.cpp, the primitives in
// DrawPrimitives.cpp, the snap markers and selection rectangle in DrawMarkers.cpp, picking in
// DrawPick.cpp, splines in DrawSpline.cpp. Three parts are classes of their own, which CDraw holds:
// the segment batch (DrawSegmentBatch.h, driven from DrawBatch.cpp), the preview hold-back
// (DrawPreviewHoldBack.h, driven from DrawPreview.cpp) and the spline shape cache (DrawSplineCache.h).
#pragma once

#include "DrawPreviewHoldBack.h"
#include "DrawSegmentBatch.h"
#include "DrawSplineCache.h"
#include "KwDraw.h"
#include "kw/ComServer.h"
#include "kw/DeviceContext.h"
#include "kw/PlaneGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kw {

ModuleLocks& DrawModuleLocks();
ITypeInfo& DrawTypeInfo();

struct ViewRectangle {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The elevation of the plan view's background, behind everything drawn.
inline constexpr double kBackgroundElevation = -100.0;
inline constexpr float kPreviewLineWidth = 3.0f;
inline constexpr float kPreviewPointSize = 4.0f;

class CDraw final : public IDraw,
                    public IDrawPicture,
                    public ISupportErrorInfo,
                    public IConnectionPointContainer {
public:
    // outer is the controlling object when the control is aggregated, else null.
    explicit CDraw(IUnknown* outer);
    ~CDraw();
    CDraw(const CDraw&) = delete;
    CDraw& operator=(const CDraw&) = delete;

    // The object's own unknown: its identity, and the one an aggregating object holds.
    IUnknown* InnerUnknown() { return &m_inner; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    HRESULT GetTypeInfoCount(unsigned* count) override;
    HRESULT GetTypeInfo(unsigned index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, const char* const* names, unsigned count, LCID locale,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, std::uint16_t flags, void* parameters,
                   void* result, void* exception, unsigned* argumentError) override;

    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

    HRESULT EnumConnectionPoints(void** enumerator) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    HRESULT Create(long lDC) override;
    HRESULT Destroy(long lDC) override;
    HRESULT Size(long lDC, std::int32_t cx, std::int32_t cy) override;
    HRESULT Begin(long lDC) override;
    HRESULT End(long lDC) override;
    HRESULT BackGround(std::int32_t unused) override;
    HRESULT BeginEntities(std::int32_t withoutAxisIcon) override;
    HRESULT EndEntities(std::int32_t unused) override;
    HRESULT SetLineColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) override;
    HRESULT Line(double dX0, double dY0, double dZ0, double dX1, double dY1, double dZ1, std::int32_t bSelect,
                 std::uint32_t nNum) override;
    HRESULT Arc(double dCx, double dCy, double dZ, double dSAngle, double dEAngle, double dRadius,
                std::int32_t bSelect, std::uint32_t nNum) override;
    HRESULT Point(double dX, double dY, double dZ, std::int32_t bSelect, std::uint32_t nNum) override;
    HRESULT Ellipse(double dCx, double dCy, double dCz, double dX, double dY, double dZ, double dRatio,
                    double dS, double dE, std::int32_t bSelect, std::uint32_t nNum) override;
    HRESULT LWPolyLine(const double* pX, const double* pY, const double* pZ, const double* pBulge,
                       std::int32_t nClose, std::int32_t nCount, std::int32_t bSelect,
                       std::uint32_t nNum) override;
    HRESULT NURBS(const double* pFlag, const double* pDegree, const double* pNumKnots, const double* pKnots,
                  const double* pWeight, const double* pNumCtrl, const double* pCtrlX, const double* pCtrlY,
                  const double* pCtrlZ, const double* pNumFit, const double* pFitX, const double* pFitY,
                  const double* pFitZ, std::int32_t bSelect, std::uint32_t nNum) override;
    HRESULT Ray(double dX0, double dY0, double dZ0, double dX1, double dY1, double dZ1, std::int32_t bSelect,
                std::uint32_t nNum) override;
    HRESULT SetViewPort(std::int32_t lViewPort) override;
    HRESULT SetViewRange(double dX0, double dY0, double dX1, double dY1) override;
    HRESULT GetDrawPosition(std::int32_t lX, std::int32_t lY, double* dX, double* dY, double* dZ) override;
    HRESULT SetMouseWheel(long lDC, std::int16_t zDelta, std::int32_t lX, std::int32_t lY,
                          double dScale) override;
    HRESULT SetZoomWindow(long lDC, std::int32_t lX0, std::int32_t lY0, std::int32_t lX1,
                          std::int32_t lY1) override;
    HRESULT SetZoomPan(long lDC, std::int32_t lX, std::int32_t lY) override;
    HRESULT SelectRect(double dX0, double dY0, double dX1, double dY1) override;
    HRESULT PrepareSelect(long lDC, std::int32_t lX, std::int32_t lY, std::int32_t lSizeX,
                          std::int32_t lSizeY, std::int32_t lBufferSize,
                          std::uint32_t* pSelectBuffer) override;
    HRESULT GetSelected(long lDC, std::int32_t* pHits) override;
    HRESULT SetLineWidth(double dLineWidth) override;
    HRESULT SetNURBSParam(double dTolerance, double dLine, double dRadius, std::int32_t bShowSplineArc,
                          std::int32_t lType) override;
    HRESULT GetDrawSize(double* pXmin, double* pYmin, double* pZmin, double* pXmax, double* pYmax,
                        double* pZmax) override;
    HRESULT GetViewPosition(double* pX0, double* pY0, double* pZ0, double* pX1, double* pY1,
                            double* pZ1) override;
    HRESULT SetViewPosition(long lDC, double dX0, double dY0, double dZ0, double dX1, double dY1,
                            double dZ1) override;
    HRESULT SetBackgroundTop(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) override;
    HRESULT SetBackgroundBottom(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) override;
    HRESULT OSnap(std::int32_t nType, double dX, double dY, double dZ, std::int32_t nSize) override;
    HRESULT SetPointSize(double dPointSize) override;

    HRESULT KeepPicture(std::int32_t bKeep) override;
    HRESULT BeginRegion(long lDC, std::int32_t lX0, std::int32_t lY0, std::int32_t lX1,
                        std::int32_t lY1) override;
    HRESULT NextRegion(std::int32_t lX0, std::int32_t lY0, std::int32_t lX1, std::int32_t lY1) override;
    HRESULT BeginRecording() override;
    HRESULT EndRecording() override;
    HRESULT Replay() override;
    HRESULT BeginScroll(long lDC, std::int32_t* pDX, std::int32_t* pDY, std::int32_t* pIcon) override;

private:
    class Unknown final : public IUnknown {
    public:
        explicit Unknown(CDraw& owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        std::uint32_t AddRef() override;
        std::uint32_t Release() override;

    private:
        CDraw& m_owner;
    };

    bool IsPerspective() const { return m_viewPort == 3; }
    // View geometry (DrawView.cpp).
    void BeginViewChange(long lDC);
    // wholePixelPan: the view moved by whole pixels within its anchor (SetZoomPan); every other change
    // anchors the projection anew.
    void EndViewChange(bool keepRange, bool wholePixelPan = false);
    void Anchor();
    // The anchored projection's normalised device coordinates: scale * x + offset on each axis.
    struct BandMapping {
        double scaleX, scaleY, offsetX, offsetY;
    };
    BandMapping Band() const;
    void ApplyProjection(double depth);
    void ApplyClipPlanes();
    void SetUnits(double unitX, double unitY);
    void ToRange();
    void PlaceAxisIcon();
    // Frame pieces (DrawFrame.cpp).
    // The plan view's background quad over the window at elevation z, in the current GL state.
    void PlanBackground(double z);
    void DrawAxisIcon();
    // Whether the rectangle a region frame draws may hold pixels of the axis icon.
    bool RegionMeetsAxisIcon() const;
    void PlacePerspectiveEye(double eyeDistance);
    // Line width and point size changes make the renderer flush what it has buffered, so an unchanged
    // value is not sent again; the values are forgotten whenever a frame or pick pass begins.
    void ApplyLineWidth(float width);
    void ApplyPointSize(float size);
    void ForgetAppliedSizes();
    // Segment batching (DrawBatch.cpp, DrawSegmentBatch.h). Outside pick passes, unstippled lines are
    // collected as segments with their colours and drawn in one vertex-array call at the next state
    // change, instead of one immediate-mode primitive each: the renderer's cost per primitive, not per
    // pixel, is what dominates a large drawing. The order of the segments is kept, so the picture is
    // the same.
    // The colour of what is drawn next. The renderer is told only when it draws something with its
    // current colour (SendColour, before every glBegin and quadric), not for every entity: segments
    // carry their colours in the batch, and a colour change costs the renderer as much as a segment.
    void Colour(Rgb colour);
    void ColourWithAlpha(Rgb colour, std::uint8_t alpha);
    void SendColour();
    bool Batching() const { return !m_picking && !m_stippled; }
    void BatchSegment(float x0, float y0, float z0, float x1, float y1, float z1);
    // Draws and empties the collected segments and the held-back previews; called before anything else
    // reaches the renderer.
    void FlushSegments();
    void DrawSegments();
    // The batch as the renderer's vertex and colour arrays, and afterwards the arrays given back and
    // the batch emptied.
    void BindBatchArrays();
    void ReleaseBatchArrays();
    void DiscardSegments();
    // Counts vertices sent in arrays and now and then has the renderer start on what it holds.
    void CountSentVertices(std::size_t vertices);
    // A connected run of vertices: one line strip, or its segments when batching.
    void BeginRun();
    void RunVertex(double x, double y, double z);
    void EndRun();
    // Spline-arc previews (DrawPreview.cpp), recorded into the hold-back (DrawPreviewHoldBack.h): held
    // back while what follows stays clear of them on screen, then drawn together in one width change;
    // anything that would overlap one, and every other state change, draws them first.
    void EndPreview();
    void DrawPreviews();
    // The view's mapping to window pixels, as the hold-back judges its cells.
    PreviewWindow PreviewWindowOf() const {
        return {m_view.x0, m_view.y0, m_unitX, m_unitY, m_width, m_height, !IsPerspective()};
    }
    void ApplyRendererLineWidth(float width);
    void ApplyRendererPointSize(float size);
    // What the spline shapes depend on besides the spline (DrawSpline.cpp).
    std::array<double, SplineShapeCache::kParameters> ShapeParameters() const;
    // The kept picture (DrawPicture.cpp): the begun frame's start, and at End the frame shown and kept.
    void BeginFrame(long lDC);
    void ShowFrame(long lDC);
    void StorePicture(bool regionsOnly);
    void RestorePicture();
    void ClearRegion(std::int32_t lX0, std::int32_t lY0, std::int32_t lX1, std::int32_t lY1);
    // Moves the back buffer's colour and depth by whole pixels (right and up) and draws the background
    // again wherever the moved picture shows it.
    void ShiftPicture(int dx, int dy);
    // The axis icon's rectangle in client pixels from the top-left corner (x0, y0, x1, y1).
    std::array<int, 4> AxisIconRectangle() const;
    // Elevations: a frame or picture whose vertices all share one z has the same depth everywhere, the
    // same whatever the window's place; NoteElevation is told every z sent.
    void NoteElevation(double z) {
        if (!m_frameElevation.seen) {
            m_frameElevation.seen = true;
            m_frameElevation.z = z;
        } else if (z != m_frameElevation.z) {
            m_frameElevation.flat = false;
        }
    }
    void ForgetPicture();
    // Ends a recording that grew past its bound; the frame goes on drawing.
    void DropRecording();
    // Shared drawing steps (DrawPrimitives.cpp).
    // Names matter only to a selection pass; in any other mode each name change still makes the
    // renderer flush its buffered vertices, one draw per entity, so names are pushed only while picking.
    void PushName(std::uint32_t name);
    void PopName();
    void BeginSelected(std::int32_t bSelect);
    void EndSelected(std::int32_t bSelect);
    void Grip(double x, double y, double z, Rgb colour);
    void GuideStrip(const double* start, const double* centre, const double* end);
    void ArcStrip(double cx, double cy, double z, double startDegrees, double endDegrees, double radius);
    // From the direction `from` counter-clockwise by sweep radians to the direction `to` (cosine and
    // sine in x and y).
    void ArcStrip(double cx, double cy, double z, PlanePoint from, PlanePoint to, double sweep,
                  double radius);
    // An arc entity (or a polyline's arc segment) turning so: its strip, and when selected its grips and
    // guides.
    void TurnedArc(double cx, double cy, double z, PlanePoint from, PlanePoint to, double sweep,
                   double radius, std::int32_t bSelect, std::uint32_t nNum);
    // Spline pieces (DrawSpline.cpp).
    bool FitBasisTable(std::size_t knotCount, std::size_t degree);
    void ClearBasisSpan(std::size_t span, std::size_t degree);
    // w: the control points' weights of a rational spline, null for a plain one.
    PlanePoint CurvePoint(std::size_t span, std::size_t degree, const double* knots, const double* x,
                          const double* y, const double* w, double t);
    void PreviewInterval(std::size_t span, std::size_t degree, const double* knots, const double* x,
                         const double* y, const double* w, double a, double b, int depth);

    Unknown m_inner;
    IUnknown* m_controlling;
    std::uint32_t m_references = 1;
    ConnectionPoint m_events;

    RenderingContext m_context = 0;
    bool m_created = false;
    double m_aspect = 0;
    double m_width = 0;
    double m_height = 0;
    std::int32_t m_viewPort = 0;
    ViewRectangle m_range;
    ViewRectangle m_view;
    // The anchored projection (DrawView.cpp): the view where it was anchored, the whole pixels panned
    // since (right and up), and a count of the anchorings; off where the renderer's viewports are too
    // small or the window too large for it.
    bool m_anchored = false;
    ViewRectangle m_anchorView;
    int m_panX = 0, m_panY = 0;
    std::uint32_t m_anchorGeneration = 0;
    int m_maxViewport = 0;
    double m_depth = 1.0;
    double m_unitX = 0;
    double m_unitY = 0;
    double m_unit = 0;
    double m_axisX = 0;
    double m_axisY = 0;
    double m_axisLength = 0;
    double m_axisRadius = 0;
    double m_arrowLength = 0;
    double m_arrowRadius = 0;
    Rgb m_lineColour = {0, 0, 0};
    double m_lineWidth = 1.0;
    std::int32_t m_stippleFactor = 2;
    std::uint16_t m_stippleGuide = 0x5555;
    std::uint16_t m_stippleSelected = 0x7777;
    double m_splineTolerance = 0;
    double m_splineLine = 0;
    double m_splineRadius = 0;
    std::int32_t m_showSplineArc = 0;
    std::int32_t m_splineMethod = 0;
    float m_pointSize = 5.0f;
    float m_appliedLineWidth = -1.0f; // below zero: unknown
    float m_appliedPointSize = -1.0f;
    bool m_picking = false;  // between PrepareSelect and GetSelected
    bool m_stippled = false; // line stipple enabled
    bool m_recordingPreview = false;
    Rgb m_colour = {255, 255, 255}; // the current colour
    std::uint8_t m_colourAlpha = 255;
    bool m_colourSent = false; // the renderer's current colour is m_colour
    SegmentBatch m_batch;
    // A run's vertices in a pick pass, drawn as one array: the renderer's selection mode loses memory
    // for every immediate-mode primitive (about 48 bytes an entity, 47 MB a pass over a million).
    std::vector<double> m_pickRun;
    bool m_canHandOver = false; // the context has fences (OpenGL 3.2 or ARB_sync)
    std::size_t m_verticesSinceHandOver = 0;
    bool m_runOpen = false;
    bool m_runImmediate = false;
    bool m_runHasVertex = false;
    float m_runLast[3] = {0.0f, 0.0f, 0.0f};
    PreviewHoldBack m_previews;
    float m_previewRestoreWidth = 1.0f;
    SplineShapeCache m_splineShapes;
    std::vector<double> m_basis; // (knots - 1) rows of (degree + 1) entries
    std::size_t m_basisKnots = 0;
    std::size_t m_basisDegree = 0;
    // The last frame's pixels in a texture of the context, while m_keepPicture (none kept while the
    // picture's width is 0).
    bool m_keepPicture = false;
    unsigned m_pictureTexture = 0;
    int m_textureWidth = 0, m_textureHeight = 0;
    int m_pictureWidth = 0, m_pictureHeight = 0;
    // The kept picture is the back buffer itself, not the texture: the surface shows frames by copying
    // them into the window, which leaves the back buffer as it was.
    bool m_pictureInBackBuffer = false;
    // The recorded frame part (a display list of the context), while m_recordingKept; m_recording while
    // one is being recorded.
    unsigned m_recordList = 0;
    bool m_recording = false;
    bool m_recordingKept = false;
    std::size_t m_recordedVertices = 0;
    struct Elevation {
        bool seen = false;
        bool flat = true;
        double z = 0;
        void Merge(const Elevation& other) {
            if (!other.seen)
                return;
            flat = flat && other.flat && (!seen || other.z == z);
            if (!seen)
                z = other.z;
            seen = true;
        }
    };
    Elevation m_frameElevation, m_pictureElevation, m_recordElevation;
    // Where the kept picture was drawn: the anchoring, the pan within it and the depth range.
    std::uint32_t m_pictureAnchor = 0;
    int m_picturePanX = 0, m_picturePanY = 0;
    std::array<int, 4> m_pictureIcon{};
    // The window rectangles a region frame redraws (x, y from the bottom, width, height), while one
    // runs; the last is the one drawn into.
    bool m_regionFrame = false;
    std::vector<std::array<int, 4>> m_regions;
    Rgb m_topColour = {0, 0, 50};
    Rgb m_bottomColour = {0, 75, 25};
};

// A count passed as a double: truncated; negative, NaN or below one gives 0; bounded so a wild value
// cannot overflow the conversion.
std::size_t CountFromDouble(double value);

} // namespace kw
