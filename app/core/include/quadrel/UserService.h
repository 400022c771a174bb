// The user service: the docking panes of the main frame and the three bar managers.
#pragma once

#include <string>

namespace quadrel {

inline constexpr int kPaneKwikTools = 20001;
inline constexpr int kPaneCommand = 20002;

// The tool bar, command bar and side bar managers; the frame attaches their windows.
class CToolBarManager {};
class CCommandBarManager {};
class CSideBarManager {};

// The docking-pane manager as the user service drives it; the frame implements it with its
// toolkit's panes.
class IPaneHost {
public:
    enum class Side { Bottom, Right };
    virtual ~IPaneHost() = default;
    virtual void CreatePane(int id, const std::string& title, Side side, int width, int height,
                            bool hidden) = 0;
    virtual bool IsPaneOpen(int id) const = 0;
    virtual void SetPaneOpen(int id, bool open) = 0;
};

class CUserService {
public:
    // Creates the tool bar, command bar and side bar managers, in this order, when missing.
    CUserService();

    void SetPaneHost(IPaneHost* host) { paneHost_ = host; }
    IPaneHost* PaneHost() const { return paneHost_; }

    void CreateCommandPane(bool commandBarShown);
    void CreateKwikToolsPane(bool kwikToolsShown);
    // Shows the pane when asked to show and it is closed, hides it when asked to hide and it is open.
    void ShowPane(int id, bool show);
    int LastPaneId() const { return lastPaneId_; }

    CToolBarManager* ToolBarManager() const { return toolBarManager_; }
    CCommandBarManager* CommandBarManager() const { return commandBarManager_; }
    CSideBarManager* SideBarManager() const { return sideBarManager_; }

private:
    IPaneHost* paneHost_ = nullptr;
    int lastPaneId_ = 0;
    CToolBarManager* toolBarManager_;
    CCommandBarManager* commandBarManager_;
    CSideBarManager* sideBarManager_;
};

} // namespace quadrel
