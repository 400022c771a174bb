/*
 * Connects the side bar with the frame's command line and with the views being painted. Creating
 * the bar names the manager as the target of its forwarded keys, and OnKeyForward turns such a
 * message back into a key event for the command line. After a paint, the values of the shown
 * entity go to the Property panel, unless view, document and entity all match those remembered
 * from the last update.
 */
#include "SideBarManager.h"

#include "CommandBarDlg.h"
#include "MainFrame.h"
#include "QuadrelView.h"
#include "SideBarPropertyDlg.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/SideBarProperties.h"

#include <KwDraw.h>

namespace quadrel::ui {

CSideBarManager& SideBarManager() {
    static CSideBarManager manager;
    return manager;
}

CSideBarDlg* CSideBarManager::CreateSideBar(CMainFrame* frame) {
    if (!sideBar_) {
        frame_ = frame;
        Bind(EVT_KEY_FORWARD, &CSideBarManager::OnKeyForward, this, kKeyForwardMessage);
        sideBar_ = new CSideBarDlg(frame, ForwardTarget{this, kKeyForwardMessage});
        // The weak reference turns null once the window is destroyed, so a later request gets here
        // again. Forgetting the last view makes the next paint of the active view fill the new
        // panel.
        lastView_ = nullptr;
        lastDocument_ = nullptr;
        everShown_ = false;
    }
    return sideBar_.get();
}

void CSideBarManager::OnKeyForward(wxCommandEvent& event) {
    if (!frame_ || !frame_->CommandLine())
        return;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = event.GetInt();
    long data = event.GetExtraLong();
    // The character sits in bits 16 to 31 and the modifier flags in bits 0 to 15: 0x00410002 gives
    // character 0x41 and flags 2, which is wxMOD_CONTROL.
    key.m_uniChar = static_cast<wxChar>((data >> 16) & 0xFFFF);
    int modifiers = static_cast<int>(data & 0xFFFF);
    key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    key.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    key.SetAltDown((modifiers & wxMOD_ALT) != 0);
    frame_->CommandLine()->HandleKey(key);
}

void CSideBarManager::OnViewPainted(CQuadrelView* view) {
    CSideBarDlg* sideBar = sideBar_.get();
    if (!sideBar || !frame_ || frame_->ActiveView() != view || !sideBar->PropertyDlg())
        return;
    CQuadrelDoc* document = view->Document();
    unsigned long shown = view->Drawing().ShownEntity();
    if (everShown_ && view == lastView_ && document == lastDocument_ && shown == lastShown_)
        return;
    everShown_ = true;
    lastView_ = view;
    lastDocument_ = document;
    lastShown_ = shown;

    CSideBarPropertyDlg* property = sideBar->PropertyDlg();
    EntityValues values;
    if (document && ReadEntityValues(*document, shown, values)) {
        double box[6] = {};
        if (kw::IDraw* control = view->Drawing().Control())
            control->GetDrawSize(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
        // This call and the next only store values in the panel's model. ShowEntityProperties is
        // what updates the grid, so it comes last.
        property->SetPropertyCommon(1, values.colorNumber, 1, 0, box[0], box[1], box[2], box[3], box[4],
                                    values.layer);
        property->SetDisplayColor(values.hasDisplayColor, values.displayColor);
        property->ShowEntityProperties(values.type, values.colorNumber, values.a);
    } else {
        property->SetDisplayColor(false, 0);
        // With no entity to supply a colour number, the one already in the model is passed back.
        property->ShowEntityProperties(0, property->Model().Common().colorNumber, nullptr);
    }
}

} // namespace quadrel::ui
