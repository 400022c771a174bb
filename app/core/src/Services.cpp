// The service slots. A slot is filled by the first accessor call and emptied by DestroyServices.
#include "quadrel/Services.h"

#include "quadrel/BusinessService.h"
#include "quadrel/DataService.h"
#include "quadrel/UserService.h"

#include <memory>

namespace quadrel {

namespace {

// The function-local static is built on the first call, so an observer can be set or looked up
// even while other files' globals are still being initialised.
ServiceObserver& Observer() {
    static ServiceObserver observer;
    return observer;
}

// Does nothing while no observer is set, so services work the same with or without one.
void Report(const char* name, bool created) {
    if (Observer())
        Observer()(name, created);
}

// Owns one lazily built object. The object pointer is set only after T's constructor returns, so a
// constructor must not ask for its own service. It may ask for others: creating the user service
// first fills the three manager slots, and those are reported before "UserService".
template <class T>
struct Slot {
    const char* name;
    std::unique_ptr<T> object;

    T* GetOrCreate() {
        if (!object) {
            // If the constructor throws, the slot stays empty, nothing is reported and the next
            // call tries again.
            object = std::make_unique<T>();
            Report(name, true);
        }
        return object.get();
    }
    void Destroy() {
        // An empty slot stays silent, so a second DestroyServices in a row reports nothing.
        if (!object)
            return;
        object.reset();
        // Reported after the destructor has run, when ServiceExists already answers false.
        Report(name, false);
    }
};

Slot<CDataService> dataService{"DataService", nullptr};
Slot<CBusinessService> businessService{"BusinessService", nullptr};
Slot<CUserService> userService{"UserService", nullptr};
Slot<CToolBarManager> toolBarManager{"ToolBarManager", nullptr};
Slot<CCommandBarManager> commandBarManager{"CommandBarManager", nullptr};
Slot<CSideBarManager> sideBarManager{"SideBarManager", nullptr};

} // namespace

CDataService* GetDataService() {
    return dataService.GetOrCreate();
}
CBusinessService* GetBusinessService() {
    return businessService.GetOrCreate();
}
CUserService* GetUserService() {
    return userService.GetOrCreate();
}
CToolBarManager* GetToolBarManager() {
    return toolBarManager.GetOrCreate();
}
CCommandBarManager* GetCommandBarManager() {
    return commandBarManager.GetOrCreate();
}
CSideBarManager* GetSideBarManager() {
    return sideBarManager.GetOrCreate();
}

// Empties the slots in the reverse of their declaration order. Pointers handed out earlier dangle
// afterwards, and a later accessor call builds a new object.
void DestroyServices() {
    sideBarManager.Destroy();
    commandBarManager.Destroy();
    toolBarManager.Destroy();
    userService.Destroy();
    businessService.Destroy();
    dataService.Destroy();
}

// Looks without creating, unlike the accessors. An unknown name gives false, just like an empty
// slot.
bool ServiceExists(const std::string& name) {
    if (name == dataService.name)
        return dataService.object != nullptr;
    if (name == businessService.name)
        return businessService.object != nullptr;
    if (name == userService.name)
        return userService.object != nullptr;
    if (name == toolBarManager.name)
        return toolBarManager.object != nullptr;
    if (name == commandBarManager.name)
        return commandBarManager.object != nullptr;
    if (name == sideBarManager.name)
        return sideBarManager.object != nullptr;
    return false;
}

// Replaces the previous observer. Services that already exist are not announced to the new one.
void SetServiceObserver(ServiceObserver observer) {
    Observer() = std::move(observer);
}

} // namespace quadrel
