#pragma once

#include "button.h"
#include "platform/unique_handle.h"
#include "window.h"

#include <string>

// A top-level dialog window with a fixed dialog frame (close box only, no icon), the button-face
// colour and one font for all its controls. The system's dialog manager runs it: Tab and the
// arrow keys, Enter on the focused or the default button, the default frame after the focus, and
// the focus kept while another window is active.
class TForm : public TWindow {
public:
    // Its window and controls go before its font and its other members.
    ~TForm() override;

    // Centres the form on the screen, shows and activates it. The first time, the keyboard cues
    // start as the dialog manager starts them in a dialog (InitialiseKeyboardCues).
    void Show() override;
    // Shows the form with every other window of the program disabled, until it is closed.
    void ShowModal();
    // The main form's close ends the application; any other form's ends its ShowModal.
    void Close();

protected:
    // The window class is named after the form's class, so that tools can tell the forms apart.
    void CreateForm(const char* className, const std::string& caption, int clientWidth, int clientHeight,
                    platform::FontHandle font);
    // The button that Enter presses while the focus is on no other push button.
    void SetDefaultButton(const TButton& button);
    // Esc, as the dialog manager reports it; a form does nothing unless it says otherwise.
    virtual void OnCancel();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnActivate(WPARAM state, LPARAM other);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    void PassActivation() const;
    void Repaint();
    void InitialiseKeyboardCues();

    platform::FontHandle font_;
    bool closed_ = false;
    bool cuesInitialised_ = false;
};
