#include "form.h"

#include "application.h"
#include "screen.h"
#include "task_windows.h"

#include <algorithm>
#include <utility>

namespace {

constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFrameExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

bool ModifierHeld()
{
    return (GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000;
}

bool IsPushButton(HWND window)
{
    return SendMessageA(window, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// Gives the push button the default frame if it is the framed one, else takes the frame away.
BOOL CALLBACK SetFrame(HWND window, LPARAM framed)
{
    const LRESULT code = SendMessageA(window, WM_GETDLGCODE, 0, 0);
    const bool wanted = window == reinterpret_cast<HWND>(framed);
    if (!(code & (wanted ? DLGC_UNDEFPUSHBUTTON : DLGC_DEFPUSHBUTTON))) return TRUE;
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const DWORD otherStyles = style & 0xFFFFu & ~static_cast<DWORD>(BS_TYPEMASK);
    SendMessageA(window, BM_SETSTYLE, otherStyles | (wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
    return TRUE;
}

} // namespace

void TForm::CreateForm(const char* className, const std::string& caption, int clientWidth, int clientHeight,
                       FontHandle font)
{
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, kFrameStyle, FALSE, kFrameExStyle);
    const Bounds bounds{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    font_ = std::move(font);
    CreateHandle({className}, caption.c_str(), {Application.Handle(), kFrameStyle, kFrameExStyle, bounds, 0});
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
}

TForm::~TForm()
{
    DestroyHandle();
}

void TForm::Show()
{
    RECT outer;
    GetWindowRect(Handle(), &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    SetWindowPos(Handle(), nullptr, std::max(0, (Screen.Width() - width) / 2),
                 std::max(0, (Screen.Height() - height) / 2), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE)) ::SetFocus(first);
}

void TForm::ShowModal()
{
    closed_ = false;
    const DisabledTaskWindows disabled(Handle());
    Show();
    while (!closed_ && Application.HandleMessage()) {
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

bool TForm::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) return OnEnter();
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        if (cancelButton_ && !ModifierHeld()) ClickThroughWindowProc(*cancelButton_);
        return true;
    }
    return IsDialogMessageA(Handle(), &message) != FALSE;
}

bool TForm::OnEnter()
{
    if (ModifierHeld()) return true;
    auto* focused = dynamic_cast<TButton*>(TControl::FromHandle(GetFocus()));
    if (TButton* target = focused ? focused : defaultButton_) ClickThroughWindowProc(*target);
    return true;
}

// The click runs inside the form's window procedure, where errors are caught and shown.
void TForm::ClickThroughWindowProc(TButton& button)
{
    SendMessageA(Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.Handle()));
}

void TForm::FollowFocus(HWND focus)
{
    if (framedFor_ == focus) return;
    framedFor_ = focus;
    FrameButtonFor(focus);
}

void TForm::FrameButtonFor(HWND focus)
{
    const HWND framed = IsPushButton(focus) ? focus : defaultButton_ ? defaultButton_->Handle() : nullptr;
    EnumChildWindows(Handle(), SetFrame, reinterpret_cast<LPARAM>(framed));
}

LRESULT TForm::DefaultId() const
{
    return defaultButton_ ? MAKELRESULT(GetDlgCtrlID(defaultButton_->Handle()), DC_HASDEFID) : 0;
}

// Colours a control chooses when it paints (labels, the bevel) change with the scheme.
void TForm::Repaint()
{
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: return Close(), 0;
    case WM_ACTIVATE: return OnActivate(wParam), 0;
    case WM_SETCURSOR:
        return Screen.ApplyCursor(lParam) ? TRUE : DefaultHandler(message, wParam, lParam);
    case WM_SETFONT: return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_.Get());
    case DM_GETDEFID: return DefaultId();
    case WM_SYSCOLORCHANGE: return Repaint(), 0;
    default: return TWindow::HandleMessage(message, wParam, lParam);
    }
}

// A plain window forgets its focused control when it loses activation; a form brings it back.
void TForm::OnActivate(WPARAM state)
{
    if (LOWORD(state) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
    } else if (lastFocus_ && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_)) {
        ::SetFocus(lastFocus_);
    } else if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE)) {
        ::SetFocus(first);
    }
}
