#pragma once

#include "platform/system_library.h"
#include "window.h"

#include <exception>
#include <string>

// The application: its title, its hidden window (the taskbar entry, owner of every other
// window), the main form, the message loop and the default error handler.
class TApplication {
public:
    // Also installs the default error handler for every window of the program.
    void Initialize();

    const std::string& Title() const noexcept { return title_; }
    void SetTitle(const std::string& title);
    HWND Handle() const noexcept;

    TWindow* MainForm() const noexcept { return mainForm_; }
    // Shows the main form and dispatches messages until the application is told to end.
    void Run(TWindow& mainForm);
    // Dispatches one message, waiting for it; false once a quit request from outside has arrived.
    bool HandleMessage();
    // Ends the application's own message loop once the message it is dispatching has been handled,
    // so a close request made inside a command takes effect after the command has returned.
    void Terminate();

    // Shows an error that escaped an event handler; the program runs on.
    void HandleException(const std::exception& error);

private:
    // Hands the message to the active form's dialog manager, or else to its window.
    static void Deliver(MSG& message);

    // The zero-size window that stands for the application on the taskbar. Activated from there,
    // it hands the activation on to the window the user works in.
    class TApplicationWindow : public TWindow {
    public:
        void Create(const std::string& title);

    protected:
        LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        void PassActivation() const;
    };

    std::string title_;
    // Declared before the window, so that the DLL outlives every window of its classes.
    platform::SystemLibrary commonControls_;
    TApplicationWindow window_;
    TWindow* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication Application;
