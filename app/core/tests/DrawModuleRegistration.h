// Registers the built Draw module into a scratch registry of this test process, once, so that views
// under test can create their Draw control.
#pragma once

#include "KwDraw.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quadrel::testing {

// The scratch registry's folder, removed with everything in it when the test process ends: every
// test runs as a process of its own, and each would otherwise leave a folder behind.
class ScratchRegistry {
public:
    explicit ScratchRegistry(const std::string& prefix)
        : folder_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_);
    }
    ~ScratchRegistry() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;

    std::filesystem::path File() const { return folder_ / "registry.ini"; }

private:
    std::filesystem::path folder_;
};

// prefix names the scratch registry's folder below the temporary directory.
inline void RegisterDrawModule(const std::string& prefix) {
    static const ScratchRegistry scratch(prefix);
    static bool registered = [] {
        setenv("QUADREL_REGISTRY", scratch.File().c_str(), 1);
        void* module = dlopen(KW_DRAW_MODULE, RTLD_NOW | RTLD_LOCAL);
        auto entry = module
                         ? reinterpret_cast<kw::DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"))
                         : nullptr;
        return entry && entry() == kw::S_OK;
    }();
    ASSERT_TRUE(registered);
}

} // namespace quadrel::testing
