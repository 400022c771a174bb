// The Draw control's interface: what a client includes to create the control by its class identifier
// and paint through IDraw. The control itself (libKwDraw.so) is loaded at run time and never linked.
//
// Every method answers S_OK, or S_FALSE when the rendering context does not exist. Device contexts are
// handles of registered surfaces (kw/DeviceContext.h); coordinates are drawing units; window points are
// client pixels from the top-left corner; `nNum` is the pick name the entity's primitives carry.
#pragma once

#include "kw/Com.h"

#include <cstdint>

namespace kw {

inline constexpr CLSID CLSID_Draw = {
    0xFAFC5240, 0x1EFE, 0x4584, {0x87, 0xC1, 0xEF, 0x0E, 0x54, 0x97, 0x8A, 0x6C}};
inline constexpr IID IID_IDraw = {
    0x125E750D, 0xFBC5, 0x4367, {0xA3, 0x47, 0x95, 0x73, 0x4F, 0x32, 0x51, 0x59}};
inline constexpr IID DIID__IDrawEvents = {
    0xBE006F79, 0x0EF6, 0x4D96, {0x9C, 0x92, 0x06, 0x2C, 0x21, 0x1B, 0x0A, 0x69}};
inline constexpr GUID LIBID_KwDrawLib = {
    0xBB26057C, 0x6E5C, 0x42EB, {0x9E, 0x94, 0x6D, 0x6C, 0x3C, 0xC5, 0x34, 0xB7}};
inline constexpr GUID APPID_KwDraw = {
    0x8F6900E9, 0xE904, 0x4C1B, {0x89, 0x30, 0xB9, 0x34, 0xCD, 0x7C, 0xB0, 0x14}};

inline constexpr IID IID_IDrawPicture = {
    0x5C0A41D2, 0x8B7E, 0x4F39, {0x9A, 0x61, 0x2E, 0xD4, 0x07, 0xB3, 0x6C, 0x18}};

inline constexpr const char* kDrawProgId = "KwDraw.Draw.1";
inline constexpr const char* kDrawVersionIndependentProgId = "KwDraw.Draw";

// Dispatch identifiers are 1 to 34 in the order of the methods below.
class IDraw : public IDispatch {
public:
    virtual HRESULT Create(long lDC) = 0;
    virtual HRESULT Destroy(long lDC) = 0;
    virtual HRESULT Size(long lDC, std::int32_t cx, std::int32_t cy) = 0;
    virtual HRESULT Begin(long lDC) = 0;
    virtual HRESULT End(long lDC) = 0;
    virtual HRESULT BackGround(std::int32_t unused) = 0;
    // 0 draws the axis icon first.
    virtual HRESULT BeginEntities(std::int32_t withoutAxisIcon) = 0;
    virtual HRESULT EndEntities(std::int32_t unused) = 0;
    virtual HRESULT SetLineColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) = 0;
    virtual HRESULT Line(double dX0, double dY0, double dZ0, double dX1, double dY1, double dZ1,
                         std::int32_t bSelect, std::uint32_t nNum) = 0;
    // Counter-clockwise from dSAngle to dEAngle in degrees; dEAngle >= dSAngle.
    virtual HRESULT Arc(double dCx, double dCy, double dZ, double dSAngle, double dEAngle, double dRadius,
                        std::int32_t bSelect, std::uint32_t nNum) = 0;
    virtual HRESULT Point(double dX, double dY, double dZ, std::int32_t bSelect, std::uint32_t nNum) = 0;
    // Major-axis end point (dX, dY) relative to the centre, minor/major ratio, parameters in radians.
    virtual HRESULT Ellipse(double dCx, double dCy, double dCz, double dX, double dY, double dZ,
                            double dRatio, double dS, double dE, std::int32_t bSelect,
                            std::uint32_t nNum) = 0;
    // nCount vertices with a bulge each; nClose = 1 adds the closing segment. The arrays are only read.
    virtual HRESULT LWPolyLine(const double* pX, const double* pY, const double* pZ, const double* pBulge,
                               std::int32_t nClose, std::int32_t nCount, std::int32_t bSelect,
                               std::uint32_t nNum) = 0;
    // A spline from its B-spline definition; counts are doubles, truncated. Weights are not read.
    virtual HRESULT NURBS(const double* pFlag, const double* pDegree, const double* pNumKnots,
                          const double* pKnots, const double* pWeight, const double* pNumCtrl,
                          const double* pCtrlX, const double* pCtrlY, const double* pCtrlZ,
                          const double* pNumFit, const double* pFitX, const double* pFitY,
                          const double* pFitZ, std::int32_t bSelect, std::uint32_t nNum) = 0;
    virtual HRESULT Ray(double dX0, double dY0, double dZ0, double dX1, double dY1, double dZ1,
                        std::int32_t bSelect, std::uint32_t nNum) = 0;
    // 3 is the perspective view, anything else the plan view.
    virtual HRESULT SetViewPort(std::int32_t lViewPort) = 0;
    virtual HRESULT SetViewRange(double dX0, double dY0, double dX1, double dY1) = 0;
    virtual HRESULT GetDrawPosition(std::int32_t lX, std::int32_t lY, double* dX, double* dY, double* dZ) = 0;
    virtual HRESULT SetMouseWheel(long lDC, std::int16_t zDelta, std::int32_t lX, std::int32_t lY,
                                  double dScale) = 0;
    virtual HRESULT SetZoomWindow(long lDC, std::int32_t lX0, std::int32_t lY0, std::int32_t lX1,
                                  std::int32_t lY1) = 0;
    virtual HRESULT SetZoomPan(long lDC, std::int32_t lX, std::int32_t lY) = 0;
    virtual HRESULT SelectRect(double dX0, double dY0, double dX1, double dY1) = 0;
    virtual HRESULT PrepareSelect(long lDC, std::int32_t lX, std::int32_t lY, std::int32_t lSizeX,
                                  std::int32_t lSizeY, std::int32_t lBufferSize,
                                  std::uint32_t* pSelectBuffer) = 0;
    // The number of hit records, -1 when the buffer was too small.
    virtual HRESULT GetSelected(long lDC, std::int32_t* pHits) = 0;
    virtual HRESULT SetLineWidth(double dLineWidth) = 0;
    virtual HRESULT SetNURBSParam(double dTolerance, double dLine, double dRadius,
                                  std::int32_t bShowSplineArc, std::int32_t lType) = 0;
    virtual HRESULT GetDrawSize(double* pXmin, double* pYmin, double* pZmin, double* pXmax, double* pYmax,
                                double* pZmax) = 0;
    // The visible window with the scales in the two "Z" places.
    virtual HRESULT GetViewPosition(double* pX0, double* pY0, double* pZ0, double* pX1, double* pY1,
                                    double* pZ1) = 0;
    virtual HRESULT SetViewPosition(long lDC, double dX0, double dY0, double dZ0, double dX1, double dY1,
                                    double dZ1) = 0;
    virtual HRESULT SetBackgroundTop(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) = 0;
    virtual HRESULT SetBackgroundBottom(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) = 0;
    // The object-snap marker of kind 1 to 13, nSize pixels across.
    virtual HRESULT OSnap(std::int32_t nType, double dX, double dY, double dZ, std::int32_t nSize) = 0;
    virtual HRESULT SetPointSize(double dPointSize) = 0;

protected:
    ~IDraw() = default;
};

