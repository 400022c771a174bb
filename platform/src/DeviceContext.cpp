// The table of registered surfaces and rendering contexts behind the device-context handles.
#include "kw/DeviceContext.h"

#include <map>
#include <mutex>

namespace kw {

namespace {

// The native pointer comes from the owner's CreateContext, and DeleteContext hands it back to that
// same owner.
struct ContextRecord {
    Surface* owner;
    void* native;
};

// Both counters start at 1, since 0 is the answer for "no handle". They only move forward, so
// removing an entry does not free its number for the next one.
struct Tables {
    std::mutex mutex;
    DeviceContext nextSurface = 1;
    RenderingContext nextContext = 1;
    std::map<DeviceContext, Surface*> surfaces;
    std::map<RenderingContext, ContextRecord> contexts;
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

// The surface and context current on this thread, so that making none current reaches the right one.
thread_local Surface* currentSurface = nullptr;
// Set and cleared together with currentSurface; 0 means nothing is current. Being per thread, the
// pair needs no lock.
thread_local RenderingContext currentContext = 0;

} // namespace

// The table stores the bare pointer and takes no ownership, so a surface must be unregistered
// before it is destroyed.
DeviceContext RegisterSurface(Surface* surface) {
    if (!surface)
        return 0;
    auto& tables = TheTables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    const DeviceContext handle = tables.nextSurface++;
    tables.surfaces[handle] = surface;
    return handle;
}

// Drops the table entries and this thread's current state without calling any method of the
// surface, so the native contexts are left for the surface to free. An unknown handle is ignored.
void UnregisterSurface(DeviceContext dc) {
    auto& tables = TheTables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    const auto found = tables.surfaces.find(dc);
    if (found == tables.surfaces.end())
        return;
    Surface* surface = found->second;
    tables.surfaces.erase(found);
    // Contexts the surface created die with it.
    for (auto it = tables.contexts.begin(); it != tables.contexts.end();) {
        if (it->second.owner == surface)
            it = tables.contexts.erase(it);
        else
            ++it;
    }
    if (currentSurface == surface) {
        currentSurface = nullptr;
        currentContext = 0;
    }
}

// Takes the table mutex, which is not recursive, so a caller must not already hold it. The lock
// ends on return: the pointer is good only while the surface stays registered.
Surface* FindSurface(DeviceContext dc) {
    auto& tables = TheTables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    const auto found = tables.surfaces.find(dc);
    return found == tables.surfaces.end() ? nullptr : found->second;
}

int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& request) {
    Surface* surface = FindSurface(dc);
    return surface ? surface->ChoosePixelFormat(request) : 0;
}

bool SetPixelFormat(DeviceContext dc, int format) {
    Surface* surface = FindSurface(dc);
    // ChoosePixelFormat answers 0 for an unknown handle; passing that 0 on fails here without
    // reaching the surface.
    return surface && format > 0 && surface->SetPixelFormat(format);
}

RenderingContext CreateContext(DeviceContext dc) {
    Surface* surface = FindSurface(dc);
    if (!surface)
        return 0;
    void* native = surface->CreateContext();
    if (!native)
        return 0;
    auto& tables = TheTables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    const RenderingContext handle = tables.nextContext++;
    tables.contexts[handle] = {surface, native};
    return handle;
}

bool DeleteContext(RenderingContext context) {
    auto& tables = TheTables();
    // The record is copied out so that the surface is called after the lock is released; a surface
    // that came back into these functions under the lock would deadlock.
    ContextRecord record{};
    {
        std::lock_guard<std::mutex> lock(tables.mutex);
        const auto found = tables.contexts.find(context);
        if (found == tables.contexts.end())
            return false;
        record = found->second;
        tables.contexts.erase(found);
    }
    // A context current on this thread is released before its native object is deleted, so it is
    // not destroyed while in use here.
    if (currentContext == context) {
        record.owner->ReleaseCurrent();
        currentSurface = nullptr;
        currentContext = 0;
    }
    record.owner->DeleteContext(record.native);
    return true;
}

// Context 0 means "make none current", and dc is then ignored: the surface to release is the one
// remembered for this thread.
bool MakeCurrent(DeviceContext dc, RenderingContext context) {
    if (context == 0) {
        if (currentSurface)
            currentSurface->ReleaseCurrent();
        currentSurface = nullptr;
        currentContext = 0;
        return true;
    }
    Surface* surface = FindSurface(dc);
    void* native = nullptr;
    {
        auto& tables = TheTables();
        std::lock_guard<std::mutex> lock(tables.mutex);
        const auto found = tables.contexts.find(context);
        if (found != tables.contexts.end())
            native = found->second.native;
    }
    // An unknown handle fails before anything changes, so the previous context stays current.
    if (!surface || !native)
        return false;
    if (currentSurface && currentSurface != surface)
        currentSurface->ReleaseCurrent();
    // The previous surface may already have been released, so after a failure none is recorded as
    // current.
    if (!surface->MakeCurrent(native)) {
        currentSurface = nullptr;
        currentContext = 0;
        return false;
    }
    currentSurface = surface;
    currentContext = context;
    return true;
}

RenderingContext CurrentContext() {
    return currentContext;
}

bool SwapBuffers(DeviceContext dc) {
    Surface* surface = FindSurface(dc);
    return surface && surface->SwapBuffers();
}

// The default for surfaces that do not override it; false tells the caller that nothing was
// copied.
bool Surface::CopyToFront(int, int, int, int) {
    return false;
}

bool CopyToFront(DeviceContext dc, int x, int y, int width, int height) {
    Surface* surface = FindSurface(dc);
    return surface && surface->CopyToFront(x, y, width, height);
}

} // namespace kw
