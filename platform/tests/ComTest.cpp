// Identifiers, the registry file and its lookup order, type information and connection points.
#include "kw/Com.h"
#include "kw/ComServer.h"
#include "kw/Registry.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// No two bytes are alike, so a swapped byte or a wrongly split group would show in the text.
constexpr kw::GUID kSample = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; the tests pass literals.
    // A null value removes the variable for the test.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because the pointer from getenv may no longer be good
        // after setenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_.empty())
            ::unsetenv(name_);
        else
            ::setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

// Upper case is what is written, but lower case is read as well. The second identifier has small
// numbers, which checks that leading zeros are kept.
TEST(GuidText, RoundTripsTheBracedUpperCaseForm) {
    EXPECT_EQ(kw::GuidToString(kSample), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    EXPECT_EQ(kw::GuidFromString("{12345678-9abc-def0-0123-456789abcdef}"), kSample);
    EXPECT_EQ(kw::GuidToString(kw::IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
}

// The cases in turn: empty, closing brace missing, right length but no braces, a letter beyond F,
// and another character where a dash belongs.
TEST(GuidText, RejectsMalformedText) {
    for (const char* text :
         {"", "{12345678-9ABC-DEF0-0123-456789ABCDEF", "12345678-9ABC-DEF0-0123-456789ABCDEF00",
          "{12345678-9ABC-DEF0-0123-456789ABCDEG}", "{12345678+9ABC-DEF0-0123-456789ABCDEF}"})
        EXPECT_FALSE(kw::GuidFromString(text).has_value()) << text;
}

// The directory "sub" does not exist yet, so this also covers loading a missing file as an empty
// registry and creating the directory on saving. A second object reads the file back, so nothing
// can come from the first one's memory.
TEST(RegistryFile, KeepsKeysAndValuesAcrossSaveAndLoad) {
    const auto file = kwtest::FreshTestDirectory() / "sub" / "registry.ini";
    {
        kw::Registry registry(file);
        ASSERT_TRUE(registry.Load());
        registry.SetValue("CLSID\\{X}", "", "Draw Class");
        registry.SetValue("CLSID\\{X}\\InprocServer32", "", "/opt/lib/libKwDraw.so");
        registry.SetValue("CLSID\\{X}\\InprocServer32", "ThreadingModel", "Apartment");
        // A key without values must survive too, since it is written as a bare section line.
        registry.CreateKey("CLSID\\{X}\\Programmable");
        ASSERT_TRUE(registry.Save());
    }
    kw::Registry again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetValue("CLSID\\{X}"), "Draw Class");
    EXPECT_EQ(again.GetValue("CLSID\\{X}\\InprocServer32"), "/opt/lib/libKwDraw.so");
    EXPECT_EQ(again.GetValue("CLSID\\{X}\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_TRUE(again.HasKey("CLSID\\{X}\\Programmable"));
    EXPECT_FALSE(again.GetValue("CLSID\\{X}", "Missing").has_value());
}

// The parent and a neighbour with a similar name must stay; only the key itself and what lies
// beneath it go.
TEST(RegistryFile, DeleteTreeRemovesTheKeyAndItsSubkeysOnly) {
    kw::Registry registry(kwtest::FreshTestDirectory() / "registry.ini");
    registry.CreateKey("CLSID");
    registry.CreateKey("CLSID\\{A}");
    registry.CreateKey("CLSID\\{A}\\InprocServer32");
    registry.CreateKey("CLSID\\{AB}");
    registry.DeleteTree("CLSID\\{A}");
    EXPECT_TRUE(registry.HasKey("CLSID"));
    EXPECT_FALSE(registry.HasKey("CLSID\\{A}"));
    EXPECT_FALSE(registry.HasKey("CLSID\\{A}\\InprocServer32"));
    EXPECT_TRUE(registry.HasKey("CLSID\\{AB}"));
}

// Written unchanged, the middle line would be read back as a section of its own. Both line breaks
// become spaces, so the text returns as one value and no such key appears.
TEST(RegistryFile, ValuesStayOnOneLine) {
    const auto file = kwtest::FreshTestDirectory() / "registry.ini";
    kw::Registry registry(file);
    registry.SetValue("Key", "Name", "first\n[Injected]\nsecond");
    ASSERT_TRUE(registry.Save());
    kw::Registry again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_FALSE(again.HasKey("Injected"));
    EXPECT_EQ(again.GetValue("Key", "Name"), "first [Injected] second");
}

TEST(RegistryLookup, NamedFileComesFirstThenTheConfigDirectory) {
    const auto directory = kwtest::FreshTestDirectory();
    {
        // The named file does not exist and is returned all the same. The block ends the setting
        // before the next lookup is tried.
        ScopedEnvironment named("QUADREL_REGISTRY", (directory / "named.ini").c_str());
        EXPECT_EQ(kw::Registry::DefaultPath(), directory / "named.ini");
    }
    ScopedEnvironment unnamed("QUADREL_REGISTRY", nullptr);
    ScopedEnvironment config("XDG_CONFIG_HOME", directory.c_str());
    // The test program's own directory holds no registry.ini, so the configuration directory is next.
    ASSERT_FALSE(std::filesystem::exists(kw::ProgramDirectory() / "registry.ini"));
    EXPECT_EQ(kw::Registry::DefaultPath(), directory / "quadrel" / "registry.ini");
}

TEST(CoCreateInstance, UnregisteredClassIsRefusedAndARelativeModuleIsLookedForBesideTheRegistry) {
    const auto file = kwtest::FreshTestDirectory() / "registry.ini";
    ScopedEnvironment named("QUADREL_REGISTRY", file.c_str());
    // Starts as a pointer that is not null, so the check below shows that the failed call cleared
    // it.
    void* object = reinterpret_cast<void*>(1);
    // The registry file has not been written yet, so the class is unknown, which is a different
    // error from a module that cannot be found.
    EXPECT_EQ(kw::CoCreateInstance(kSample, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IUnknown, &object),
              kw::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    // A bare name that the library search path would find: looked for beside the registry only, so
    // not found, instead of loaded and then asked for a class factory it does not have.
    kw::Registry registry(file);
    registry.SetValue("CLSID\\" + kw::GuidToString(kSample) + "\\InprocServer32", "", "libc.so.6");
    // The call finds the registry through the environment variable, so the new value must be in
    // the file, not just in this object.
    ASSERT_TRUE(registry.Save());
    EXPECT_EQ(kw::CoCreateInstance(kSample, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IUnknown, &object),
              kw::CO_E_DLLNOTFOUND);

    // An absolute path is used as it stands, and a missing file there gives the same error as a
    // missing relative one.
    registry.SetValue("CLSID\\" + kw::GuidToString(kSample) + "\\InprocServer32", "",
                      "/nonexistent/libNone.so");
    ASSERT_TRUE(registry.Save());
    EXPECT_EQ(kw::CoCreateInstance(kSample, nullptr, kw::CLSCTX_INPROC_SERVER, kw::IID_IUnknown, &object),
              kw::CO_E_DLLNOTFOUND);
}

// Each case is checked both ways: the module gives the value, and the value leads back to the
// module. A path in the directory above would begin with "..", so it is kept whole, as is one in
// an unrelated place.
TEST(RegistryModules, AModuleBelowTheRegistryIsNamedRelativeToIt) {
    const auto directory = kwtest::FreshTestDirectory();
    const kw::Registry registry(directory / "registry.ini");
    struct Case {
        std::filesystem::path module;
        std::string value;
    };
    const Case cases[] = {
        {directory / "libKwDraw.so", "libKwDraw.so"},
        {directory / "plugins" / "libKwDraw.so", "plugins/libKwDraw.so"},
        {directory.parent_path() / "libKwDraw.so", (directory.parent_path() / "libKwDraw.so").string()},
        {"/opt/lib/libKwDraw.so", "/opt/lib/libKwDraw.so"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registry.ModuleValue(c.module), c.value) << c.module;
        EXPECT_EQ(registry.ResolveModule(c.value), c.module) << c.value;
    }
    EXPECT_TRUE(registry.ResolveModule("").empty());
    // The directory of a registry named relatively is taken from the current directory once, when
    // the name is resolved, so the module path is absolute all the same.
    EXPECT_TRUE(kw::Registry("registry.ini").ResolveModule("libKwDraw.so").is_absolute());
}

// The library directory is reported only once it exists, hence the check before and after creating
// it. A trailing slash on the program directory makes no difference, and an empty program
// directory gives an empty result.
TEST(RegistryLookup, AnInstalledTreeKeepsItsRegistryInItsLibraryDirectory) {
    const auto prefix = kwtest::FreshTestDirectory();
    std::filesystem::create_directories(prefix / "bin");
    EXPECT_TRUE(kw::InstalledLibraryDirectory(prefix / "bin").empty());
    std::filesystem::create_directories(prefix / "lib" / "quadrel");
    EXPECT_EQ(kw::InstalledLibraryDirectory(prefix / "bin"), prefix / "lib" / "quadrel");
    EXPECT_EQ(kw::InstalledLibraryDirectory(prefix / "bin/"), prefix / "lib" / "quadrel");
    EXPECT_TRUE(kw::InstalledLibraryDirectory("").empty());
}

TEST(InterfaceTypeInfo, AnswersNamesWithIdentifiersFromOne) {
    kw::InterfaceTypeInfo info(kSample, "IThing", {"Create", "Destroy", "Size"});
    unsigned count = 0;
    ASSERT_EQ(info.GetFuncCount(&count), kw::S_OK);
    EXPECT_EQ(count, 3u);
    // The name differs in case from "Size" and is still found. It is third in the list, so its
    // identifier is 3.
    const char* names[] = {"size"};
    kw::DISPID id = 0;
    EXPECT_EQ(info.GetIDsOfNames(names, 1, &id), kw::S_OK);
    EXPECT_EQ(id, 3);
    const char* unknown[] = {"Sizes"};
    // A name that merely begins with a known one is not accepted, and the identifier is
    // overwritten rather than left at 3.
    EXPECT_EQ(info.GetIDsOfNames(unknown, 1, &id), kw::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, kw::DISPID_UNKNOWN);
    const char* name = nullptr;
    // Functions are indexed from 0 while identifiers start at 1, so index 0 answers with 1, and
    // index 3, equal to the count, is already out of range.
    EXPECT_EQ(info.GetFuncDesc(0, &id, &name), kw::S_OK);
    EXPECT_EQ(id, 1);
    EXPECT_STREQ(name, "Create");
    EXPECT_EQ(info.GetFuncDesc(3, &id, &name), kw::DISP_E_BADINDEX);
}

// A reference-counted object that answers one interface identifier, as a client's event sink.
class CountedSink final : public kw::IUnknown {
public:
    explicit CountedSink(const kw::IID& answers) : answers_(answers) {}
    kw::HRESULT QueryInterface(kw::REFIID iid, void** object) override {
        if (iid == answers_ || iid == kw::IID_IUnknown) {
            *object = this;
            // The pointer handed out carries its own reference, which the receiver must release;
            // the tests check the balance through count.
            AddRef();
            return kw::S_OK;
        }
        *object = nullptr;
        return kw::E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++count; }
    // Nothing is deleted when the count falls, because the tests keep these objects on the stack.
    // The count starts at 1 for the test's own reference.
    std::uint32_t Release() override { return --count; }
    std::uint32_t count = 1;

private:
    kw::IID answers_;
};

// Exists so that a ConnectionPoint can be constructed with a container; it answers no interface
// and finds no connection points.
class StubContainer final : public kw::IConnectionPointContainer {
public:
    kw::HRESULT QueryInterface(kw::REFIID, void**) override { return kw::E_NOINTERFACE; }
    std::uint32_t AddRef() override { return ++count; }
    std::uint32_t Release() override { return --count; }
    kw::HRESULT EnumConnectionPoints(void**) override { return kw::E_NOTIMPL; }
    kw::HRESULT FindConnectionPoint(kw::REFIID, kw::IConnectionPoint**) override { return kw::E_NOTIMPL; }
    std::uint32_t count = 1;
};

// Advise must leave exactly one extra reference on the sink, and Unadvise must give it back. A
// cookie is good for one Unadvise, so using it again is an error.
TEST(ConnectionPoint, HoldsAdvisedSinksUntilUnadvise) {
    StubContainer container;
    kw::ConnectionPoint point(container, kSample);
    CountedSink sink(kSample);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point.Advise(&sink, &cookie), kw::S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(sink.count, 2u);
    EXPECT_EQ(point.Unadvise(cookie), kw::S_OK);
    EXPECT_EQ(sink.count, 1u);
    EXPECT_EQ(point.Unadvise(cookie), kw::CONNECT_E_NOCONNECTION);
}

// The sink answers a different interface from the one the point serves. The cookie starts at 7 to
// show that a refusal sets it to 0, and the count of 1 shows that no reference was kept.
TEST(ConnectionPoint, RefusesSinkWithoutTheEventInterface) {
    StubContainer container;
    kw::ConnectionPoint point(container, kSample);
    CountedSink stranger(kw::IID_IClassFactory);
    std::uint32_t cookie = 7;
    EXPECT_EQ(point.Advise(&stranger, &cookie), kw::CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(stranger.count, 1u);
    kw::IID iid{};
    EXPECT_EQ(point.GetConnectionInterface(&iid), kw::S_OK);
    EXPECT_EQ(iid, kSample);
}

} // namespace
