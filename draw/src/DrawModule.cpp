// The module's entry points: the class factory of Draw, registration and the unload query.
#include "Draw.h"
#include "kw/Registry.h"

#include <new>
#include <string>

namespace kw {

namespace {

// Lets COM clients find, create and register the Draw control. DllGetClassObject hands out one
// static factory, whose CreateInstance builds a CDraw, alone or inside an aggregating object.
// Living controls and server locks are counted in the same DrawModuleLocks, which DllCanUnloadNow
// asks. Registration loads the registry, removes the old entries, writes the new ones and saves;
// unregistration stops after the removal, so both depend on the same list of keys.
class DrawClassFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            // Nothing is counted here, since AddRef and Release of the factory return fixed
            // numbers.
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory lives as long as the module; only server locks keep the module loaded.
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // An aggregating object must hold the control's own unknown, so it may ask for nothing else.
        if (outer && !(iid == IID_IUnknown))
            return CLASS_E_NOAGGREGATION;
        // The nothrow form turns a failed allocation into an error code, as an exception must not
        // cross a COM call.
        CDraw* draw = new (std::nothrow) CDraw(outer);
        if (!draw)
            return E_OUTOFMEMORY;
        // Asks the control's own unknown, because CDraw::QueryInterface would pass the question on
        // to the outer object when there is one.
        IUnknown* inner = draw->InnerUnknown();
        const HRESULT result = inner->QueryInterface(iid, object);
        // Gives up the reference held during creation. After a successful query the caller's
        // reference keeps the control alive; after a failed one the count reaches zero and the
        // control deletes itself.
        inner->Release();
        return result;
    }

    // Each lock needs a matching unlock, or the module never reports that it can be unloaded.
    HRESULT LockServer(int lock) override {
        if (lock)
            DrawModuleLocks().Lock();
        else
            DrawModuleLocks().Unlock();
        return S_OK;
    }
};

DrawClassFactory& Factory() {
    // Built on first use and shared by all callers.
    static DrawClassFactory factory;
    return factory;
}

const std::string kClassName = "Draw Class";

// The key helpers serve both writing and removal, so a changed path cannot leave one of them
// behind.
std::string ClassKey() {
    return "CLSID\\" + GuidToString(CLSID_Draw);
}
std::string AppIdKey() {
    return "AppID\\" + GuidToString(APPID_KwDraw);
}
std::string TypeLibKey() {
    return "TypeLib\\" + GuidToString(LIBID_KwDrawLib);
}
std::string InterfaceKey(const IID& iid) {
    return "Interface\\" + GuidToString(iid);
}

// Has to name each tree that registration writes to: a key added there but not here would survive
// unregistration. It does not save; both callers do that afterwards.
void RemoveEntries(Registry& registry) {
    registry.DeleteTree(kDrawProgId);
    registry.DeleteTree(kDrawVersionIndependentProgId);
    registry.DeleteTree(ClassKey());
    registry.DeleteTree(AppIdKey());
    registry.DeleteTree("AppID\\KwDraw.DLL");
    registry.DeleteTree(TypeLibKey());
    registry.DeleteTree(InterfaceKey(IID_IDraw));
    registry.DeleteTree(InterfaceKey(DIID__IDrawEvents));
}

// The \1.0 in the library's path and the Version values under the interfaces must agree, because a
// client follows the version from the interface to the library.
void RegisterTypeLibrary(Registry& registry, const std::string& module) {
    const std::string library = GuidToString(LIBID_KwDrawLib);
    registry.SetValue(TypeLibKey() + "\\1.0", "", "KwDrawLib");
    // The 0 is the neutral locale. The library is registered at the path of the module itself.
    registry.SetValue(TypeLibKey() + "\\1.0\\0\\linux", "", module);
    registry.SetValue(InterfaceKey(IID_IDraw), "", "IDraw");
    registry.SetValue(InterfaceKey(IID_IDraw) + "\\TypeLib", "", library);
    registry.SetValue(InterfaceKey(IID_IDraw) + "\\TypeLib", "Version", "1.0");
    registry.SetValue(InterfaceKey(DIID__IDrawEvents), "", "_IDrawEvents");
    registry.SetValue(InterfaceKey(DIID__IDrawEvents) + "\\TypeLib", "", library);
    registry.SetValue(InterfaceKey(DIID__IDrawEvents) + "\\TypeLib", "Version", "1.0");
}

} // namespace

} // namespace kw

using namespace kw;

// The output is cleared before the class is checked, so a caller who asks for another class gets
// null along with the error.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                            void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_Draw))
        return CLASS_E_CLASSNOTAVAILABLE;
    return Factory().QueryInterface(iid, object);
}

// S_OK only when no control is alive and no server lock is held: CDraw takes a lock in its
// constructor and returns it in its destructor.
extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return DrawModuleLocks().CanUnload() ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    // The address of this very function identifies the module it was loaded from, wherever that is
    // installed.
    const auto path = ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    if (path.empty())
        return SELFREG_E_CLASS;
    Registry registry(Registry::DefaultPath());
    // Stops before any change when the existing registry cannot be read, so that Save does not
    // replace it with these entries alone.
    if (!registry.Load())
        return SELFREG_E_CLASS;
    const std::string module = registry.ModuleValue(path);
    // Written over: a stale registration of another build must not survive in a subkey.
    RemoveEntries(registry);
    const std::string clsid = GuidToString(CLSID_Draw);
    const std::string appid = GuidToString(APPID_KwDraw);

    registry.SetValue(kDrawProgId, "", kClassName);
    registry.SetValue(std::string(kDrawProgId) + "\\CLSID", "", clsid);
    registry.SetValue(kDrawVersionIndependentProgId, "", kClassName);
    registry.SetValue(std::string(kDrawVersionIndependentProgId) + "\\CLSID", "", clsid);
    registry.SetValue(std::string(kDrawVersionIndependentProgId) + "\\CurVer", "", kDrawProgId);

    registry.CreateKey("CLSID");
    registry.SetValue(ClassKey(), "", kClassName);
    registry.SetValue(ClassKey(), "AppID", appid);
    registry.SetValue(ClassKey() + "\\ProgID", "", kDrawProgId);
    registry.SetValue(ClassKey() + "\\VersionIndependentProgID", "", kDrawVersionIndependentProgId);
    // Carries no value; the presence of the key is the whole message.
    registry.CreateKey(ClassKey() + "\\Programmable");
    registry.SetValue(ClassKey() + "\\InprocServer32", "", module);
    // Tells COM to run the control in a single-threaded apartment, so calls from other apartments
    // are marshalled to its thread.
    registry.SetValue(ClassKey() + "\\InprocServer32", "ThreadingModel", "Apartment");
    registry.SetValue(ClassKey() + "\\TypeLib", "", GuidToString(LIBID_KwDrawLib));

    registry.CreateKey("AppID");
    registry.SetValue(AppIdKey(), "", "KwDraw");
    // Leads from the module's file name to its application identifier.
    registry.SetValue("AppID\\KwDraw.DLL", "AppID", appid);

    RegisterTypeLibrary(registry, module);
    // The caller learns of success only once the changes are stored.
    return registry.Save() ? S_OK : SELFREG_E_CLASS;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    Registry registry(Registry::DefaultPath());
    if (!registry.Load())
        return SELFREG_E_CLASS;
    // The roots CLSID and AppID stay: other classes live under them.
    RemoveEntries(registry);
    return registry.Save() ? S_OK : SELFREG_E_CLASS;
}
