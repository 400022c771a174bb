// Registers the built Draw module into a scratch registry of this test process, once, so that views
// under test can create their Draw control.
#pragma once

#include "KwDraw.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace quadrel::testing {

// prefix names the scratch registry's folder below the temporary directory.
inline void RegisterDrawModule(const std::string& prefix) {
    static bool registered = [&prefix] {
        std::filesystem::path registry = std::filesystem::temp_directory_path() /
                                         (prefix + "-" + std::to_string(getpid())) / "registry.ini";
        std::filesystem::create_directories(registry.parent_path());
        setenv("QUADREL_REGISTRY", registry.c_str(), 1);
        void* module = dlopen(KW_DRAW_MODULE, RTLD_NOW | RTLD_LOCAL);
        auto entry = module
                         ? reinterpret_cast<kw::DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"))
                         : nullptr;
        return entry && entry() == kw::S_OK;
    }();
    ASSERT_TRUE(registered);
}

} // namespace quadrel::testing
