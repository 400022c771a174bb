// The control's COM identity: reference counting with aggregation, the interface map, dispatch by name,
// error information and the event connection point.
#include "Draw.h"

namespace kw {

// Gives the control its COM identity, alone or as part of an aggregating object. The nested
// Unknown holds the real interface map and reference count, while the public QueryInterface,
// AddRef and Release go to m_controlling, which is either the outer object or that same Unknown.
// Dispatch calls resolve names through one shared type description, but members cannot be run by
// identifier. Events are reached through a single connection point, m_events. The lock counter
// returned here is what keeps the module loaded while controls exist.
ModuleLocks& DrawModuleLocks() {
    static ModuleLocks locks;
    return locks;
}

// A name's place in the list decides its identifier, so moving an entry or inserting one in the
// middle breaks clients that stored the old numbers.
ITypeInfo& DrawTypeInfo() {
    // In the order of the interface: the dispatch identifiers are 1 to 34.
    static InterfaceTypeInfo info(IID_IDraw, "IDraw",
                                  {"Create",
                                   "Destroy",
                                   "Size",
                                   "Begin",
                                   "End",
                                   "BackGround",
                                   "BeginEntities",
                                   "EndEntities",
                                   "SetLineColor",
                                   "Line",
                                   "Arc",
                                   "Point",
                                   "Ellipse",
                                   "LWPolyLine",
                                   "NURBS",
                                   "Ray",
                                   "SetViewPort",
                                   "SetViewRange",
                                   "GetDrawPosition",
                                   "SetMouseWheel",
                                   "SetZoomWindow",
                                   "SetZoomPan",
                                   "SelectRect",
                                   "PrepareSelect",
                                   "GetSelected",
                                   "SetLineWidth",
                                   "SetNURBSParam",
                                   "GetDrawSize",
                                   "GetViewPosition",
                                   "SetViewPosition",
                                   "SetBackgroundTop",
                                   "SetBackgroundBottom",
                                   "OSnap",
                                   "SetPointSize"});
    return info;
}

// Without an outer object the control is its own controlling unknown. The outer pointer is kept
// without an AddRef, as COM aggregation asks: the outer object owns this one, and a reference back
// would keep both alive for good.
CDraw::CDraw(IUnknown* outer)
    : m_inner(*this), m_controlling(outer ? outer : &m_inner), m_events(*this, DIID__IDrawEvents) {
    DrawModuleLocks().Lock();
}

// Returns the lock taken in the constructor, so DllCanUnloadNow can answer yes again.
CDraw::~CDraw() {
    DrawModuleLocks().Unlock();
}

// The interface map for both cases: called directly by the creator, or through m_controlling when
// the control stands alone.
HRESULT CDraw::Unknown::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Returns this inner object and not the controlling one, so an aggregating object gets a
    // handle that counts on the control's own m_references.
    if (iid == IID_IUnknown) {
        *object = this;
        AddRef();
        return S_OK;
    }
    // One pointer serves both, as IDraw extends IDispatch. The casts matter: with several base
    // interfaces each has its own address inside the control, and a plain void pointer to the
    // control would be wrong.
    if (iid == IID_IDraw || iid == IID_IDispatch)
        *object = static_cast<IDraw*>(&m_owner);
    else if (iid == IID_IDrawPicture)
        *object = static_cast<IDrawPicture*>(&m_owner);
    else if (iid == IID_ISupportErrorInfo)
        *object = static_cast<ISupportErrorInfo*>(&m_owner);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(&m_owner);
    else
        return E_NOINTERFACE;
    // Through the interface handed out, so that an aggregating object counts the reference.
    static_cast<IUnknown*>(static_cast<IDraw*>(&m_owner))->AddRef();
    return S_OK;
}

// Touches the control's own count only; references taken on an aggregated control's other
// interfaces are counted by the outer object.
std::uint32_t CDraw::Unknown::AddRef() {
    return ++m_owner.m_references;
}

// The count is copied first because m_references is gone once the owner is deleted. This Unknown
// is a member of the owner and goes with it, so nothing after the delete may touch a member.
std::uint32_t CDraw::Unknown::Release() {
    const std::uint32_t left = --m_owner.m_references;
    if (left == 0)
        delete &m_owner;
    return left;
}

// This and the two methods below only forward, so an aggregated control and its outer object look
// like one object to clients.
HRESULT CDraw::QueryInterface(REFIID iid, void** object) {
    return m_controlling->QueryInterface(iid, object);
}
std::uint32_t CDraw::AddRef() {
    return m_controlling->AddRef();
}
std::uint32_t CDraw::Release() {
    return m_controlling->Release();
}

HRESULT CDraw::GetTypeInfoCount(unsigned* count) {
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

// There is a single description, so 0 is the only valid index. The reference added here belongs to
// the caller.
HRESULT CDraw::GetTypeInfo(unsigned index, LCID, ITypeInfo** info) {
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    *info = &DrawTypeInfo();
    (*info)->AddRef();
    return S_OK;
}

HRESULT CDraw::GetIDsOfNames(REFIID, const char* const* names, unsigned count, LCID, DISPID* ids) {
    return DrawTypeInfo().GetIDsOfNames(names, count, ids);
}

// Tells an unknown member from a known one that cannot be called: with 34 names, 0 and 35 give
// DISP_E_MEMBERNOTFOUND, and 7 gives E_NOTIMPL.
HRESULT CDraw::Invoke(DISPID member, REFIID, LCID, std::uint16_t, void*, void*, void*, unsigned*) {
    unsigned count = 0;
    DrawTypeInfo().GetFuncCount(&count);
    if (member < 1 || member > static_cast<DISPID>(count))
        return DISP_E_MEMBERNOTFOUND;
    // Clients call the members through the interface; calls by dispatch identifier carry no arguments
    // we could convert.
    return E_NOTIMPL;
}

// Only IDraw is reported as giving error information; the picture interface gets S_FALSE.
HRESULT CDraw::InterfaceSupportsErrorInfo(REFIID iid) {
    return iid == IID_IDraw ? S_OK : S_FALSE;
}

// Clears the output even though it fails, so a caller does not pick up a stray pointer. The event
// point is still reachable by its identifier through FindConnectionPoint.
HRESULT CDraw::EnumConnectionPoints(void** enumerator) {
    if (enumerator)
        *enumerator = nullptr;
    return E_NOTIMPL;
}

HRESULT CDraw::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!(iid == DIID__IDrawEvents))
        return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    // The point is a member of the control, not a separate allocation; the caller owes a Release
    // for the reference taken here.
    m_events.AddRef();
    return S_OK;
}

} // namespace kw
