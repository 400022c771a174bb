// Registers the built Draw module into a scratch registry of this test process, once, so that views
// under test can create their Draw control.
#pragma once

#include "KwDraw.h"
#include "kwtest/ScratchDirectory.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quadrel::testing {

// prefix begins the name of the scratch registry's folder, removed when the test process ends: every
// test runs as a process of its own, and each would otherwise leave a folder behind.
inline void RegisterDrawModule(const std::string& prefix) {
    static const kwtest::ScratchDirectory scratch(prefix);
    static bool registered = [] {
        setenv("QUADREL_REGISTRY", (scratch / "registry.ini").c_str(), 1);
        void* module = dlopen(KW_DRAW_MODULE, RTLD_NOW | RTLD_LOCAL);
        auto entry = module
                         ? reinterpret_cast<kw::DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"))
                         : nullptr;
        return entry && entry() == kw::S_OK;
    }();
    ASSERT_TRUE(registered);
}

} // namespace quadrel::testing
