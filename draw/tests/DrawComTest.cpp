// The control as a COM object: registry entries, creation, the interface map, dispatch names, error
// information, the event connection point and the class factory's rules.
#include "DrawFixture.h"

#include "kw/Registry.h"

namespace {

using drawtest::NewControl;

// Loads the registry afresh on each call, so a test sees what the module has written since the
// last one. The load is checked with EXPECT_TRUE because ASSERT_TRUE returns without a value and
// cannot stand in a function that returns one; after a failed load the test is marked failed but
// goes on.
kw::Registry ReadScratchRegistry() {
    kw::Registry registry(drawtest::ScratchRegistry());
    EXPECT_TRUE(registry.Load());
    return registry;
}

// Checks the links both ways: from either ProgID to the class identifier, and from the class key
// back to both ProgIDs, to the AppID and to the type library.
TEST(DrawRegistration, WritesTheClassProgIdAndAppIdEntries) {
    drawtest::EnsureRegistered();
    const kw::Registry registry = ReadScratchRegistry();
    const std::string clsid = kw::GuidToString(kw::CLSID_Draw);
    const std::string appid = kw::GuidToString(kw::APPID_KwDraw);
    const std::string classKey = "CLSID\\" + clsid;
    EXPECT_EQ(registry.GetValue("KwDraw.Draw.1"), "Draw Class");
    EXPECT_EQ(registry.GetValue("KwDraw.Draw.1\\CLSID"), clsid);
    EXPECT_EQ(registry.GetValue("KwDraw.Draw"), "Draw Class");
    EXPECT_EQ(registry.GetValue("KwDraw.Draw\\CLSID"), clsid);
    EXPECT_EQ(registry.GetValue("KwDraw.Draw\\CurVer"), "KwDraw.Draw.1");
    EXPECT_EQ(registry.GetValue(classKey), "Draw Class");
    EXPECT_EQ(registry.GetValue(classKey, "AppID"), appid);
    EXPECT_EQ(registry.GetValue(classKey + "\\ProgID"), "KwDraw.Draw.1");
    EXPECT_EQ(registry.GetValue(classKey + "\\VersionIndependentProgID"), "KwDraw.Draw");
    EXPECT_TRUE(registry.HasKey(classKey + "\\Programmable"));
    // The entry is compared with the canonical path, so it must be absolute and free of symbolic
    // links however KW_DRAW_MODULE is spelt. The call throws if the module file does not exist.
    EXPECT_EQ(registry.GetValue(classKey + "\\InprocServer32"),
              std::filesystem::canonical(KW_DRAW_MODULE).string());
    EXPECT_EQ(registry.GetValue(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(registry.GetValue(classKey + "\\TypeLib"), kw::GuidToString(kw::LIBID_KwDrawLib));
    EXPECT_EQ(registry.GetValue("AppID\\" + appid), "KwDraw");
    EXPECT_EQ(registry.GetValue("AppID\\KwDraw.DLL", "AppID"), appid);
    EXPECT_TRUE(registry.HasKey("TypeLib\\" + kw::GuidToString(kw::LIBID_KwDrawLib) + "\\1.0"));
}

// Runs a whole cycle of unregistering and registering, and so leaves the class registered for
// tests that come after it in the same process. An assertion that stops it halfway leaves the
// class unregistered for them.
TEST(DrawRegistration, UnregisterKeepsTheRootsAndOtherClasses) {
    drawtest::EnsureRegistered();
    {
        // A foreign class is planted beside the control's own and saved before the module runs, so
        // the later check can tell removal of the control's key from removal of the whole CLSID
        // branch.
        kw::Registry registry = ReadScratchRegistry();
        registry.SetValue("CLSID\\{OTHER}\\InprocServer32", "", "/elsewhere/libOther.so");
        ASSERT_TRUE(registry.Save());
    }
    ASSERT_EQ(drawtest::CallModuleEntry("DllUnregisterServer"), kw::S_OK);
    {
        // Loaded again, since the copy above was read before the module unregistered itself.
        const kw::Registry registry = ReadScratchRegistry();
        EXPECT_FALSE(registry.HasKey("CLSID\\" + kw::GuidToString(kw::CLSID_Draw)));
        EXPECT_FALSE(registry.HasKey("KwDraw.Draw.1"));
        EXPECT_FALSE(registry.HasKey("KwDraw.Draw"));
        EXPECT_FALSE(registry.HasKey("AppID\\KwDraw.DLL"));
        EXPECT_TRUE(registry.HasKey("CLSID"));
        EXPECT_TRUE(registry.HasKey("AppID"));
        EXPECT_EQ(registry.GetValue("CLSID\\{OTHER}\\InprocServer32"), "/elsewhere/libOther.so");
    }
    void* object = nullptr;
    EXPECT_EQ(kw::CoCreateInstance(kw::CLSID_Draw, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IDraw, &object),
              kw::REGDB_E_CLASSNOTREG);
    // Registration writes over whatever is there.
    ASSERT_EQ(drawtest::CallModuleEntry("DllRegisterServer"), kw::S_OK);
    EXPECT_EQ(kw::CoCreateInstance(kw::CLSID_Draw, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IDraw, &object),
              kw::S_OK);
    static_cast<kw::IDraw*>(object)->Release();
}

// COM's identity rule: asking any interface of one object for IUnknown gives the same pointer.
// Each successful QueryInterface adds a reference, so each is paired with a Release; one left over
// would make the count at the end differ from 0.
TEST(DrawInterfaceMap, AnswersItsFourInterfacesFromOneIdentity) {
    kw::IDraw* draw = NewControl();
    ASSERT_NE(draw, nullptr);
    void* unknown = nullptr;
    ASSERT_EQ(draw->QueryInterface(kw::IID_IUnknown, &unknown), kw::S_OK);
    for (const kw::IID& iid :
         {kw::IID_IDraw, kw::IID_IDispatch, kw::IID_ISupportErrorInfo, kw::IID_IConnectionPointContainer}) {
        void* object = nullptr;
        ASSERT_EQ(draw->QueryInterface(iid, &object), kw::S_OK) << kw::GuidToString(iid);
        void* identity = nullptr;
        // Asked through the interface just obtained, not through draw, so each interface's own
        // QueryInterface is put to the test. The cast from void* holds because every COM interface
        // begins with the methods of IUnknown.
        static_cast<kw::IUnknown*>(object)->QueryInterface(kw::IID_IUnknown, &identity);
        EXPECT_EQ(identity, unknown);
        static_cast<kw::IUnknown*>(identity)->Release();
        static_cast<kw::IUnknown*>(object)->Release();
    }
    void* dispatch = nullptr;
    draw->QueryInterface(kw::IID_IDispatch, &dispatch);
    // IDispatch must be reached at the very address of IDraw, not merely on the same object.
    EXPECT_EQ(dispatch, static_cast<void*>(draw));
    static_cast<kw::IUnknown*>(dispatch)->Release();
    // Starts as a non-null value, so that null afterwards shows the refused call cleared the
    // output itself.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(draw->QueryInterface(kw::IID_IClassFactory, &none), kw::E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    static_cast<kw::IUnknown*>(unknown)->Release();
    EXPECT_EQ(draw->Release(), 0u);
}

TEST(DrawInterfaceMap, ErrorInformationIsClaimedForIDrawOnly) {
    kw::IDraw* draw = NewControl();
    void* object = nullptr;
    ASSERT_EQ(draw->QueryInterface(kw::IID_ISupportErrorInfo, &object), kw::S_OK);
    auto* errorInfo = static_cast<kw::ISupportErrorInfo*>(object);
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(kw::IID_IDraw), kw::S_OK);
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(kw::IID_IDispatch), kw::S_FALSE);
    errorInfo->Release();
    draw->Release();
}

// Automation clients may keep the numbers, so the order of this list is part of the contract: a
// method put in the middle would shift every later identifier. The identifier is the index plus
// one, from Create at 1 to SetPointSize at 34.
TEST(DrawDispatch, NamesHaveTheIdentifiersOneToThirtyFourInInterfaceOrder) {
    static const char* const kMethods[] = {"Create",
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
                                           "SetPointSize"};
    kw::IDraw* draw = NewControl();
    for (int i = 0; i < 34; ++i) {
        // Zero is none of the expected identifiers, so a call that reports success without writing
        // the identifier still fails the comparison.
        kw::DISPID id = 0;
        const char* name = kMethods[i];
        EXPECT_EQ(draw->GetIDsOfNames(kw::IID_IUnknown, &name, 1, 0, &id), kw::S_OK) << name;
        EXPECT_EQ(id, i + 1) << name;
    }
    const char* unknown = "Paint";
    kw::DISPID id = 0;
    EXPECT_EQ(draw->GetIDsOfNames(kw::IID_IUnknown, &unknown, 1, 0, &id), kw::DISP_E_UNKNOWNNAME);

    unsigned count = 0;
    ASSERT_EQ(draw->GetTypeInfoCount(&count), kw::S_OK);
    EXPECT_EQ(count, 1u);
    kw::ITypeInfo* info = nullptr;
    ASSERT_EQ(draw->GetTypeInfo(0, 0, &info), kw::S_OK);
    unsigned functions = 0;
    info->GetFuncCount(&functions);
    // Ties the type information to the list above: a method added to the interface's description
    // but not to the list shows up here.
    EXPECT_EQ(functions, 34u);
    kw::GUID guid{};
    info->GetGuid(&guid);
    EXPECT_EQ(guid, kw::IID_IDraw);
    info->Release();
    // 35 is the first number past the last method.
    EXPECT_EQ(draw->Invoke(35, kw::IID_IUnknown, 0, 0, nullptr, nullptr, nullptr, nullptr),
              kw::DISP_E_MEMBERNOTFOUND);
    draw->Release();
}

// An event sink that answers IDispatch, counting its references.
class EventSink final : public kw::IUnknown {
public:
    // Both accepted identifiers give the same pointer and add a reference, which the receiver must
    // release; any other gives null and leaves the count alone.
    kw::HRESULT QueryInterface(kw::REFIID iid, void** object) override {
        if (iid == kw::IID_IUnknown || iid == kw::DIID__IDrawEvents) {
            *object = this;
            ++references;
            return kw::S_OK;
        }
        *object = nullptr;
        return kw::E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++references; }
    // Never deletes the object: the sink lives on the test's stack, and the count is there only to
    // be read.
    std::uint32_t Release() override { return --references; }
    // The one reference at the start stands for the test itself, so a sink held by nobody else
    // reads 1.
    std::uint32_t references = 1;
};

TEST(DrawEvents, ClientsAdviseAndUnadviseTheEventInterface) {
    kw::IDraw* draw = NewControl();
    void* object = nullptr;
    ASSERT_EQ(draw->QueryInterface(kw::IID_IConnectionPointContainer, &object), kw::S_OK);
    auto* container = static_cast<kw::IConnectionPointContainer*>(object);
    kw::IConnectionPoint* point = nullptr;
    EXPECT_EQ(container->FindConnectionPoint(kw::IID_IDispatch, &point), kw::CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(kw::DIID__IDrawEvents, &point), kw::S_OK);
    kw::IID iid{};
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, kw::DIID__IDrawEvents);

