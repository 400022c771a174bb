// Server building blocks: module path, dispatch type information, connection points.
#include "kw/ComServer.h"

#include <algorithm>
#include <cctype>
#include <dlfcn.h>

namespace kw {

// Finds the module that contains an address: given a function or static object of a library,
// dladdr names the file that library was loaded from. The answer is an empty path when the address
// belongs to no loaded module.
std::filesystem::path ModulePathOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    // Resolving links needs the file to be reachable; when that fails, the name is only made
    // absolute against the current directory. Both calls report through error, so neither throws a
    // filesystem error.
    auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::absolute(info.dli_fname, error) : path;
}

InterfaceTypeInfo::InterfaceTypeInfo(const IID& iid, std::string name, std::vector<std::string> members)
    : iid_(iid), name_(std::move(name)), members_(std::move(members)) {}

HRESULT InterfaceTypeInfo::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITypeInfo) {
        *object = static_cast<ITypeInfo*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT InterfaceTypeInfo::GetGuid(GUID* guid) {
    if (!guid)
        return E_POINTER;
    *guid = iid_;
    return S_OK;
}

// The text stays owned by this object: the caller must not free it, nor use it after the object is
// gone.
HRESULT InterfaceTypeInfo::GetName(const char** name) {
    if (!name)
        return E_POINTER;
    *name = name_.c_str();
    return S_OK;
}

HRESULT InterfaceTypeInfo::GetFuncCount(unsigned* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<unsigned>(members_.size());
    return S_OK;
}

// Indexes count from 0 but identifiers from 1, so index 0 answers id 1. GetIDsOfNames numbers
// members the same way, and the two must stay in step.
HRESULT InterfaceTypeInfo::GetFuncDesc(unsigned index, DISPID* id, const char** name) {
    if (!id || !name)
        return E_POINTER;
    if (index >= members_.size())
        return DISP_E_BADINDEX;
    *id = static_cast<DISPID>(index + 1);
    *name = members_[index].c_str();
    return S_OK;
}

namespace {

// Testing b for its end before comparing keeps the loop from reading past a shorter b, and the
// last test rejects a longer one: "Open" does not match "OpenFile". The casts matter because
// tolower is undefined for negative char values.
bool SameNameIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' ||
            std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return b[i] == '\0';
}

} // namespace

// Every slot of ids is written, even on failure. With members "Open" and "Close", asking for
// "close" and "x" stores 2 and DISPID_UNKNOWN and returns DISP_E_UNKNOWNNAME.
HRESULT InterfaceTypeInfo::GetIDsOfNames(const char* const* names, unsigned count, DISPID* ids) {
    if (!names || !ids)
        return E_POINTER;
    HRESULT result = S_OK;
    for (unsigned n = 0; n < count; ++n) {
        ids[n] = DISPID_UNKNOWN;
        // Only the first name is a member; the others would be parameter names, which we do not keep.
        if (n == 0 && names[0]) {
            const auto found = std::find_if(members_.begin(), members_.end(), [&](const std::string& member) {
                return SameNameIgnoringCase(member, names[0]);
            });
            if (found != members_.end()) {
                ids[0] = static_cast<DISPID>(found - members_.begin() + 1);
                continue;
            }
        }
        result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, const IID& eventInterface)
    : container_(container), eventInterface_(eventInterface) {}

// Each entry still in sinks_ holds one reference, given back here for clients that never called
// Unadvise.
ConnectionPoint::~ConnectionPoint() {
    for (auto& sink : sinks_)
        sink.second->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = eventInterface_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    *container = &container_;
    container_.AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    void* events = nullptr;
    // IDispatch is asked for only when the sink lacks the event interface itself.
    if (Failed(sink->QueryInterface(eventInterface_, &events)) &&
        Failed(sink->QueryInterface(IID_IDispatch, &events)))
        return CONNECT_E_CANNOTCONNECT;
    // The reference from the query is the one the connection keeps.
    auto* held = static_cast<IUnknown*>(events);
    *cookie = nextCookie_++;
    // Cookies come from a counter, not from the place in sinks_, so removing one connection leaves
    // the other cookies valid.
    sinks_.emplace_back(*cookie, held);
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
    const auto found =
        std::find_if(sinks_.begin(), sinks_.end(), [&](const auto& sink) { return sink.first == cookie; });
    if (found == sinks_.end())
        return CONNECT_E_NOCONNECTION;
    IUnknown* sink = found->second;
    // The entry goes before the release, because Release may destroy the sink and run its code; by
    // then the list no longer mentions it.
    sinks_.erase(found);
    sink->Release();
    return S_OK;
}

// Enumeration is not offered; the output is still nulled so that the caller holds no stray
// pointer.
HRESULT ConnectionPoint::EnumConnections(void** enumerator) {
    if (enumerator)
        *enumerator = nullptr;
    return E_NOTIMPL;
}

} // namespace kw
