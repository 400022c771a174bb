// The process-wide services. Each exists at most once, is made by its first accessor call and
// lives until the shut-down destroys it; the orders of creation and destruction are fixed.
#pragma once

#include <functional>
#include <string>

namespace quadrel {

class CDataService;
class CBusinessService;
class CUserService;
class CToolBarManager;
class CCommandBarManager;
class CSideBarManager;

CDataService* GetDataService();
CBusinessService* GetBusinessService();
CUserService* GetUserService();
CToolBarManager* GetToolBarManager();
CCommandBarManager* GetCommandBarManager();
CSideBarManager* GetSideBarManager();

// Destroys the side bar, command bar and tool bar managers, the user service, the business
// service and the data service, in this order, each only when it exists.
void DestroyServices();

// Whether a slot holds its service, by service name ("DataService", "ToolBarManager", ...).
bool ServiceExists(const std::string& name);

// Observer of service lifetimes, for diagnostics and tests: called with the service name and
// true on creation, false on destruction.
using ServiceObserver = std::function<void(const std::string& name, bool created)>;
void SetServiceObserver(ServiceObserver observer);

} // namespace quadrel
