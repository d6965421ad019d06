#include "screen.h"

#include <algorithm>

TScreen Screen;

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == cursor_) return;
    cursor_ = cursor;
    RefreshPointer();
}

POINT TScreen::CentredOrigin(SIZE size, int partsDown) const
{
    return {std::max(0L, (Width() - size.cx) / 2), std::max(0L, (Height() - size.cy) / partsDown)};
}

void TScreen::PlaceCentred(HWND window, int partsDown) const
{
    RECT outer;
    GetWindowRect(window, &outer);
    const POINT origin = CentredOrigin({outer.right - outer.left, outer.bottom - outer.top}, partsDown);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
