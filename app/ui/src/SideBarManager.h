// Owns the Kwik Tools side bar: creates it for pane 20001, hands keys typed in its panels to the
// command line, and gives the Property panel the entity the active view shows.
#pragma once

#include "SideBarDlg.h"

#include <wx/event.h>
#include <wx/weakref.h>

namespace quadrel {
class CQuadrelDoc;
}

namespace quadrel::ui {

class CMainFrame;
class CQuadrelView;

class CSideBarManager : public wxEvtHandler {
public:
    // The side bar for pane 20001, created on the first request and reused afterwards.
    CSideBarDlg* CreateSideBar(CMainFrame* frame);
    CSideBarDlg* SideBar() const { return sideBar_.get(); }

    // After each paint of a view: when it is the active view and the entity it shows changed, the
    // Property panel is rebuilt for that entity (not on every paint).
    void OnViewPainted(CQuadrelView* view);

private:
    void OnKeyForward(wxCommandEvent& event);

    CMainFrame* frame_ = nullptr;
    wxWeakRef<CSideBarDlg> sideBar_;
    const CQuadrelView* lastView_ = nullptr;
    const CQuadrelDoc* lastDocument_ = nullptr;
    unsigned long lastShown_ = 0;
    bool everShown_ = false;
};

// The program's one side bar manager.
CSideBarManager& SideBarManager();

} // namespace quadrel::ui