// The picture a view shows, kept by the control between frames (QueryInterface with IID_IDrawPicture),
// so that a change touching a small part of the window redraws only that part.
class IDrawPicture : public IUnknown {
public:
    // Whether each frame's picture is kept (read back at End, before the swap); off until asked for.
    // Turning it off forgets the kept picture.
    virtual HRESULT KeepPicture(std::int32_t bKeep) = 0;
    // Begins a frame that starts from the kept picture and redraws only the window rectangle from
    // (lX0, lY0) to (lX1, lY1), client pixels, the far edges excluded: the rectangle is cleared, and
    // everything drawn until End is clipped to it. The kept picture then holds the new frame. S_FALSE
    // (and no frame begun) when no picture of the window's current size is kept.
    virtual HRESULT BeginRegion(long lDC, std::int32_t lX0, std::int32_t lY0, std::int32_t lX1,
                                std::int32_t lY1) = 0;
    // Within a region frame, moves on to another rectangle of the window: it is cleared, what is drawn
    // from here is clipped to it, and End keeps it in the picture with the earlier ones. The frame's
    // state is that of a frame just begun. S_FALSE (and nothing changed) outside a region frame.
    virtual HRESULT NextRegion(std::int32_t lX0, std::int32_t lY0, std::int32_t lX1, std::int32_t lY1) = 0;
    // Records what is drawn from here to EndRecording, as it is drawn, for drawing it again in a later
    // frame (a pan changes no vertex, only where the window lies). Replaces any earlier recording.
    virtual HRESULT BeginRecording() = 0;
    // S_FALSE when the recording grew past its bound and was dropped.
    virtual HRESULT EndRecording() = 0;
    // Draws the recording in the current frame; S_FALSE when there is none.
    virtual HRESULT Replay() = 0;
    // Begins a region frame (NextRegion gives its rectangles) that starts from the kept picture moved by
    // the whole pixels the view was panned since: *pDX to the right, *pDY down. The pixels the move
    // brings in from outside the window are left for the rectangles to draw, and so are the axis icon's:
    // pIcon gets the icon's rectangle in the moved picture and then in this frame (x0, y0, x1, y1 each,
    // client pixels). S_FALSE (and no frame begun) when the picture cannot be moved so: none kept in the
    // back buffer, the view changed otherwise than by such a pan, or the picture holds entities at
    // different elevations (whose depths the renderer interpolates where the window lies).
    virtual HRESULT BeginScroll(long lDC, std::int32_t* pDX, std::int32_t* pDY, std::int32_t* pIcon) = 0;
};

} // namespace kw
