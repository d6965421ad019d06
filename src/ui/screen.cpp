#include "screen.h"

TScreen Screen;

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == cursor_) return;
    cursor_ = cursor;
    RefreshPointer();
}

bool TScreen::ApplyCursor(LPARAM hitTestAndMessage) const
{
    if (cursor_ == crDefault || LOWORD(hitTestAndMessage) != HTCLIENT) return false;
    ::SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return true;
}

// Shows the new cursor at once, instead of on the pointer's next move.
void TScreen::RefreshPointer() const
{
    POINT pointer;
    if (!GetCursorPos(&pointer)) return;
    const HWND window = WindowFromPoint(pointer);
    if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
    const LRESULT hitTest = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(pointer.x, pointer.y));
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hitTest, WM_MOUSEMOVE));
}
