// Building blocks of an in-process server: the module's object and lock counts, its own path, the
// type information of a dispatch interface and a connection point that keeps its sinks.
#pragma once

#include "kw/Com.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kw {

// Objects alive and server locks held, for DllCanUnloadNow. One instance per module.
class ModuleLocks {
public:
    void Lock() { ++count_; }
    void Unlock() { --count_; }
    bool CanUnload() const { return count_.load() == 0; }

private:
    std::atomic<long> count_{0};
};

// The path of the loaded module that contains address (for the module's registration).
std::filesystem::path ModulePathOf(const void* address);

// Type information of a dispatch interface whose members have the dispatch identifiers 1, 2, ... in the
// order given. It lives as long as the module (reference counting is a no-op); names match without
// regard to case, as late-binding clients expect.
class InterfaceTypeInfo final : public ITypeInfo {
public:
    InterfaceTypeInfo(const IID& iid, std::string name, std::vector<std::string> members);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }

    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetName(const char** name) override;
    HRESULT GetFuncCount(unsigned* count) override;
    HRESULT GetFuncDesc(unsigned index, DISPID* id, const char** name) override;
    HRESULT GetIDsOfNames(const char* const* names, unsigned count, DISPID* ids) override;

private:
    IID iid_;
    std::string name_;
    std::vector<std::string> members_;
};

// A connection point for one outgoing interface. Its reference count is its container's.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer& container, const IID& eventInterface);
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;
    ~ConnectionPoint();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    std::uint32_t AddRef() override { return container_.AddRef(); }
    std::uint32_t Release() override { return container_.Release(); }

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // The sink must answer the event interface or IDispatch; it is held until Unadvise.
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;
    HRESULT EnumConnections(void** enumerator) override;

    std::size_t SinkCount() const { return sinks_.size(); }

private:
    IConnectionPointContainer& container_;
    IID eventInterface_;
    std::uint32_t nextCookie_ = 1;
    std::vector<std::pair<std::uint32_t, IUnknown*>> sinks_;
};

} // namespace kw
