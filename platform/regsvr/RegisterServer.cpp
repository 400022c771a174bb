// kw-regsvr: registers or unregisters an in-process server module by calling its DllRegisterServer or
// DllUnregisterServer. The registry is the one a client would read, or the file given with --registry.
#include "kw/Com.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kw-regsvr [--unregister] [--registry FILE] MODULE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    std::string registry;
    std::string module;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--unregister" || word == "/u")
            unregister = true;
        else if (word == "--registry" && i + 1 < argc)
            registry = argv[++i];
        else if (!word.empty() && word[0] != '-' && module.empty())
            module = word;
        else
            return Usage();
    }
    if (module.empty())
        return Usage();
    if (!registry.empty()) {
        std::error_code error;
        const auto absolute = std::filesystem::absolute(registry, error);
        ::setenv("QUADREL_REGISTRY", (error ? std::filesystem::path(registry) : absolute).c_str(), 1);
    }

    // An absolute path, so the module is never looked up on the library path or in the current directory.
    std::error_code error;
    const auto path = std::filesystem::canonical(module, error);
    if (error) {
        std::fprintf(stderr, "kw-regsvr: cannot find %s\n", module.c_str());
        return 1;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kw-regsvr: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<kw::DllRegisterServerFunction>(::dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "kw-regsvr: %s has no %s\n", path.c_str(), entry);
        return 1;
    }
    const kw::HRESULT result = function();
    if (kw::Failed(result)) {
        std::fprintf(stderr, "kw-regsvr: %s failed with 0x%08X\n", entry, static_cast<unsigned>(result));
        return 1;
    }
    return 0;
}
