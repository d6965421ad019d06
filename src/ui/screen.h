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

    // Answers WM_SETCURSOR for a window of the program; false leaves it to the system.
    bool ApplyCursor(LPARAM hitTestAndMessage) const;

private:
    void RefreshPointer() const;

    TCursor cursor_ = crDefault;
};

extern TScreen Screen;
