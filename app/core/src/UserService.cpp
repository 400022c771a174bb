/*
 * Creates the two docked panes through a pane host and opens or closes them on request.
 * Constructing the service also brings the three bar managers into being, because it fetches them
 * through their accessors. Without a host, pane calls change nothing on screen.
 */
#include "quadrel/UserService.h"

#include "quadrel/Services.h"
#include "quadrel/Strings.h"

namespace quadrel {

namespace {
constexpr int kPaneWidth = 200;
constexpr int kCommandPaneHeight = 65;
constexpr int kKwikToolsPaneHeight = 2000;
} // namespace

CUserService::CUserService()
    : toolBarManager_(GetToolBarManager()), commandBarManager_(GetCommandBarManager()),
      sideBarManager_(GetSideBarManager()) {}

void CUserService::CreateCommandPane(bool commandBarShown) {
    // Recorded even when there is no host.
    lastPaneId_ = kPaneCommand;
    // The last argument is the negated shown flag.
    if (paneHost_)
        paneHost_->CreatePane(kPaneCommand, LoadString(strings::kCommandPane), IPaneHost::Side::Bottom,
                              kPaneWidth, kCommandPaneHeight, !commandBarShown);
}

void CUserService::CreateKwikToolsPane(bool kwikToolsShown) {
    lastPaneId_ = kPaneKwikTools;
    if (paneHost_)
        paneHost_->CreatePane(kPaneKwikTools, LoadString(strings::kKwikToolsPane), IPaneHost::Side::Right,
                              kPaneWidth, kKwikToolsPaneHeight, !kwikToolsShown);
}

// Asks for the current state first, so the host is called only for a real change.
void CUserService::ShowPane(int id, bool show) {
    if (!paneHost_)
        return;
    bool open = paneHost_->IsPaneOpen(id);
    if (show && !open)
        paneHost_->SetPaneOpen(id, true);
    else if (!show && open)
        paneHost_->SetPaneOpen(id, false);
}

} // namespace quadrel