    EventSink sink;
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), kw::S_OK);
    // One reference is the test's and one the connection point's; Unadvise brings the count back
    // to 1, and its cookie cannot be used a second time.
    EXPECT_EQ(sink.references, 2u);
    EXPECT_EQ(point->Unadvise(cookie), kw::S_OK);
    EXPECT_EQ(sink.references, 1u);
    EXPECT_EQ(point->Unadvise(cookie), kw::CONNECT_E_NOCONNECTION);

    // A sink still advised when the control goes away is released with it.
    ASSERT_EQ(point->Advise(&sink, &cookie), kw::S_OK);
    // The connection point and the container are given back first, so that draw holds the last
    // reference and its Release returns 0. The sink is left advised on purpose.
    point->Release();
    container->Release();
    EXPECT_EQ(draw->Release(), 0u);
    EXPECT_EQ(sink.references, 1u);
}

// Gets the factory straight from the module's exported entry point, without CoCreateInstance. The
// caller owns the returned reference.
kw::IClassFactory* DrawFactory() {
    drawtest::EnsureRegistered();
    // Opening a module that is already loaded gives the same instance, not a second copy. The
    // handle is never closed, so the factory's code stays mapped for as long as the pointer is
    // used.
    void* module = ::dlopen(KW_DRAW_MODULE, RTLD_NOW | RTLD_LOCAL);
    auto getClassObject =
        reinterpret_cast<kw::DllGetClassObjectFunction>(::dlsym(module, "DllGetClassObject"));
    void* factory = nullptr;
    EXPECT_EQ(getClassObject(kw::CLSID_Draw, kw::IID_IClassFactory, &factory), kw::S_OK);
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(kw::IID_IDraw, kw::IID_IClassFactory, &other), kw::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
    return static_cast<kw::IClassFactory*>(factory);
}

