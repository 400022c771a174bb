/*
 * Fills a panel with a single view and passes the shared document on to it, so the view follows
 * the panel's size.
 */
#include "ChildFrame.h"

#include "QuadrelView.h"

#include <wx/sizer.h>

namespace quadrel::ui {

CChildFrame::CChildFrame(wxWindow* parent, std::shared_ptr<CQuadrelDoc> document)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN) {
    view_ = new CQuadrelView(this, std::move(document));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
}

} // namespace quadrel::ui
