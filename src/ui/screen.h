#pragma once

#include <windows.h>

enum TCursor : int { crDefault = 0, crHourGlass = -11 };

// The application-wide cursor. While it is not crDefault, the pointer shows it over the client
// area of every window of the program, whatever cursor the control under it has.
class TScreen {
public:
    TCursor Cursor() const noexcept { return cursor_; }
    void SetCursor(TCursor cursor);

    int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return GetSystemMetrics(SM_CYSCREEN); }

    // Where a window of the size stands centred from left to right and the given part of the
    // free height down (2: centred, 3: a third down), never off the top or left edge.
    POINT CentredOrigin(SIZE size, int partsDown) const;
    // Moves the window there, neither activating it nor changing its place in the z-order.
    void PlaceCentred(HWND window, int partsDown) const;

    // Answers WM_SETCURSOR for a window of the program; false leaves it to the system.
    bool ApplyCursor(LPARAM hitTestAndMessage) const;

private:
    void RefreshPointer() const;

    TCursor cursor_ = crDefault;
};

extern TScreen Screen;
