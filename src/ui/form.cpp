#include "form.h"

#include "application.h"
#include "control.h"
#include "screen.h"
#include "task_windows.h"

#include <utility>

namespace ui {

namespace {

constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFrameExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// Posted by a disabled form to itself when it is activated, so that the activation has settled
// before it is handed on.
constexpr UINT kPassActivation = WM_APP;

} // namespace

} // namespace ui

void TForm::CreateForm(const char* className, const std::string& caption, int clientWidth, int clientHeight,
                       platform::FontHandle font)
{
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, ui::kFrameStyle, FALSE, ui::kFrameExStyle);
    const ui::Bounds bounds{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    font_ = std::move(font);
    CreateHandle({className, nullptr, true}, caption.c_str(),
                 {Application.Handle(), ui::kFrameStyle, ui::kFrameExStyle, bounds, 0});
}

TForm::~TForm()
{
    DestroyHandle();
}

void TForm::SetDefaultButton(const TButton& button)
{
    SendMessageA(Handle(), DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(button.Handle())), 0);
}

void TForm::Show()
{
    if (!cuesInitialised_) InitialiseKeyboardCues();
    Screen.PlaceCentred(Handle(), 2);
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
}

// The dialog manager tells every dialog it makes, once its controls exist and before it shows, to
// start its keyboard cues from the last input: after a mouse click the focus rectangle stays
// hidden until a key is used. A form is made with CreateWindowExA, so nobody else tells it. Where
// the user has the cues always shown, the dialog manager leaves them shown, and so does the form.
void TForm::InitialiseKeyboardCues()
{
    cuesInitialised_ = true;
    BOOL alwaysShown = FALSE;
    SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &alwaysShown, 0);
    if (!alwaysShown) SendMessageA(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
}

// As the system's own dialog boxes: the other windows are enabled again before the form goes, so
// the activation stays with the program instead of passing to another program's window.
void TForm::ShowModal()
{
    closed_ = false;
    const HWND previouslyActive = GetActiveWindow();
    Show();
    {
        const ui::DisabledTaskWindows disabled(Handle(), previouslyActive);
        while (!closed_ && Application.HandleMessage()) {
        }
    }
    ShowWindow(Handle(), SW_HIDE);
}

void TForm::Close()
{
    if (Application.MainForm() == this) {
        Application.Terminate();
    } else {
        closed_ = true;
    }
}

void TForm::OnCancel() {}

// Colours a control chooses when it paints (labels, the bevel) change with the scheme.
void TForm::Repaint()
{
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: return Close(), 0;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_ACTIVATE: return OnActivate(wParam, lParam);
    case WM_SETFOCUS: return IsWindowEnabled(Handle()) ? DefaultHandler(message, wParam, lParam) : 0;
    case ui::kPassActivation: return PassActivation(), 0;
    case WM_SETCURSOR:
        return Screen.ApplyCursor(lParam) ? TRUE : DefaultHandler(message, wParam, lParam);
    // The form's font is its own, made before the window and deleted after it.
    case WM_SETFONT: return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_.Get());
    case WM_CTLCOLORSTATIC: return TControl::PaintColours(reinterpret_cast<HDC>(wParam));
    case WM_SYSCOLORCHANGE: return Repaint(), 0;
    default: return TWindow::HandleMessage(message, wParam, lParam);
    }
}

// Esc reaches the form as IDCANCEL from no control.
LRESULT TForm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDCANCEL && lParam == 0) return OnCancel(), 0;
    return TWindow::HandleMessage(WM_COMMAND, wParam, lParam);
}

// A disabled form activated from outside (a click, Alt+Tab) would cover the dialog that disabled
// it; the dialog takes the activation instead, as it does from the taskbar entry. The dialog
// manager is not told: it would try to focus a control now and forget the one it saved.
LRESULT TForm::OnActivate(WPARAM state, LPARAM other)
{
    if (LOWORD(state) == WA_INACTIVE || IsWindowEnabled(Handle())) return DefaultHandler(WM_ACTIVATE, state, other);
    PostMessageA(Handle(), ui::kPassActivation, 0, 0);
    return 0;
}

void TForm::PassActivation() const
{
    if (GetActiveWindow() != Handle() || IsWindowEnabled(Handle())) return;
    if (HWND modal = ui::EnabledOwnedWindow(GetWindow(Handle(), GW_OWNER))) SetForegroundWindow(modal);
}
