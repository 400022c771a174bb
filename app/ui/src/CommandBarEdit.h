// The edit field of the command line: its text always starts with the current prompt, which the user
// can neither erase nor move the caret into; what follows the prompt is the input.
#pragma once

#include <wx/textctrl.h>

#include <functional>

class wxKeyEvent;
class wxMouseEvent;

namespace quadrel::ui {

class CCommandBarEdit : public wxTextCtrl {
public:
    // submit is called with the submission mode when Enter, Space or Esc is pressed in the field.
    CCommandBarEdit(wxWindow* parent, std::function<void(int mode)> submit);

    // The whole text becomes the prompt, with the caret after it.
    void SetPrompt(const wxString& prompt);
    const wxString& Prompt() const { return prompt_; }
    long PromptLength() const { return static_cast<long>(prompt_.length()); }

    // The text after the prompt, read from the first kMaximumFieldLength characters of the field.
    wxString Input() const;
    // The text becomes the prompt followed by input, with the caret at the end.
    void SetInput(const wxString& input);
    // Backspace as the field applies it: a selection after the prompt is removed, else the character
    // before the caret, never a character of the prompt.
    void EraseBack();
    // A character typed anywhere in the main window: it goes in at the caret, which is first moved
    // out of the prompt. The focus stays where it was, so the arrow keys keep reaching the view.
    void TypeCharacter(wxChar typed);

    // The submitted input is read from at most this many characters of the field.
    static constexpr std::size_t kMaximumFieldLength = 255;

private:
    void KeepSelectionOutOfPrompt();
    void OnKey(wxKeyEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    std::function<void(int mode)> submit_;
    wxString prompt_;
};

} // namespace quadrel::ui
