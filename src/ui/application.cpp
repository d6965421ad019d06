#include "application.h"

#include "error_box.h"
#include "screen.h"
#include "task_windows.h"

#include <commctrl.h>

TApplication Application;

namespace ui {

namespace {

// Posted by the application window to itself once it has the focus, so that the activation it
// is receiving has settled before it passes it on.
constexpr UINT kPassActivation = WM_APP;

// The dialog manager clicks a button on Enter whatever Ctrl or Shift is held; with either held,
// Enter does nothing. (Alt+Enter comes as WM_SYSKEYDOWN, which the dialog manager leaves alone.)
bool IsEnterWithCtrlOrShift(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
    return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0;
}

} // namespace

} // namespace ui

void TApplication::Initialize()
{
    // Common Controls 6, as the manifest asks, for the tooltips.
    commonControls_ = platform::SystemLibrary::SideBySide("comctl32.dll");
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    commonControls_.Function<decltype(InitCommonControlsEx)>("InitCommonControlsEx")(&controls);
    TWindow::SetErrorHandler([](const std::exception& error) { Application.HandleException(error); });
    window_.Create(title_);
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    if (Handle()) SetWindowTextA(Handle(), title_.c_str());
}

HWND TApplication::Handle() const noexcept
{
    return window_.Handle();
}

void TApplication::Run(TWindow& mainForm)
{
    mainForm_ = &mainForm;
    mainForm.Show();
    while (!terminated_ && HandleMessage()) {
    }
    // The main form may go now: a late close request to the application window reaches nothing.
    mainForm_ = nullptr;
}

bool TApplication::HandleMessage()
{
    MSG message;
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
        terminated_ = true;
        // A modal loop met a quit request from outside: hand it on to the loop around it.
        PostQuitMessage(0);
        return false;
    }
    if (!ui::IsEnterWithCtrlOrShift(message)) Deliver(message);
    return true;
}

void TApplication::Deliver(MSG& message)
{
    const TWindow* active = TWindow::FromHandle(GetActiveWindow());
    if (!active || !active->IsDialog() || !IsDialogMessageA(active->Handle(), &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Only the outermost loop ends: a modal loop inside a command (a message, the file dialog) runs on
// until its dialog is dismissed. The posted message wakes that loop when the request was sent.
void TApplication::Terminate()
{
    if (terminated_) return;
    terminated_ = true;
    PostMessageA(Handle(), WM_NULL, 0, 0);
}

void TApplication::HandleException(const std::exception& error)
{
    ui::ShowErrorBox(Handle(), title_, error.what());
}

void TApplication::TApplicationWindow::Create(const std::string& title)
{
    const POINT centre = Screen.CentredOrigin({0, 0}, 2);
    const ui::Bounds bounds{centre.x, centre.y, 0, 0};
    // Only the application window carries the icon: a dialog frame shows none.
    CreateHandle({"TApplication", "MAINICON"}, title.c_str(),
                 {nullptr, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, bounds, 0});
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

LRESULT TApplication::TApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The taskbar's close request becomes the main form's own.
        if (TWindow* mainForm = Application.MainForm()) SendMessageA(mainForm->Handle(), WM_CLOSE, 0, 0);
        return 0;
    case WM_SETFOCUS: return PostMessageA(Handle(), ui::kPassActivation, 0, 0), 0;
    case ui::kPassActivation: return PassActivation(), 0;
    default: return DefaultHandler(message, wParam, lParam);
    }
}

// The window is never seen, so keys sent to it would be lost; its owned window that the user
// works in takes the activation, and that window puts the focus back on its control.
void TApplication::TApplicationWindow::PassActivation() const
{
    if (GetFocus() != Handle() || IsIconic(Handle())) return;
    if (HWND window = ui::EnabledOwnedWindow(Handle())) SetActiveWindow(window);
}
