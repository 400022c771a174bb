// A document window: one tab of the main frame, holding one view of a document.
#pragma once

#include <memory>
#include <wx/panel.h>

namespace quadrel {
class CQuadrelDoc;
}

namespace quadrel::ui {

class CQuadrelView;

class CChildFrame : public wxPanel {
public:
    CChildFrame(wxWindow* parent, std::shared_ptr<CQuadrelDoc> document);

    CQuadrelView* View() const { return view_; }

    // Counts activations while the window stays the active document window; the view does its
    // activation work only on the first.
    int RaiseActivation() { return ++activationCount_; }
    int ActivationCount() const { return activationCount_; }
    void ResetActivation() { activationCount_ = 0; }

private:
    CQuadrelView* view_;
    int activationCount_ = 0;
};

} // namespace quadrel::ui
