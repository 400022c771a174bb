// Creating an object of a registered class: registry lookup, module loading, class factory.
#include "kw/Com.h"
#include "kw/Registry.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

namespace kw {

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, std::uint32_t context, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;

    Registry registry(Registry::DefaultPath());
    if (!registry.Load())
        return REGDB_E_CLASSNOTREG;
    const auto value = registry.GetValue("CLSID\\" + GuidToString(clsid) + "\\InprocServer32");
    // Always an absolute path: a bare name would search the library path and a relative one the
    // current directory, either of which could load a stranger's module.
    const auto module = registry.ResolveModule(value.value_or(""));
    if (module.empty() || !module.is_absolute())
        return REGDB_E_CLASSNOTREG;

    // Modules stay loaded for the life of the process, as objects of theirs may outlive any count we
    // could keep here.
    static std::mutex loading;
    std::lock_guard<std::mutex> lock(loading);
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;

    IClassFactory* factory = nullptr;
    HRESULT result = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (Failed(result) || !factory)
        return Failed(result) ? result : CO_E_ERRORINDLL;
    result = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return result;
}

} // namespace kw
