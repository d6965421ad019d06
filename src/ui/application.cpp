#include "application.h"

#include "error_box.h"

#include <commctrl.h>

TApplication Application;

void TApplication::Initialize()
{
    // Common Controls 6, as the manifest asks, for the tooltips.
    commonControls_ = SystemLibrary::SideBySide("comctl32.dll");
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
    while (HandleMessage()) {
    }
    // The main form may go now: a late close request to the application window reaches nothing.
    mainForm_ = nullptr;
}

bool TApplication::HandleMessage()
{
    MSG message;
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
        terminated_ = true;
        // A modal loop met the quit request: hand it on to the loop around it.
        PostQuitMessage(0);
        return false;
    }
    TWindow* topLevel = TWindow::FromHandle(GetAncestor(message.hwnd, GA_ROOT));
    if (!topLevel || !topLevel->PreTranslateMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return !terminated_;
}

void TApplication::Terminate()
{
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception& error)
{
    ShowErrorBox(Handle(), title_, error.what());
}

void TApplication::TApplicationWindow::Create(const std::string& title)
{
    const Bounds centre{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0};
    // Only the application window carries the icon: a dialog frame shows none.
    CreateHandle({"TApplication", "MAINICON"}, title.c_str(),
                 {nullptr, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, centre, 0});
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

LRESULT TApplication::TApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The taskbar's close request becomes the main form's own.
        if (TWindow* mainForm = Application.MainForm()) SendMessageA(mainForm->Handle(), WM_CLOSE, 0, 0);
        return 0;
    default: return DefaultHandler(message, wParam, lParam);
    }
}