kw::HRESULT CanUnloadNow() {
    // The same loaded instance that DrawFactory uses, so the answer reflects the objects and locks
    // the test has made through the factory.
    void* module = ::dlopen(KW_DRAW_MODULE, RTLD_NOW | RTLD_LOCAL);
    auto canUnload = reinterpret_cast<kw::DllCanUnloadNowFunction>(::dlsym(module, "DllCanUnloadNow"));
    return canUnload();
}

// An outer object that aggregates the control and delegates IDraw to it.
class Outer final : public kw::IUnknown {
public:
    // Only IUnknown is answered here, which makes the outer object the identity of the whole; the
    // rest goes to inner, which must be set before another interface is asked for.
    kw::HRESULT QueryInterface(kw::REFIID iid, void** object) override {
        if (iid == kw::IID_IUnknown) {
            *object = this;
            AddRef();
            return kw::S_OK;
        }
        return inner->QueryInterface(iid, object);
    }
    std::uint32_t AddRef() override { return ++references; }
    std::uint32_t Release() override { return --references; }
    kw::IUnknown* inner = nullptr;
    std::uint32_t references = 1;
};

TEST(DrawClassFactory, AggregationMayAskForIUnknownOnly) {
    kw::IClassFactory* factory = DrawFactory();
    Outer outer;
    void* object = reinterpret_cast<void*>(1);
    // An aggregated object must first hand its creator its own private IUnknown, so a request for
    // IDraw together with an outer object is refused and the output cleared.
    EXPECT_EQ(factory->CreateInstance(&outer, kw::IID_IDraw, &object), kw::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(factory->CreateInstance(&outer, kw::IID_IUnknown, &object), kw::S_OK);
    outer.inner = static_cast<kw::IUnknown*>(object);
    void* drawObject = nullptr;
    ASSERT_EQ(outer.QueryInterface(kw::IID_IDraw, &drawObject), kw::S_OK);
    auto* draw = static_cast<kw::IDraw*>(drawObject);
    // The aggregated interface counts its references on the outer object and reports its identity.
    EXPECT_EQ(outer.references, 2u);
    void* identity = nullptr;
    // Goes to the outer object and adds a reference there, from 2 to 3. The two releases below,
    // one on the outer object and one through draw, take the count back to 1.
    draw->QueryInterface(kw::IID_IUnknown, &identity);
    EXPECT_EQ(identity, &outer);
    outer.Release();
    draw->Release();
    EXPECT_EQ(outer.references, 1u);
    // The inner IUnknown keeps a count of its own, apart from the outer object's, so this release
    // ends the control while the outer object still exists.
    EXPECT_EQ(outer.inner->Release(), 0u);
}

TEST(DrawClassFactory, ModuleCanUnloadOnlyWithoutObjectsAndLocks) {
    kw::IClassFactory* factory = DrawFactory();
    // The factory pointer is already held here, so holding one does not by itself keep the module
    // loaded. A control left unreleased by an earlier test in the same process would make this
    // fail.
    ASSERT_EQ(CanUnloadNow(), kw::S_OK);
    void* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, kw::IID_IDraw, &object), kw::S_OK);
    EXPECT_EQ(CanUnloadNow(), kw::S_FALSE);
    static_cast<kw::IDraw*>(object)->Release();
    EXPECT_EQ(CanUnloadNow(), kw::S_OK);
    // A lock keeps the module loaded with no object alive. It is counted for the whole module, so
    // it must be undone or later checks would still see it.
    factory->LockServer(1);
    EXPECT_EQ(CanUnloadNow(), kw::S_FALSE);
    factory->LockServer(0);
    EXPECT_EQ(CanUnloadNow(), kw::S_OK);
    factory->Release();
}

} // namespace
