#pragma once

#include "button.h"
#include "platform/unique_handle.h"
#include "window.h"

#include <string>

// A top-level window with a fixed dialog frame (close box only, no icon), the button-face
// colour and one font for all its controls. Enter clicks the focused button, or the default
// button from any other control; Esc clicks the cancel button if there is one. The focused push
// button shows the default frame, and the default button shows it while the focus is elsewhere.
class TForm : public TWindow {
public:
    // Its window and controls go before its font and its other members.
    ~TForm() override;

    // Centres the form on the screen, shows and activates it, and focuses the first control.
    void Show() override;
    // Shows the form with every other window of the program disabled, until it is closed.
    void ShowModal();
    // The main form's close ends the application; any other form's ends its ShowModal.
    void Close();

    // Handles the keys a form gives meaning to; true when the message needs no dispatch.
    bool PreTranslateMessage(MSG& message) override;
    // Moves the default frame after the focus, once per focus change.
    void FollowFocus(HWND focus) override;

protected:
    // The window class is named after the form's class, so that tools can tell the forms apart.
    void CreateForm(const char* className, const std::string& caption, int clientWidth, int clientHeight,
                    FontHandle font);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    TButton* defaultButton_ = nullptr;
    TButton* cancelButton_ = nullptr;

private:
    void OnActivate(WPARAM state);
    LRESULT DefaultId() const;
    void FrameButtonFor(HWND focus);
    void Repaint();
    bool OnEnter();
    void ClickThroughWindowProc(TButton& button);

    FontHandle font_;
    HWND lastFocus_ = nullptr;
    HWND framedFor_ = nullptr; // the focus the frame was last placed for
    bool closed_ = false;
};
